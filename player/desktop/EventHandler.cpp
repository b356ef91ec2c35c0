#include "player/desktop/EventHandler.h"

#include <SDL.h>

#include "engine/director/CCDirector.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/scene/CCScene.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "player/desktop/KXPInputTables.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreen.h"

using namespace cc;

namespace {

struct Binding {
  const char* name;
  int (KXModelGeneralSettings::*code)() const;
  int action;
};

// In the order the bindings are compared: the first equal one decides.
constexpr Binding kBindings[] = {
    {"Move Up Key", &KXModelGeneralSettings::moveUpKey, KXInputActionMoveUp},
    {"Move Down Key", &KXModelGeneralSettings::moveDownKey, KXInputActionMoveDown},
    {"Move Left Key", &KXModelGeneralSettings::moveLeftKey, KXInputActionMoveLeft},
    {"Move Right Key", &KXModelGeneralSettings::moveRightKey, KXInputActionMoveRight},
    {"Motor CW Key", &KXModelGeneralSettings::motorCWKey, KXInputActionMotorClockwise},
    {"Motor CCW Key", &KXModelGeneralSettings::motorCCWKey, KXInputActionMotorCounterClockwise},
    {"Rotate Left Key", &KXModelGeneralSettings::rotateLeftKey, KXInputActionRotateLeft},
    {"Rotate Right Key", &KXModelGeneralSettings::rotateRightKey, KXInputActionRotateRight},
    {"Shoot Key", &KXModelGeneralSettings::shootKey, KXInputActionShoot},
    {"Jump Key", &KXModelGeneralSettings::jumpKey, KXInputActionJump},
};

// The log's character: a control or non-ASCII character would cut or garble the line.
char printable(unsigned int text) { return text >= 0x20 && text < 0x7F ? static_cast<char>(text) : ' '; }

bool isInRunningScene(const CCNode* node) {
  const CCScene* running = CCDirector::sharedDirector()->getRunningScene();
  for (const CCNode* inner = node; inner != nullptr; inner = inner->getParent()) {
    if (inner == running) return true;
  }
  return false;
}

}  // namespace

EventHandler::~EventHandler() { forgetHeldKeys(); }

// ---- keyboard

int EventHandler::boundAction(const KXModelGeneralSettings* settings, int code) {
  if (settings == nullptr) return 0;
  for (const Binding& binding : kBindings) {
    if ((settings->*binding.code)() == code) return binding.action;
  }
  return 0;
}

std::string EventHandler::keyName(OIS::KeyCode key) {
  const SDL_Scancode scancode = sdlScancode(key);
  return scancode == SDL_SCANCODE_UNKNOWN ? std::string() : std::string(SDL_GetScancodeName(scancode));
}

void EventHandler::reportUnreachableBindings(const KXModelGeneralSettings* settings) {
  if (settings == nullptr) return;
  int index = 0;
  for (const Binding& binding : kBindings) {
    const int code = (settings->*binding.code)();
    // 0 is what every key outside the keyboard table gives.
    if (code != 0 && !isDocumentKeyCode(code) && m_reportedBindings.insert(std::make_pair(index, code)).second) {
      debugLog("[EventHandler] - key binding \"%s\": %d is no key of the keyboard; the binding never acts",
               binding.name, code);
    }
    ++index;
  }
}

void EventHandler::checkKeyBindings() { reportUnreachableBindings(KXModelGeneralSettings::current()); }

EventHandler::Route EventHandler::routePress(int code, bool escape, HeldCode& held) {
  if (KXPScreen* top = KXPScreen::topScreen()) {
    // A button's press may take its screen off the stage: the screen stays valid for the release.
    top->retain();
    if (KXPInputController::keyButtonPressed(code, top)) {
      held.screen = top;
      return Route::kButtons;
    }
    top->release();
  }
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  reportUnreachableBindings(settings);
  if (const int action = boundAction(settings, code)) {
    held.action = action;
    KXPInputController::sharedInstance()->actionPressed(action, nullptr);
    return Route::kAction;
  }
  if (escape) {
    CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
    return Route::kBack;
  }
  return Route::kNone;
}

bool EventHandler::keyPressed(const OIS::KeyEvent& event) {
  debugLog(" KeyPressed {%d, %s} Character (%c)", static_cast<int>(event.key), keyName(event.key).c_str(),
           printable(event.text));
  const int code = documentKeyCode(event.key);
  const auto found = m_held.find(code);
  if (found != m_held.end()) {
    // Another key of the same code is down: the code acts once, until the last of them is up.
    ++found->second.keys;
    return true;
  }
  HeldCode held;
  held.keys = 1;
  held.route = routePress(code, event.key == OIS::KC_ESCAPE, held);
  m_held[code] = held;
  return true;
}

bool EventHandler::keyReleased(const OIS::KeyEvent& event) {
  debugLog("KeyReleased {%s}", keyName(event.key).c_str());
  const int code = documentKeyCode(event.key);
  const auto found = m_held.find(code);
  if (found == m_held.end()) return true;
  if (--found->second.keys > 0) return true;
  // Out of the table before anything runs: a button's action may reach this handler again.
  const HeldCode held = found->second;
  m_held.erase(found);
  switch (held.route) {
    case Route::kButtons:
      // A screen that has left the stage took its buttons with it.
      if (isInRunningScene(held.screen)) KXPInputController::keyButtonReleased(code, held.screen);
      held.screen->release();
      break;
    case Route::kAction:
      KXPInputController::sharedInstance()->actionReleased(held.action, nullptr);
      break;
    case Route::kBack:
    case Route::kNone:
      break;
  }
  return true;
}

void EventHandler::forgetHeldKeys() {
  std::map<int, HeldCode> held;
  held.swap(m_held);
  for (auto& entry : held) {
    if (entry.second.screen != nullptr) entry.second.screen->release();
  }
}

// ---- gamepad

KXPInputController* EventHandler::gamepadController() {
  if (KXPScreenNavigator::sharedInstance()->currentScreenScene() == nullptr) return nullptr;
  // The newest controller holds the running field's characters, motors and listeners: a field that
  // makes a controller of its own makes the newest one.
  return KXPInputController::existingInstance();
}

bool EventHandler::buttonPressed(const OIS::JoyStickEvent& event, int button) {
  (void)event;
  debugLog("Button Pressed : %d", button);
  if (KXPInputController* controller = gamepadController()) controller->gamepadButtonPressed(button);
  return true;
}

bool EventHandler::buttonReleased(const OIS::JoyStickEvent& event, int button) {
  (void)event;
  debugLog("Button Released : %d", button);
  if (KXPInputController* controller = gamepadController()) controller->gamepadButtonReleased(button);
  return true;
}

bool EventHandler::axisMoved(const OIS::JoyStickEvent& event, int axis) {
  if (axis < 0 || static_cast<std::size_t>(axis) >= event.state.mAxes.size()) return true;
  const int value = event.state.mAxes[static_cast<std::size_t>(axis)].abs;
  debugLog("Axis Moved : %d - %d", value, axis);
  if (KXPInputController* controller = gamepadController()) controller->gamepadAxisMoved(value, axis);
  return true;
}
