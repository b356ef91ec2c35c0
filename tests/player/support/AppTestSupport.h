#pragma once
// Helpers of the player's tests: a fixture with saved progress in a temporary folder, a headless
// engine and a fresh navigator whose scenes a stand-in host builds; and the document of the models
// registered so far, written out as a game folder.

#include <string>
#include <vector>

#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreenUi.h"
#include "tests/services/support/ServicesTestSupport.h"

class KXNode;
class KXModelScreen;

namespace player_testing {

// A game field and a UI screen that are never built from a model.
class StandInField : public KXPScreenScene {};
class StandInUi : public KXPScreenUi {};

// Builds each scene with a stand-in screen as its child with tag 0, and counts them.
class StandInHost : public KXPScreenNavigator::Host {
 public:
  cc::CCScene* createGameScene() override;
  cc::CCScene* createUiScene(bool startScreen) override;

  int gameScenes = 0;
  int uiScenes = 0;
};

class AppTest : public services_testing::StoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  KXPScreenNavigator& navigator() { return *m_navigator; }
  // One frame of the director with dt 0: the pending scene swap happens first.
  static void frame();
  // The stand-in screen of the running scene, or null.
  static KXPScreen* runningScreen();

  // Flow nodes of the document: a start node, UI and scene nodes with their screens.
  static KXNode* startNode();
  static KXNode* uiNode(const std::string& key);
  static KXNode* sceneNode(const std::string& key);
  // The output of that name, made when the node has none, leads to the other node's input.
  static void lead(KXNode* from, const std::string& output, KXNode* to);

  // Writes every registered model into <folder>/data, one attributes and one connections file per
  // class, cleans the controller and makes the folder the resource root: a game folder the loader
  // reads as it reads a real one. Answers the number of files written.
  int writeGameFolder();

  testing_support::TempFolder m_game;
  StandInHost m_host;
  KXPScreenNavigator* m_navigator = nullptr;
};

}  // namespace player_testing
