#pragma once
// KXPInputController: the input hub. Keyboard keys, on-screen control buttons, the gamepad, the
// engine's keypad events and swipes end up here as input actions, which it applies to the controlled
// characters and delivers to subscribed objects and listening spawners. It also answers the game
// field's and the camera's questions about the characters.

#include <map>
#include <utility>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/input/CCKeypadDelegate.h"

class b2Body;
class b2Joint;
class b2RevoluteJoint;
namespace cc {
class CCArray;
}
class KXModelComponentHealth;
class KXModelLinker;
class KXPActionListener;
class KXPControlledCharacter;
class KXPObjectButton;
class KXPScreen;

// Input action ids.
enum KXInputAction : int {
  KXInputActionMoveUp = 1,
  KXInputActionMoveDown = 2,
  KXInputActionMoveRight = 3,
  KXInputActionMoveLeft = 4,
  KXInputActionJump = 5,
  KXInputActionRotateLeft = 6,
  KXInputActionRotateRight = 7,
  KXInputActionShoot = 8,
  KXInputActionMotorClockwise = 9,
  KXInputActionMotorCounterClockwise = 10,
  KXInputActionButtonPressed = 11,   // an action button pressed, a switch turned on
  KXInputActionButtonReleased = 12,  // an action button released, a switch turned off
  KXInputActionSwipeLeft = 13,
  KXInputActionSwipeRight = 14,
  KXInputActionSwipeTop = 15,
  KXInputActionSwipeBottom = 16,
};

// One subscriber of an action: the callback is called on the target with the action's sender. A
// filter model id other than 0 limits it to senders playing that model.
struct KXActionSubscription {
  int actionId = 0;
  cc::CCObject* target = nullptr;  // not retained: the subscriber unsubscribes before it dies
  cc::SEL_CallFuncO callback = nullptr;
  unsigned int filterModelId = 0;
  unsigned long long serial = 0;  // tells a live entry from a copy of a removed one
};

// The shared controller is the one constructed last: every game field constructs its own, so the
// field's characters, motors, listeners and subscriptions land on the field's controller. The field
// deletes it when it is destroyed. A controller made by sharedInstance (a key pressed on a menu while
// no field lives) stays alive for the rest of the run, since menus bind their control buttons to it.
//
// Keypad events reach the running screen through one keypad registration for the whole run, made
// when sharedInstance first makes a controller; no controller is ever registered itself, so any
// controller may be deleted.
//
// Deliveries work on copies of the subscription and listener lists: subscribing during a delivery
// shows in the next one; an entry removed during a delivery is not called any more. Main thread only.
class KXPInputController : public cc::CCObject, public cc::CCKeypadDelegate {
 public:
  // The shared controller; without one, a new one, and the run's keypad registration when missing.
  static KXPInputController* sharedInstance();
  // The shared controller when there is one; never creates one (for destructors and teardown).
  static KXPInputController* existingInstance();
  // Deletes the shared controller, when there is one, and clears the pointer.
  static void purgeSharedInstance();

  // An empty controller, which becomes the shared one; not registered for keypad events.
  KXPInputController();
  ~KXPInputController() override;

  // ---- actions
  // Built-in handling (move direction, jump, lean, shoot, motors), then the subscriptions whose
  // filter is 0 or matches the sender's model (every one when there is no sender), then the
  // listeners' spawn triggers (press true, release false).
  void actionPressed(int actionId, cc::CCObject* sender);
  void actionReleased(int actionId, cc::CCObject* sender);
  // The subscriptions only, each unless both its filter and the one given are set and differ.
  void postAction(cc::CCObject* sender, int actionId, unsigned int filterModelId);
  void subscribeAction(int actionId, cc::CCObject* target, cc::SEL_CallFuncO callback, unsigned int filterModelId);
  // Every subscription of the target, under every action, with a log line for each.
  void unsubscribeTarget(cc::CCObject* target);
  // Listeners are not retained: whoever adds one removes it before it dies.
  void addActionListener(KXPActionListener* listener, int actionId);
  // The first occurrence under every action.
  void removeActionListener(KXPActionListener* listener);
  void clearActionListeners();

  // On-screen control buttons (menu selectors: the pressed item is ignored).
  void jumpButtonPressed(cc::CCObject* item);
  void jumpButtonReleased(cc::CCObject* item);
  void shootButtonPressed(cc::CCObject* item);
  void shootButtonReleased(cc::CCObject* item);
  void rotateLeftButtonPressed(cc::CCObject* item);
  void rotateLeftButtonReleased(cc::CCObject* item);
  void rotateRightButtonPressed(cc::CCObject* item);
  void rotateRightButtonReleased(cc::CCObject* item);
  void moveRightButtonPressed(cc::CCObject* item);
  void moveRightButtonReleased(cc::CCObject* item);
  void moveLeftButtonPressed(cc::CCObject* item);
  void moveLeftButtonReleased(cc::CCObject* item);
  void moveUpButtonPressed(cc::CCObject* item);
  void moveUpButtonReleased(cc::CCObject* item);
  void moveDownButtonPressed(cc::CCObject* item);
  void moveDownButtonReleased(cc::CCObject* item);
  void motorCWButtonPressed(cc::CCObject* item);
  void motorCWButtonReleased(cc::CCObject* item);
  void motorCCWButtonPressed(cc::CCObject* item);
  void motorCCWButtonReleased(cc::CCObject* item);
  // Action buttons pass themselves on as the sender of actions 11 and 12.
  void actionButtonPressed(cc::CCObject* button);
  void actionButtonReleased(cc::CCObject* button);

  // ---- characters
  // Appends the character (retained) and gives it the current move direction; nothing for null.
  void addCharacter(KXPControlledCharacter* character);
  void removeCharacter(KXPControlledCharacter* character);
  // No characters, none added yet, the last centre (0, 0), no held actions.
  void reset();
  // True while some character is not dying, and before the first character is added.
  bool isAnyCharacterAlive() const;
  // To every character that is not dying.
  void setMoveDirection(const cc::CCPoint& direction);
  void applyAnalogInput(float x, float y);
  // The mean position of the characters neither dying nor removed (the target position of those in
  // fixed-position mode); the last such mean when none counts.
  cc::CCPoint charactersCenter();
  // Points: the union of the characters' physics bounds; the zero rectangle when no character has a
  // body.
  cc::CCRect charactersBounds() const;
  // The health component model of the first character's asset, or null.
  KXModelComponentHealth* firstCharacterHealth() const;
  // 0 without characters.
  int firstCharacterZOrder() const;
  // The mean position (time 0, track 0) of the characters placed in the initial level sections;
  // (0, 0) when there are none.
  cc::CCPoint startCharactersPosition() const;
  // Every character: target position, teleport, one update of 0 seconds.
  void placeCharacters(const cc::CCPoint& position);
  // Every character that is not dying moves by (dx, dy) (its target position in fixed-position mode).
  void shiftCharacters(float dx, float dy);
  // Every character: invincibility off, then the dying state.
  void killCharacters();
  const std::vector<KXPControlledCharacter*>& characters() const { return m_characters; }

  // ---- motors (revolute joints that actions 9 and 10 drive at their linker's "Speed")
  // Neither is owned: the game field removes a joint's entries before it destroys the joint.
  void addMotor(b2RevoluteJoint* joint, const KXModelLinker* linker);
  void clearMotors();
  // Every entry whose joint is attached to the body of one of the objects (KXPObject elements).
  void removeMotorsOfObjects(const cc::CCArray* objects);
  void removeMotorsOfBody(const b2Body* body);
  // Every entry of that joint (a destruction listener's way to forget it).
  void removeMotor(const b2Joint* joint);
  // Minus the linker's speed for every held 9, plus it for every held 10.
  float motorSpeed(const b2RevoluteJoint* joint, const KXModelLinker* linker) const;
  std::size_t motorCount() const { return m_motors.size(); }

  // The sum of the directions of the held move actions.
  cc::CCPoint moveDirection() const;
  const std::vector<int>& pressedActions() const { return m_pressedActions; }

  // ---- keyboard-bound buttons (process-wide)
  static void registerKeyButton(int keyCode, KXPObjectButton* button);
  // Every occurrence under that key.
  static void unregisterKeyButton(int keyCode, KXPObjectButton* button);
  // Presses (releases and activates) every button of the key whose screen is the given one; true
  // when one was. False when the key has no button.
  static bool keyButtonPressed(int keyCode, const KXPScreen* screen);
  static bool keyButtonReleased(int keyCode, const KXPScreen* screen);
  static std::size_t keyButtonCount(int keyCode);

  // ---- gamepad (the running game field's controller)
  void gamepadButtonPressed(int button);
  void gamepadButtonReleased(int button);
  void gamepadAxisMoved(int value, int axis);

  // ---- keypad: forwarded to the running screen
  void keyBackClicked() override;
  void onKeyDown(int keyCode) override;
  void onKeyUp(int keyCode) override;
  // 11 presses the highlighted button of the running screen; 12 to 15 move its highlight.
  void menuKeyPressed(int menuCode);

 private:
  struct Motor {
    b2RevoluteJoint* joint;
    const KXModelLinker* linker;
  };
  void applyMoveDirection();
  void applyMotorSpeeds();
  void characterAction(int actionId, bool pressed);
  void deliver(int actionId, cc::CCObject* sender, bool pressed);
  bool isSubscribed(int actionId, unsigned long long serial) const;
  bool isListening(int actionId, const KXPActionListener* listener) const;
  template <class Act>
  void forEachCharacter(bool skipDying, Act act) const;

  std::vector<KXPControlledCharacter*> m_characters;  // each one's object retained
  std::vector<int> m_pressedActions;                  // held 1-4 and 9-10, in press order, repeats kept
  std::vector<Motor> m_motors;
  std::map<int, std::vector<KXPActionListener*>> m_actionListeners;
  std::map<int, std::vector<KXActionSubscription>> m_actionSubscriptions;
  bool m_noCharacterYet = true;
  cc::CCPoint m_lastCharactersCenter;
  unsigned long long m_nextSerial = 1;
};
