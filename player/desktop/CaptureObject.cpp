/*
 * Turns SDL keyboard and gamepad events into OIS events for one handler. Once installed, the
 * view's event hook passes each event to handleEvent, which sorts it by type. Keys held down are
 * remembered in a set, so presses and releases reach the handler in pairs. Opened pads wait in a
 * list in order of arrival, and the front one alone plays; its stored state decides which button
 * and axis changes are passed on. Install and uninstall frame the run, and both can be called
 * again without effect.
 */
#include "player/desktop/CaptureObject.h"

#include <cstdlib>

#include "engine/director/CCDirector.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/view/CCEGLView.h"
#include "platform/DebugLog.h"
#include "player/desktop/EventHandler.h"
#include "player/desktop/KXPInputTables.h"

using namespace cc;

namespace {

// These size the state of each pad. The indices from gamepadButtonIndex and gamepadAxisIndex go
// straight into it once negatives are dropped, so those tables have to stay within 0 to 15 and 0
// to 5.
constexpr std::size_t kPadButtons = 16;
constexpr std::size_t kPadAxes = 6;

// The limit itself counts as outside, and the sign does not matter.
bool outsideDeadZone(int value) { return std::abs(value) >= CaptureObject::kAxisDeadZone; }

// The run's capture and its handler, the handler first so that it outlives the capture.
struct InstalledInput {
  EventHandler handler;
  CaptureObject capture{handler};
};

// An empty pointer means that no capture is installed; install, uninstall and installed all go by
// it.
std::unique_ptr<InstalledInput>& installedInput() {
  static std::unique_ptr<InstalledInput> input;
  return input;
}

}  // namespace

CaptureObject::CaptureObject(EventHandler& handler) : m_handler(handler) {}

// Controllers are closed while their subsystem still runs. The subsystem is quit only if
// startGamepads began it, since SDL counts starts and stops.
CaptureObject::~CaptureObject() {
  for (const std::unique_ptr<Pad>& pad : m_pads) SDL_GameControllerClose(pad->controller);
  m_pads.clear();
  if (m_gamepadsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A repeated call must not start the subsystem again, because the destructor gives back one start
// only. After a failure the flag stays false, so a later call tries anew.
bool CaptureObject::startGamepads() {
  if (m_gamepadsStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    debugLog("[CaptureObject] - gamepads: SDL cannot read them (%s); the keyboard alone plays", SDL_GetError());
    return false;
  }
  m_gamepadsStarted = true;
  return true;
}

// SDL's "which" changes meaning between these events: for an added device it is an index into the
// current device list, for removal, buttons and axes it is the lasting instance id. The two must
// not be mixed.
void CaptureObject::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      keyDown(event.key);
      break;
    case SDL_KEYUP:
      keyUp(event.key);
      break;
    case SDL_JOYDEVICEADDED:
      joystickAdded(event.jdevice.which);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      padAdded(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      padRemoved(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      padButton(event.cbutton, true);
      break;
    case SDL_CONTROLLERBUTTONUP:
      padButton(event.cbutton, false);
      break;
    case SDL_CONTROLLERAXISMOTION:
      padAxis(event.caxis);
      break;
    default:
      break;
  }
}

// ---- keyboard

void CaptureObject::keyDown(const SDL_KeyboardEvent& key) {
  // Escape belongs to this path: the handler sends the back itself when nothing else takes the key.
  CCDirector::sharedDirector()->getKeypadDispatcher()->setEscapeKeyBound(true);
  if (key.repeat != 0) return;
  const SDL_Scancode scancode = key.keysym.scancode;
  // A key already in the set is down, so a second press without a release between them is not
  // reported.
  if (!m_keysDown.insert(scancode).second) return;
  const SDL_Keycode sym = key.keysym.sym;
  // Only printable ASCII counts as text: the A key gives 0x61, while Return (0x0D) and the arrows,
  // whose codes lie far above 0x7F, give 0. The code ignores Shift, so A stays lower case.
  const unsigned int text = sym >= 0x20 && sym < 0x7F ? static_cast<unsigned int>(sym) : 0u;
  m_handler.keyPressed(OIS::KeyEvent(nullptr, oisKeyCode(scancode), text));
}

void CaptureObject::keyUp(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  // A release without a recorded press is dropped, such as for a key that was held before the
  // capture began to listen.
  if (m_keysDown.erase(scancode) == 0) return;
  m_handler.keyReleased(OIS::KeyEvent(nullptr, oisKeyCode(scancode), 0u));
}

// ---- gamepads

SDL_JoystickID CaptureObject::playingGamepad() const { return m_pads.empty() ? -1 : m_pads.front()->id; }

// Position in the list is the whole rule: the pad at the front plays, and no separate marker has
// to be kept in step.
CaptureObject::Pad* CaptureObject::playingPad() { return m_pads.empty() ? nullptr : m_pads.front().get(); }

const char* CaptureObject::padName(const Pad& pad) {
  const char* name = SDL_GameControllerName(pad.controller);
  return name != nullptr ? name : "unnamed pad";
}

void CaptureObject::joystickAdded(int deviceIndex) {
  // Game controllers announce themselves again as such; any other joystick has no layout to read.
  if (SDL_IsGameController(deviceIndex)) return;
  const char* name = SDL_JoystickNameForIndex(deviceIndex);
  debugLog("[CaptureObject] - joystick \"%s\": SDL knows no gamepad layout for it; it is not read",
           name != nullptr ? name : "unnamed");
}

void CaptureObject::padAdded(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // An id of -1 tells nothing about the device, so it never counts as a match and the attempt to
  // open it decides.
  for (const std::unique_ptr<Pad>& pad : m_pads) {
    if (id != -1 && pad->id == id) return;  // announced again
  }
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    debugLog("[CaptureObject] - gamepad %d: cannot be opened (%s); it is not read", deviceIndex, SDL_GetError());
    return;
  }
  auto pad = std::make_unique<Pad>();
  pad->controller = controller;
  // Taken from the opened controller, since the device index may point to another pad once devices
  // come or go.
  pad->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  pad->state.mButtons.assign(kPadButtons, false);
  pad->state.mAxes.resize(kPadAxes);
  m_pads.push_back(std::move(pad));
  // The local pointer is empty after the move, so the pad is read back from the list.
  const Pad& added = *m_pads.back();
  if (m_pads.size() == 1) {
    debugLog("[CaptureObject] - gamepad \"%s\": plugged in; it plays", padName(added));
  } else {
    debugLog("[CaptureObject] - gamepad \"%s\": plugged in; \"%s\" plays, this one waits until it is unplugged",
             padName(added), padName(*m_pads.front()));
  }
}

void CaptureObject::padRemoved(SDL_JoystickID id) {
  for (auto it = m_pads.begin(); it != m_pads.end(); ++it) {
    if ((*it)->id != id) continue;
    const bool playing = it == m_pads.begin();
    debugLog("[CaptureObject] - gamepad \"%s\": unplugged%s", padName(**it),
             playing ? "; what it held is released" : "");
    // Has to happen before the pad is erased, as its state is what tells which buttons and axes to
    // let go. A waiting pad sent nothing, so it has nothing to release.
    if (playing) releasePad(**it);
    SDL_GameControllerClose((*it)->controller);
    // Erasing moves the next pad to the front, which makes it the player: with ids 3 and 5,
    // removing 3 leaves 5 playing. The iterator is no longer valid, hence the return after this.
    m_pads.erase(it);
    if (playing && !m_pads.empty()) {
      // It starts from rest: what it held while it waited never reached the game.
      Pad& next = *m_pads.front();
      next.state.mButtons.assign(kPadButtons, false);
      for (OIS::Axis& axis : next.state.mAxes) axis.abs = 0;
      debugLog("[CaptureObject] - gamepad \"%s\": plays now", padName(next));
    }
    return;
  }
}

// Sends the handler the releases that an unplugged pad can no longer send. Each entry is cleared
// before its call. Axes inside the dead zone are passed over, because padAxis already reported
// their return.
void CaptureObject::releasePad(Pad& pad) {
  const OIS::JoyStickEvent event(nullptr, pad.state);
  for (std::size_t button = 0; button < pad.state.mButtons.size(); ++button) {
    if (!pad.state.mButtons[button]) continue;
    pad.state.mButtons[button] = false;
    m_handler.buttonReleased(event, static_cast<int>(button));
  }
  for (std::size_t axis = 0; axis < pad.state.mAxes.size(); ++axis) {
    if (!outsideDeadZone(pad.state.mAxes[axis].abs)) continue;
    pad.state.mAxes[axis].abs = 0;
    m_handler.axisMoved(event, static_cast<int>(axis));
  }
}

void CaptureObject::padButton(const SDL_ControllerButtonEvent& event, bool pressed) {
  Pad* pad = playingPad();
  if (pad == nullptr || pad->id != event.which) return;
  const int index = gamepadButtonIndex(static_cast<SDL_GameControllerButton>(event.button));
  if (index < 0) return;
  std::vector<bool>::reference held = pad->state.mButtons[static_cast<std::size_t>(index)];
  // A release whose press never reached the game (held when the pad started to play) is dropped.
  if (held == pressed) return;
  // Stored before the event is made, so the handler is given the state with this change in it.
  held = pressed;
  const OIS::JoyStickEvent joystickEvent(nullptr, pad->state);
  if (pressed) {
    m_handler.buttonPressed(joystickEvent, index);
  } else {
    m_handler.buttonReleased(joystickEvent, index);
  }
}

void CaptureObject::padAxis(const SDL_ControllerAxisEvent& event) {
  Pad* pad = playingPad();
  if (pad == nullptr || pad->id != event.which) return;
  const int index = gamepadAxisIndex(static_cast<SDL_GameControllerAxis>(event.axis));
  if (index < 0) return;
  OIS::Axis& axis = pad->state.mAxes[static_cast<std::size_t>(index)];
  const bool wasOutside = outsideDeadZone(axis.abs);
  axis.abs = event.value;
  // The move that enters the dead zone is still sent, or the game would keep the last push. With a
  // zone of 8000, say, going from 9000 to 500 is sent as 500, and going on to 300 is not.
  if (!wasOutside && !outsideDeadZone(axis.abs)) return;
  m_handler.axisMoved(OIS::JoyStickEvent(nullptr, pad->state), index);
}

// ---- the run's capture

void CaptureObject::install() {
  std::unique_ptr<InstalledInput>& input = installedInput();
  if (input) return;
  input = std::make_unique<InstalledInput>();
  input->handler.checkKeyBindings();
  input->capture.startGamepads();
  // The hook looks the capture up for each event and holds no pointer to it, so it does nothing
  // once the capture is gone.
  CCEGLView::sharedOpenGLView()->setEventHook([](const SDL_Event& event) {
    if (CaptureObject* capture = installed()) capture->handleEvent(event);
  });
}

void CaptureObject::uninstall() {
  std::unique_ptr<InstalledInput>& input = installedInput();
  if (!input) return;
  // The hook goes first, so that no event arrives while the rest is taken down. At this point
  // there may be no view left to clear it from.
  if (CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView()) view->setEventHook(nullptr);
  CCDirector::sharedDirector()->getKeypadDispatcher()->setEscapeKeyBound(false);
  // Destroys the capture before the handler, as members go in reverse order, and leaves the
  // pointer empty so that install can run again.
  input.reset();
}

// Null before install and after uninstall, so callers have to test it.
CaptureObject* CaptureObject::installed() {
  const std::unique_ptr<InstalledInput>& input = installedInput();
  return input ? &input->capture : nullptr;
}
