/*
 * Drives the input capture with virtual SDL pads and checks what arrives at the input controller,
 * at a character's moveInput and in the log. A helper changes a pad's state and then steps once,
 * so the resulting SDL events are handled before the test looks. Tests that expect game input call
 * play() first, since it shows a field and attaches the listener to that field's controller. The
 * cases cover button and axis mapping, the dead zone, input without a field, and pads that are
 * unplugged, waiting or unreadable.
 */
#include "player/desktop/CaptureObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "tests/player/desktop/DesktopInputTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace desktop_testing;
using namespace runtime_testing;
using testing_support::LogCapture;

namespace {

using Heard = std::vector<bool>;
using Actions = std::vector<int>;

// In a heard list true stands for a press and false for a release, in the order they arrived.
const Heard kPressed{true};
const Heard kPressedAndReleased{true, false};

// Pads are SDL's virtual game controllers: plugged in, pressed and unplugged as real ones are, with
// their events reaching the capture through the view's pump.
class PadTest : public DesktopInputTest {
 protected:
  // Detaching index 0 until none is left works because SDL renumbers the remaining devices after
  // each removal. A pad left attached would still be there for the next test.
  void TearDown() override {
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    DesktopInputTest::TearDown();
  }

  // A pad plugged in and announced; its instance id.
  static SDL_JoystickID plugIn() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The device index shifts when another pad goes, while the instance id stays with this
    // attachment, so the id is what tests keep.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    step(0.0f);
    return id;
  }
  static void unplug(SDL_JoystickID id) {
    // SDL detaches by device index, so the id is looked up among the current devices first.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
    step(0.0f);
  }
  static void button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    // SDL_JoystickFromInstanceID finds only joysticks that are already open, so the pad must have
    // been plugged in and opened by the capture before its buttons or axes can be set.
    SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(pad), button, down ? 1 : 0);
    step(0.0f);
  }
  static void axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(pad), axis, static_cast<Sint16>(value));
    step(0.0f);
  }

  // A running field with one character on the controller that input reaches.
  FakeCharacter* play() {
    sceneNode("Cave");
    EXPECT_NE(showField("Cave", ""), nullptr);
    // The field's own controller, which input reaches from now on.
    KXPInputController* controller = KXPInputController::sharedInstance();
    // Must follow showField(), because the controller fetched before it would not be the field's
    // own.
    listenOn(controller);
    FakeCharacter* character = FakeCharacter::create();
    controller->addCharacter(character);
    return character;
  }
};

}  // namespace

TEST_F(PadTest, ButtonsAndTheLeftStickReachTheFieldInTheInputControllersNumbering) {
  FakeCharacter* character = play();
  const SDL_JoystickID pad = plugIn();
  const struct {
    SDL_GameControllerButton button;
    int action;
  } rows[] = {
      {SDL_CONTROLLER_BUTTON_A, KXInputActionJump},         {SDL_CONTROLLER_BUTTON_B, KXInputActionShoot},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KXInputActionMoveUp}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KXInputActionMoveRight},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KXInputActionMoveDown}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KXInputActionMoveLeft},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(row.button));
    button(pad, row.button, true);
    // Comparing the whole list also proves that the button triggered no second action.
    EXPECT_EQ(actionsHeard(), Actions{row.action});
    EXPECT_EQ(heard(row.action), kPressed);
    button(pad, row.button, false);
    EXPECT_EQ(heard(row.action), kPressedAndReleased);
    // Without this the next row would still find this row's action in the list.
    forgetHeard();
  }
  LogCapture log;
  // X has the SDL number 2 and no action here, so both its press and its release show up in the
  // log alone.
  button(pad, SDL_CONTROLLER_BUTTON_X, true);
  button(pad, SDL_CONTROLLER_BUTTON_X, false);
  EXPECT_EQ(log.count("Button Pressed : 2"), 1u) << log.text();
  EXPECT_EQ(log.count("Gamepad release button: 2"), 1u);
  EXPECT_TRUE(actionsHeard().empty());

  // Axis 1 is the stick's horizontal, axis 0 its vertical, positive down.
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 16384);
  // The raw value is divided by 32768: 16384 gives 0.5, and -32768 below gives exactly -1. The
  // vertical axis also changes sign, so 16384 downwards becomes -0.5.
  EXPECT_FLOAT_EQ(character->moveInput.x, 0.5f);
  EXPECT_EQ(log.count("Axis Moved : 16384 - 1"), 1u) << log.text();
  axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 16384);
  EXPECT_FLOAT_EQ(character->moveInput.y, -0.5f);
  EXPECT_EQ(log.count("Axis Moved : 16384 - 0"), 1u);
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_FLOAT_EQ(character->moveInput.x, -1.0f);
}

TEST_F(PadTest, AStickInsideTheDeadZoneLeavesTheKeyboardsMovementAlone) {
  FakeCharacter* character = play();
  const SDL_JoystickID pad = plugIn();
  // The keyboard sets the movement to (1, 0) first. If small stick values were passed on as zero,
  // they would overwrite it.
  key(SDL_SCANCODE_RIGHT, true);
  ASSERT_TRUE(character->moveInput.equals(CCPoint(1.0f, 0.0f)));
  LogCapture log;
  // The last value is the largest one still inside the zone.
  for (int value : {1000, -3000, CaptureObject::kAxisDeadZone - 1}) axis(pad, SDL_CONTROLLER_AXIS_LEFTX, value);
  EXPECT_TRUE(character->moveInput.equals(CCPoint(1.0f, 0.0f)));
  EXPECT_EQ(log.count("Axis Moved"), 0u) << log.text();

  // The edge of the zone is the controller's: a quarter of the range.
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, CaptureObject::kAxisDeadZone);
  // The edge itself counts as outside the zone, so this value is passed on.
  EXPECT_FLOAT_EQ(character->moveInput.x, 0.25f);
  // Back into the zone: once.
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 100);
  // The move to 100 leaves the live range and sends one zero. The move to 200 starts and ends
  // inside the zone and sends nothing, so the log holds two lines: the edge and the return.
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 200);
  EXPECT_FLOAT_EQ(character->moveInput.x, 0.0f);
  EXPECT_EQ(log.count("Axis Moved"), 2u) << log.text();
}

// play() is not called here, so there is no field to take the input. A release is then logged as
// "Button Released", not with the "Gamepad release button" line seen when a field is running.
TEST_F(PadTest, WithoutAFieldPadInputIsOnlyLogged) {
  const SDL_JoystickID pad = plugIn();
  LogCapture log;
  button(pad, SDL_CONTROLLER_BUTTON_A, true);
  button(pad, SDL_CONTROLLER_BUTTON_A, false);
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_EQ(log.count("Button Pressed : 0"), 1u) << log.text();
  EXPECT_EQ(log.count("Button Released : 0"), 1u);
  EXPECT_EQ(log.count("Axis Moved : 20000 - 1"), 1u);
  EXPECT_EQ(log.count("Gamepad"), 0u);
  EXPECT_TRUE(actionsHeard().empty());
}

TEST_F(PadTest, UnpluggingThePlayingPadReleasesWhatItHeldAndAPadPluggedInAgainPlays) {
  FakeCharacter* character = play();
  LogCapture log;
  SDL_JoystickID pad = plugIn();
  EXPECT_EQ(log.count("plugged in; it plays"), 1u) << log.text();
  button(pad, SDL_CONTROLLER_BUTTON_A, true);
  button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 24576);
  EXPECT_FLOAT_EQ(character->moveInput.x, 0.75f);

  // Two buttons and the stick are still held at this point, and no button-up is sent from the
  // test. The releases and the zero movement must come from handling the removal.
  unplug(pad);
  EXPECT_EQ(heard(KXInputActionJump), kPressedAndReleased);
  EXPECT_EQ(heard(KXInputActionMoveLeft), kPressedAndReleased);
  EXPECT_TRUE(KXPInputController::sharedInstance()->pressedActions().empty());
  EXPECT_FLOAT_EQ(character->moveInput.x, 0.0f);
  EXPECT_EQ(CaptureObject::installed()->gamepadCount(), 0u);
  EXPECT_EQ(log.count("unplugged; what it held is released"), 1u) << log.text();

  forgetHeard();
  // Each attachment gets a new instance id, so the old one cannot be used again.
  pad = plugIn();
  button(pad, SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(heard(KXInputActionShoot), kPressed);
}

TEST_F(PadTest, OfTwoPadsTheFirstPlaysAndTheOtherTakesOverFromRestWhenItIsUnplugged) {
  play();
  LogCapture log;
  const SDL_JoystickID first = plugIn();
  const SDL_JoystickID second = plugIn();
  EXPECT_EQ(CaptureObject::installed()->gamepadCount(), 2u);
  EXPECT_EQ(CaptureObject::installed()->playingGamepad(), first);
  EXPECT_EQ(log.count("this one waits until it is unplugged"), 1u) << log.text();

  // This button stays down through the takeover below.
  button(second, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(actionsHeard().empty()) << "a waiting pad is not read";
  button(first, SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(heard(KXInputActionShoot), kPressed);

  unplug(first);
  EXPECT_EQ(heard(KXInputActionShoot), kPressedAndReleased);
  EXPECT_EQ(CaptureObject::installed()->playingGamepad(), second);
  EXPECT_EQ(log.count("plays now"), 1u);
  // The second pad plays now, but its A went down while it was waiting. Letting go must not send a
  // release without a press, and only the next press counts.
  button(second, SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(heard(KXInputActionJump).empty()) << "its press never reached the game";
  button(second, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(heard(KXInputActionJump), kPressed);
}

TEST_F(PadTest, PadsThatCannotBeReadAreLoggedOnceAndEventsOfUnknownPadsAreIgnored) {
  play();
  LogCapture log;
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_CONTROLLERDEVICEADDED;
  // In an added event this field is a device index, whereas in button and removed events it is an
  // instance id. No device 99 exists, so opening it fails.
  event.cdevice.which = 99;
  CaptureObject::installed()->handleEvent(event);
  EXPECT_EQ(log.count("[CaptureObject] - gamepad 99: cannot be opened"), 1u) << log.text();
  EXPECT_EQ(CaptureObject::installed()->gamepadCount(), 0u);

  // A joystick without a gamepad layout is named once and not read.
  SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 4, 1);
  step(0.0f);
  EXPECT_EQ(log.count("joystick \"Virtual Flight Stick\": SDL knows no gamepad layout for it"), 1u) << log.text();
  EXPECT_EQ(CaptureObject::installed()->gamepadCount(), 0u);

  // SDL_Event is a union, so it is cleared before reuse to keep fields of the previous event from
  // being read as part of this one.
  SDL_zero(event);
  event.type = SDL_CONTROLLERBUTTONDOWN;
  event.cbutton.which = 1234;
  event.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  CaptureObject::installed()->handleEvent(event);
  SDL_zero(event);
  event.type = SDL_CONTROLLERDEVICEREMOVED;
  event.cdevice.which = 1234;
  CaptureObject::installed()->handleEvent(event);
  EXPECT_TRUE(actionsHeard().empty());
}
