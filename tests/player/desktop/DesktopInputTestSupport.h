#pragma once
// Helpers of the desktop input tests: the run's input path installed on the headless view as the
// player installs it, the game's general settings with their default key bindings, recorders of the
// ten key actions, and keyboard events as SDL makes them.

#include <SDL.h>

#include <array>
#include <vector>

#include "tests/runtime/screens/ScreenTestSupport.h"
#include "tests/runtime/support/RuntimeFakes.h"

class KXModelGeneralSettings;
class KXModelObjectButton;
class KXPInputController;
class KXPObjectButton;
class KXPScreen;

namespace desktop_testing {

constexpr int kEscapeCode = 0x01000000;  // the document's code of Escape

class DesktopInputTest : public screen_testing::ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  KXModelGeneralSettings* settings() const { return m_settings; }
  // Sets one of the ten bindings ("Jump Key", ...).
  void bind(const char* binding, int code);

  // What each action 1 to 10 went through on the shared controller: true for a press, false for a
  // release.
  const std::vector<bool>& heard(int action) const { return m_listeners[static_cast<std::size_t>(action)].calls; }
  // The actions that heard anything, in id order.
  std::vector<int> actionsHeard() const;
  // The recorders listen on the controller too: a game field makes a controller of its own, which
  // starts without listeners.
  void listenOn(KXPInputController* controller);
  void forgetHeard();

  // One key event through the view, as the loop's pump hands it over.
  static void key(SDL_Scancode scancode, bool down, int repeat = 0);
  static void tap(SDL_Scancode scancode);
  // Queued for the next frame.
  static void queueKey(SDL_Scancode scancode, bool down);

  // A button of the key on the screen; its activations reach activations().
  KXPObjectButton* keyButton(KXPScreen* screen, int code);
  // A model of such a button.
  static KXModelObjectButton* keyButtonModel(int code);
  const std::vector<cc::CCObject*>& activations() const { return m_activated.senders; }

 private:
  KXModelGeneralSettings* m_settings = nullptr;
  std::array<runtime_testing::FakeListener, 11> m_listeners;
  runtime_testing::FakeSubscriber m_activated;
};

}  // namespace desktop_testing
