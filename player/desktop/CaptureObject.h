#pragma once
// CaptureObject: the desktop player's keyboard and gamepads, read through SDL and handed to the
// EventHandler as OIS key and joystick events.

#include <SDL.h>
#include <ois/OISJoyStick.h>

#include <memory>
#include <set>
#include <vector>

class EventHandler;

// The view's event hook hands it every SDL event as the loop pumps them, once per frame and in their
// order, so two keys that change in one frame both arrive. It is the only path of keys and pads into
// the game: the view sends no back of its own for Escape while it reads the keyboard.
//
// Keyboard: key presses and releases by their place on the keyboard, as OIS key codes; a key's
// auto-repeat and a release whose press it never saw are dropped.
//
// Gamepads: SDL game controllers, which map every common pad the same way, so the buttons and axes
// have the input controller's numbering (KXPInputTables.h). Pads are opened as they are plugged in
// (those present at start announce themselves the same way). One pad plays at a time, the first one
// plugged in; another waits until it is the first. Unplugging the playing pad releases what it held.
// Axis moves inside the dead zone reach the game once, as the move that enters it, so a stick resting
// near its centre does not keep cancelling the keyboard's movement. A joystick SDL has no gamepad
// layout for is not read (it would number its buttons and axes its own way).
//
// Main thread only.
class CaptureObject {
 public:
  // The input controller's dead zone of an axis, in SDL axis units: a quarter of the range.
  static constexpr int kAxisDeadZone = 8192;

  explicit CaptureObject(EventHandler& handler);  // the handler must outlive this object
  // Closes the pads, forgetting what they held.
  ~CaptureObject();
  CaptureObject(const CaptureObject&) = delete;
  CaptureObject& operator=(const CaptureObject&) = delete;

  // Starts SDL's game-controller support; false, with a log line, when SDL cannot (the keyboard works
  // on). The pads plugged in announce themselves with the next events.
  bool startGamepads();
  // One SDL event; other kinds than keys and game controllers are left alone.
  void handleEvent(const SDL_Event& event);

  // The open pads, and the instance id of the one that plays (-1 when none does).
  std::size_t gamepadCount() const { return m_pads.size(); }
  SDL_JoystickID playingGamepad() const;

  // The run's capture on the shared view's event hook, with its handler; uninstall closes both.
  static void install();
  static void uninstall();
  static CaptureObject* installed();

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    OIS::JoyStickState state;  // buttons and axes by the input controller's indexes
  };

  void keyDown(const SDL_KeyboardEvent& key);
  void keyUp(const SDL_KeyboardEvent& key);
  void joystickAdded(int deviceIndex);
  void padAdded(int deviceIndex);
  void padRemoved(SDL_JoystickID id);
  void padButton(const SDL_ControllerButtonEvent& event, bool pressed);
  void padAxis(const SDL_ControllerAxisEvent& event);
  // Releases the buttons the pad holds and centres its axes outside the dead zone.
  void releasePad(Pad& pad);
  Pad* playingPad();
  static const char* padName(const Pad& pad);

  EventHandler& m_handler;                  // not owned
  std::set<SDL_Scancode> m_keysDown;
  std::vector<std::unique_ptr<Pad>> m_pads;  // in the order they were plugged in; the first plays
  bool m_gamepadsStarted = false;
};
