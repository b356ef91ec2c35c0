/*
 * Feeds keyboard events into the desktop input path and records what comes out. SetUp registers
 * one recorder for each action id from 1 to 10 on the shared controller, then installs the input
 * path. Key events are built as SDL structures and either handed straight to the view or queued
 * for the next frame. Tests read the recorders and empty them between steps, and TearDown undoes
 * the set-up in reverse order.
 */
#include "tests/player/desktop/DesktopInputTestSupport.h"

#include "engine/view/CCEGLView.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeKey.h"
#include "player/desktop/CaptureObject.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/ui/KXPObjectButton.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;
using namespace runtime_testing;

namespace desktop_testing {

void DesktopInputTest::SetUp() {
  ScreenTest::SetUp();
  m_settings = made<KXModelGeneralSettings>();
  // As at start-up: the run's controller and its keypad registration, then the input path.
  listenOn(KXPInputController::sharedInstance());
  CaptureObject::install();
}

void DesktopInputTest::listenOn(KXPInputController* controller) {
  // Slot 0 of the eleven recorders stays unused, so an action id is its own index.
  for (int action = 1; action <= 10; ++action) {
    controller->addActionListener(&m_listeners[static_cast<std::size_t>(action)], action);
  }
}

void DesktopInputTest::TearDown() {
  CaptureObject::uninstall();
  // The recorders are members of the fixture, so the controller must drop its pointers to them
  // before they go. With no controller left there is nothing to clear.
  if (KXPInputController* controller = KXPInputController::existingInstance()) controller->clearActionListeners();
  ScreenTest::TearDown();
}

void DesktopInputTest::bind(const char* binding, int code) {
  // When no key attribute is found under the name, the settings stay as they were.
  if (auto* attribute = attributeOf<KXPAttributeKey>(m_settings, binding)) attribute->setValue(code);
}

std::vector<int> DesktopInputTest::actionsHeard() const {
  std::vector<int> actions;
  for (int action = 1; action <= 10; ++action) {
    if (!heard(action).empty()) actions.push_back(action);
  }
  return actions;
}

void DesktopInputTest::forgetHeard() {
  // Only the records go: a key still held, or an action still pressed in the controller, stays so.
  for (FakeListener& listener : m_listeners) listener.calls.clear();
  m_activated.senders.clear();
}

namespace {

// The key of the default layout, as a window's keyboard gives it (without video SDL has no keymap).
SDL_Keycode defaultKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return SDLK_ESCAPE;
    case SDL_SCANCODE_RETURN:
      return SDLK_RETURN;
    case SDL_SCANCODE_BACKSPACE:
      return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB:
      return SDLK_TAB;
    case SDL_SCANCODE_SPACE:
      return SDLK_SPACE;
    default:
      break;
  }
  const char* name = SDL_GetScancodeName(scancode);
  // A one-character name is a printable key: "J" gives the keycode 'j'. Longer names such as
  // "Left" fall through to the scancode with bit 30 set, so 80 becomes 0x40000050.
  if (name[0] != '\0' && name[1] == '\0') return SDL_GetKeyFromName(name);
  return SDL_SCANCODE_TO_KEYCODE(scancode);
}

SDL_Event keyEvent(SDL_Scancode scancode, bool down, int repeat) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = static_cast<Uint8>(repeat);
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = defaultKey(scancode);
  return event;
}

}  // namespace

void DesktopInputTest::key(SDL_Scancode scancode, bool down, int repeat) {
  CCEGLView::sharedOpenGLView()->handleEvent(keyEvent(scancode, down, repeat));
}

void DesktopInputTest::tap(SDL_Scancode scancode) {
  key(scancode, true);
  key(scancode, false);
}

void DesktopInputTest::queueKey(SDL_Scancode scancode, bool down) {
  SDL_Event event = keyEvent(scancode, down, 0);
  // SDL copies the event, so the local may go out of scope. Only 1 means queued: 0 is a filtered
  // event and a negative value an error.
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

KXModelObjectButton* DesktopInputTest::keyButtonModel(int code) {
  KXModelObjectButton* model = made<KXModelObjectButton>();
  model->setStickToEdge(false);
  if (auto* attribute = attributeOf<KXPAttributeKey>(model, "Keyboard Key")) attribute->setValue(code);
  return model;
}

KXPObjectButton* DesktopInputTest::keyButton(KXPScreen* screen, int code) {
  KXPObjectButton* button = KXPObjectButton::createFromModel(keyButtonModel(code), screen);
  button->setTarget(&m_activated, menu_selector(FakeSubscriber::heard));
  screen->addChild(button);
  return button;
}

}  // namespace desktop_testing
