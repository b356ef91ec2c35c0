#pragma once
// EventHandler: the desktop player's keyboard and gamepad listener. It takes keys as OIS key events
// and gamepad input as OIS joystick events (CaptureObject makes them from SDL's) and hands them to the
// game: keys to the key-bound buttons of the top screen, else to the general settings' ten key
// bindings on the shared input controller; gamepad buttons and axes to the running game field's
// controller.

#include <ois/OISJoyStick.h>
#include <ois/OISKeyboard.h>

#include <map>
#include <set>
#include <string>
#include <utility>

class KXModelGeneralSettings;
class KXPInputController;
class KXPScreen;

// Keys: a key's release goes where its press went, whatever changed in between: to the bound buttons
// of the screen that took the press (while that screen is still shown), or to the action the press
// pressed, or nowhere. A release whose press this handler never saw does nothing, and two keys giving
// one document code (the two minus keys) act as one key held while either is down.
//
// Escape: when neither a bound button of the top screen nor a key binding takes it, Escape sends the
// keypad's back; when one does, that one alone acts. The engine view leaves Escape to this handler
// while CaptureObject feeds it.
//
// Main thread only.
class EventHandler : public OIS::KeyListener, public OIS::JoyStickListener {
 public:
  EventHandler() = default;
  // Forgets the keys held (forgetHeldKeys).
  ~EventHandler() override;
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;

  // ---- keyboard; both answer true
  bool keyPressed(const OIS::KeyEvent& event) override;
  bool keyReleased(const OIS::KeyEvent& event) override;
  // Every key held is forgotten without a release (the input path closes).
  void forgetHeldKeys();
  // Logs each of the general settings' bindings that no key of the keyboard gives, once per binding
  // and code (a press checks them again: the document may have been read anew).
  void checkKeyBindings();
  // How many document key codes are held.
  std::size_t heldKeyCount() const { return m_held.size(); }

  // The action the general settings bind to the document key code, the first of the ten in the order
  // move up, down, left, right, motor clockwise, counter-clockwise, rotate left, right, shoot, jump;
  // 0 for none and for no settings.
  static int boundAction(const KXModelGeneralSettings* settings, int code);
  // The key's name for the log ("" for a key without one).
  static std::string keyName(OIS::KeyCode key);

  // ---- gamepad: the running game field's controller, and only a log line while none runs; all
  // answer true
  bool buttonPressed(const OIS::JoyStickEvent& event, int button) override;
  bool buttonReleased(const OIS::JoyStickEvent& event, int button) override;
  // The axis's value is the event state's absolute value.
  bool axisMoved(const OIS::JoyStickEvent& event, int axis) override;
  // The input controller of the running game field, or null while none runs.
  static KXPInputController* gamepadController();

 private:
  enum class Route { kNone, kButtons, kAction, kBack };
  struct HeldCode {
    int keys = 0;  // keys down that give the code
    Route route = Route::kNone;
    int action = 0;
    KXPScreen* screen = nullptr;  // retained while held: the screen whose buttons took the press
  };

  Route routePress(int code, bool escape, HeldCode& held);
  // Logs each binding whose code no key of the keyboard gives, once per binding and code.
  void reportUnreachableBindings(const KXModelGeneralSettings* settings);

  std::map<int, HeldCode> m_held;                   // by document key code
  std::set<std::pair<int, int>> m_reportedBindings;  // (binding index, code) already logged
};
