#pragma once
// Helpers of the screen tests: a fixture with a fresh navigator that builds real screens, progress
// kept in a temporary folder, sounds on the null audio backend, and builders of screen models and
// screen-flow nodes.

#include <string>

#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXNode.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreenHost.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/TempFolder.h"

class KXModelObject;
class KXModelSound;
class KXPScreen;
class KXPScreenScene;
class KXPScreenUi;
class KXPSettingsController;

namespace screen_testing {

class ScreenTest : public runtime_testing::RuntimeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  KXPScreenNavigator& navigator() { return *m_navigator; }
  // Loaded, so that it saves (into the temporary folder).
  static KXPSettingsController* store();
  const testing_support::TempFolder& game() const { return m_game; }

  // ---- models
  // The plain screen of the key with the frame counts of its animations (at 30 per second).
  static KXModelScreen* makeScreen(const std::string& key, int openFrames = 0, int closeFrames = 0, int idleFrames = 40,
                                   bool loopIdle = false);
  static void setFrames(KXModelScreen* screen, int openFrames, int closeFrames, int idleFrames, bool loopIdle);
  // A registered object model of the class, placed on the screen at the depth.
  static KXModelObject* place(KXModelScreen* screen, const std::string& className, int zDepth = 0);
  // A button with that Name and "Action" on the screen.
  static KXModelObjectButton* button(KXModelScreen* screen, const std::string& name, const std::string& action,
                                     int zDepth = 0, const std::string& className = KXModelObjectButton::kClassName);
  // A sound with a short file in the game folder.
  KXModelSound* sound();

  // ---- screen flow
  static KXNode* startNode();
  static KXNode* uiNode(const std::string& key);
  static KXNode* sceneNode(const std::string& key);
  // An output of that name on from, connected to to's input.
  static void link(KXNode* from, const std::string& name, KXNode* to);

  // ---- running screens
  // The navigator's scene built and swapped in; the screen on show.
  KXPScreen* showNavigatorScene();
  // The UI screen of the key alone in the running scene.
  KXPScreenUi* showUi(const std::string& key);
  // The field of the scene key with the overlay of the UI key (none for "") in the running scene.
  KXPScreenScene* showField(const std::string& sceneKey, const std::string& uiKey);
  // The first child of the running scene, as a screen.
  static KXPScreen* running();

 private:
  testing_support::TempFolder m_folder;
  testing_support::TempFolder m_game;
  KXPScreenNavigator* m_navigator = nullptr;
  KXPScreenHost m_host;
};

}  // namespace screen_testing
