#include "player/desktop/EventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXPAttributeKey.h"
#include "player/desktop/CaptureObject.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/screens/KXPScreenUi.h"
#include "runtime/ui/KXPObjectButton.h"
#include "tests/player/desktop/DesktopInputTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace desktop_testing;
using namespace runtime_testing;
using testing_support::LogCapture;

namespace {

using Heard = std::vector<bool>;
using Actions = std::vector<int>;
using KeyboardTest = DesktopInputTest;

const Heard kPressed{true};
const Heard kPressedAndReleased{true, false};

constexpr int kRightCode = 0x01000014;

// A screen in the running scene; the first one added is the running screen, which hears the back.
FakeScreen* shownScreen(CCNode* parent) {
  FakeScreen* screen = FakeScreen::create();
  parent->addChild(screen);
  return screen;
}

}  // namespace

TEST_F(KeyboardTest, EveryDefaultBindingPressesItsActionOnceAndItsReleaseArrives) {
  const struct {
    SDL_Scancode key;
    int action;
  } rows[] = {
      {SDL_SCANCODE_UP, KXInputActionMoveUp},
      {SDL_SCANCODE_DOWN, KXInputActionMoveDown},
      {SDL_SCANCODE_LEFT, KXInputActionMoveLeft},
      {SDL_SCANCODE_RIGHT, KXInputActionMoveRight},
      {SDL_SCANCODE_X, KXInputActionMotorClockwise},
      {SDL_SCANCODE_Z, KXInputActionMotorCounterClockwise},
      {SDL_SCANCODE_COMMA, KXInputActionRotateLeft},
      {SDL_SCANCODE_PERIOD, KXInputActionRotateRight},
      {SDL_SCANCODE_SPACE, KXInputActionShoot},
      {SDL_SCANCODE_J, KXInputActionJump},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(SDL_GetScancodeName(row.key));
    key(row.key, true);
    EXPECT_EQ(actionsHeard(), Actions{row.action});
    EXPECT_EQ(heard(row.action), kPressed);
    key(row.key, false);
    EXPECT_EQ(actionsHeard(), Actions{row.action});
    EXPECT_EQ(heard(row.action), kPressedAndReleased);
    forgetHeard();
  }
  EXPECT_TRUE(KXPInputController::sharedInstance()->pressedActions().empty());

  LogCapture log;
  tap(SDL_SCANCODE_J);
  EXPECT_EQ(log.count(" KeyPressed {36, J} Character (j)"), 1u) << log.text();
  EXPECT_EQ(log.count("KeyReleased {J}"), 1u) << log.text();
}

TEST_F(KeyboardTest, KeysChangingInOneFrameAllArriveInTheirOrder) {
  KXPInputController* controller = KXPInputController::sharedInstance();
  key(SDL_SCANCODE_LEFT, true);
  // One frame: left up and right down, and a jump pressed and let go.
  queueKey(SDL_SCANCODE_LEFT, false);
  queueKey(SDL_SCANCODE_RIGHT, true);
  queueKey(SDL_SCANCODE_J, true);
  queueKey(SDL_SCANCODE_J, false);
  step(1.0f / 60.0f);
  EXPECT_EQ(heard(KXInputActionMoveLeft), kPressedAndReleased);
  EXPECT_EQ(heard(KXInputActionMoveRight), kPressed);
  EXPECT_EQ(heard(KXInputActionJump), kPressedAndReleased);
  EXPECT_EQ(controller->pressedActions(), std::vector<int>{KXInputActionMoveRight});
  EXPECT_TRUE(controller->moveDirection().equals(CCPoint(1.0f, 0.0f)));
}

TEST_F(KeyboardTest, EscapeSendsTheBackOnceOnlyWhenNoBindingTakesIt) {
  FakeScreen* running = shownScreen(runningScene());
  FakeScreen* cover = shownScreen(running);  // the top screen

  // Nothing takes it: one back on the press, none for the repeat or the release.
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_ESCAPE, true, 1);
  key(SDL_SCANCODE_ESCAPE, false);
  EXPECT_EQ(running->calls, std::vector<std::string>{"back"});

  // A button of a screen below the top one takes nothing either.
  keyButton(running, kEscapeCode);
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(running->calls.size(), 2u);
  EXPECT_TRUE(activations().empty());

  // A key binding on Escape: the binding alone.
  bind("Jump Key", kEscapeCode);
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(running->calls.size(), 2u);
  EXPECT_EQ(heard(KXInputActionJump), kPressedAndReleased);

  // A button of the top screen bound to Escape is a binding too, and comes first.
  forgetHeard();
  KXPObjectButton* onTop = keyButton(cover, kEscapeCode);
  key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_TRUE(onTop->isSelected());
  key(SDL_SCANCODE_ESCAPE, false);
  EXPECT_FALSE(onTop->isSelected());
  EXPECT_EQ(activations(), std::vector<CCObject*>{onTop});
  EXPECT_TRUE(actionsHeard().empty());
  EXPECT_EQ(running->calls.size(), 2u);
  EXPECT_TRUE(cover->calls.empty());
}

TEST_F(KeyboardTest, TheHudsPauseButtonOnEscapePausesOnceAndThePausesBackOnEscapeResumes) {
  // Forest --UI--> HUD --Pause--> Pause --Back--> HUD, both buttons on Escape.
  KXNode* hud = uiNode("HUD");
  KXNode* pause = uiNode("Pause");
  KXNode* forest = sceneNode("Forest");
  link(forest, "UI", hud);
  link(hud, "Pause", pause);
  link(pause, "Back", hud);
  KXModelObjectButton* pauseButton = button(makeScreen("HUD"), "", KXModelObjectButton::kPauseButton);
  KXModelObjectButton* backButton = button(makeScreen("Pause"), "Back", "kNoAction");
  for (KXModelObjectButton* model : {pauseButton, backButton}) {
    attributeOf<KXPAttributeKey>(model, "Keyboard Key")->setValue(kEscapeCode);
  }
  KXPScreenScene* field = showField("Forest", "HUD");
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->overlay(), nullptr);
  LogCapture log;

  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(field->isPaused());
  ASSERT_NE(field->overlay(), nullptr);
  EXPECT_EQ(field->overlay()->screenKey(), "Pause");

  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(field->isPaused());
  ASSERT_NE(field->overlay(), nullptr);
  EXPECT_EQ(field->overlay()->screenKey(), "HUD");
  EXPECT_EQ(log.count("[KXPScreenScene] - key back clicked"), 0u) << "the buttons alone act";
  step(1.0f / 60.0f);
  EXPECT_EQ(running(), field);
}

TEST_F(KeyboardTest, TopScreenButtonsTakeTheirKeyAndAReleaseGoesWhereItsPressWent) {
  FakeScreen* running = shownScreen(runningScene());
  KXPInputController* controller = KXPInputController::sharedInstance();

  // Pressed as an action; a screen with a button of the key comes on top before the release.
  key(SDL_SCANCODE_RIGHT, true);
  FakeScreen* cover = shownScreen(running);
  KXPObjectButton* onCover = keyButton(cover, kRightCode);
  key(SDL_SCANCODE_RIGHT, false);
  EXPECT_EQ(heard(KXInputActionMoveRight), kPressedAndReleased);
  EXPECT_TRUE(controller->pressedActions().empty());
  EXPECT_TRUE(activations().empty());

  // Now the button takes the key from the binding; its screen goes before the release.
  forgetHeard();
  key(SDL_SCANCODE_RIGHT, true);
  EXPECT_TRUE(onCover->isSelected());
  cover->removeFromParent();
  key(SDL_SCANCODE_RIGHT, false);
  EXPECT_TRUE(activations().empty()) << "a screen off the stage takes no release";
  EXPECT_TRUE(actionsHeard().empty()) << "and the action was never pressed";

  // Auto-repeat presses nothing more; a release without a press does nothing.
  key(SDL_SCANCODE_RIGHT, true);
  key(SDL_SCANCODE_RIGHT, true, 1);
  EXPECT_EQ(heard(KXInputActionMoveRight), kPressed);
  key(SDL_SCANCODE_RIGHT, false);
  key(SDL_SCANCODE_RIGHT, false);
  EXPECT_EQ(heard(KXInputActionMoveRight), kPressedAndReleased);
  KXPObjectButton* onRunning = keyButton(running, kRightCode);
  key(SDL_SCANCODE_RIGHT, false);
  EXPECT_FALSE(onRunning->isSelected());
  EXPECT_TRUE(activations().empty());
}

TEST_F(KeyboardTest, TwoKeysOfOneCodeActAsOneKey) {
  // The numeric-pad minus gives the main minus's code.
  bind("Move Down Key", '-');
  key(SDL_SCANCODE_MINUS, true);
  key(SDL_SCANCODE_KP_MINUS, true);
  EXPECT_EQ(heard(KXInputActionMoveDown), kPressed);
  key(SDL_SCANCODE_MINUS, false);
  EXPECT_EQ(heard(KXInputActionMoveDown), kPressed) << "the other key still holds it";
  EXPECT_EQ(KXPInputController::sharedInstance()->pressedActions(), std::vector<int>{KXInputActionMoveDown});
  key(SDL_SCANCODE_KP_MINUS, false);
  EXPECT_EQ(heard(KXInputActionMoveDown), kPressedAndReleased);
}

TEST_F(KeyboardTest, BindingsInTheirOrderAndBindingsNoKeyGivesLoggedOnce) {
  bind("Move Left Key", 'J');
  bind("Jump Key", 'J');
  bind("Shoot Key", 0x01000004);  // the main Return key's code: the keyboard table gives it no key
  bind("Rotate Left Key", 12345);
  LogCapture log;
  // As the player starts: the bindings are checked when the input path is installed.
  CaptureObject::uninstall();
  CaptureObject::install();
  EXPECT_EQ(log.count("key binding \"Shoot Key\": 16777220 is no key of the keyboard; the binding never acts"), 1u)
      << log.text();
  EXPECT_EQ(log.count("key binding \"Rotate Left Key\": 12345 is no key of the keyboard"), 1u);
  tap(SDL_SCANCODE_J);
  tap(SDL_SCANCODE_J);
  EXPECT_EQ(actionsHeard(), Actions{KXInputActionMoveLeft}) << "the first equal binding decides";
  EXPECT_EQ(log.count("is no key of the keyboard"), 2u) << "once each";
  bind("Rotate Left Key", 54321);
  tap(SDL_SCANCODE_J);
  EXPECT_EQ(log.count("key binding \"Rotate Left Key\": 54321 is no key of the keyboard"), 1u) << "a new code anew";

  // Keys outside the table give 0, so they all match a binding of 0 and nothing else.
  forgetHeard();
  tap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(actionsHeard().empty());
  bind("Motor CW Key", 0);
  tap(SDL_SCANCODE_RETURN);
  tap(SDL_SCANCODE_KP_5);
  EXPECT_EQ(heard(KXInputActionMotorClockwise), (Heard{true, false, true, false}));
  tap(SDL_SCANCODE_KP_ENTER);
  EXPECT_EQ(heard(KXInputActionMotorClockwise).size(), 4u) << "the numeric-pad Enter has a code of its own";
}
