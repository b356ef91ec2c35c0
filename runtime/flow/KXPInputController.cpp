/*
 * Turns raw input into action ids and acts on them. Buttons and the gamepad go through
 * actionPressed and actionReleased, which update the held actions, recompute move direction and
 * motor speeds from that list, pass jump, lean and shoot to the characters, and finally deliver
 * the action to subscribers and listeners. Keypad events take another path: they go straight to
 * the running screen and touch no controller state. Much of what is called from here can call back
 * and change the lists, so walks over characters, subscriptions, listeners and key buttons run on
 * copies. Characters are retained while listed; motors, listeners and subscription targets are
 * not.
 */
#include "runtime/flow/KXPInputController.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/KXModelAsset.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObject.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinker.h"
#include "platform/DebugLog.h"
#include "runtime/flow/KXPActionListener.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/flow/KXPInputScreen.h"
#include "runtime/objects/KXPObject.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/ui/KXPObjectButton.h"

using namespace cc;

namespace {

// Box2D works in metres and the scene in points; charactersBounds multiplies by this, so a body 2
// metres wide gives a rectangle 40 points wide.
constexpr float kPointsPerMetre = 20.0f;
constexpr float kAxisDeadZone = 0.25f;
// Divides the signed 16-bit axis range down to about -1 to 1: -32768 gives exactly -1, 32767 just
// under 1.
constexpr float kAxisRange = 32768.0f;

// Written by the constructor, so it follows the newest controller. The destructor clears it only
// when it still points at the dying one, which lets an older controller go without unsetting a
// newer one.
KXPInputController* g_shared = nullptr;

// The controllers sharedInstance made: they live for the run, since menus bind their control
// buttons to them.
std::vector<KXPInputController*>& runControllers() {
  // Never destroyed, like the controllers it holds.
  static auto* controllers = new std::vector<KXPInputController*>();
  return *controllers;
}

// Static and shared by all controllers, so a button stays bound when a game field's controller is
// deleted and another takes over.
std::map<int, std::vector<KXPObjectButton*>>& keyButtons() {
  static std::map<int, std::vector<KXPObjectButton*>> buttons;  // not retained: buttons unregister when they die
  return buttons;
}

// The first child of the running scene, when it is a screen.
KXPScreen* runningScreen() {
  const CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
  // Only the child at index 0 is looked at. When it is some other kind of node the cast gives
  // null, and the forwarding functions below then do nothing.
  return dynamic_cast<KXPScreen*>(scene->getChildren()->objectAtIndex(0));
}

// ---- keypad forwarding: no state of any controller is involved

void forwardBack() {
  debugLog("key Back CLCIKED");
  if (KXPScreen* screen = runningScreen()) screen->keyBackClicked();
}

void forwardMenuKey(int menuCode) {
  debugLog("[KXPInputController] - keyPressed: %d", menuCode);
  KXPInputScreen* screen = dynamic_cast<KXPInputScreen*>(runningScreen());
  if (screen == nullptr) return;
  // Codes outside 11 to 15 are ignored, as is every code when the running screen is not a
  // KXPInputScreen, since only that type has a highlight to move or press.
  if (menuCode == 11) {
    screen->pressHilightButton();
  } else if (menuCode >= 12 && menuCode <= 15) {
    screen->moveHilight(menuCode);
  }
}

void forwardKeyDown(int keyCode) {
  debugLog("[KXPInputController] key Down clicked");
  if (KXPScreen* screen = runningScreen()) screen->onKeyDown(keyCode);
}

void forwardKeyUp(int keyCode) {
  debugLog("[KXPInputController] key UP clicked");
  // The screen sees the raw key first, and the switch then adds the back or menu meaning. That
  // second step looks the running screen up again instead of reusing this pointer, because onKeyUp
  // may have replaced the screen.
  if (KXPScreen* screen = runningScreen()) screen->onKeyUp(keyCode);
  switch (keyCode) {
    case 4:
    case 97:
      forwardBack();
      break;
    case 19:
    case 20:
    case 21:
    case 22:
      // Maps the four consecutive key codes onto the four consecutive highlight codes: 19 gives
      // 12, 20 gives 13, 21 gives 14 and 22 gives 15. The cases above must stay exactly these four
      // for the result to remain in the range forwardMenuKey accepts.
      forwardMenuKey(keyCode - 19 + 12);
      break;
    case 23:
    case 96:
    case 99:
    case 100:
      forwardMenuKey(11);
      break;
    default:
      break;
  }
}

// The run's one keypad registration.
class KeypadRelay : public CCObject, public CCKeypadDelegate {
 public:
  // Each override calls the same free function as the controller's override of that name, so an
  // event takes the same path whether it comes through the relay or through a direct call on a
  // controller.
  void keyBackClicked() override { forwardBack(); }
  void onKeyDown(int keyCode) override { forwardKeyDown(keyCode); }
  void onKeyUp(int keyCode) override { forwardKeyUp(keyCode); }
};

KeypadRelay* keypadRelay() {
  // Created on first use, and the same object is returned on every call, which is what makes the
  // isRegistered check in sharedInstance meaningful.
  static KeypadRelay* relay = new KeypadRelay();  // never deleted: the dispatcher may hold it to the end
  return relay;
}

// Holds the objects of a list of characters for the length of a walk that calls out of the
// controller: a character removed meanwhile is still valid.
class HeldCharacters {
 public:
  // Works on a copy of the pointer list, so adding or removing characters during the walk cannot
  // invalidate its iterators. The retain on each object balances the release in the destructor,
  // and copying is disabled because a second destructor would release everything twice.
  explicit HeldCharacters(const std::vector<KXPControlledCharacter*>& characters) : m_characters(characters) {
    for (KXPControlledCharacter* character : m_characters) character->characterObject()->retain();
  }
  ~HeldCharacters() {
    for (KXPControlledCharacter* character : m_characters) character->characterObject()->release();
  }
  HeldCharacters(const HeldCharacters&) = delete;
  HeldCharacters& operator=(const HeldCharacters&) = delete;
  const std::vector<KXPControlledCharacter*>& list() const { return m_characters; }

 private:
  std::vector<KXPControlledCharacter*> m_characters;
};

// Tests the dying state alone. A character in the removed state is not dying by this test;
// charactersCenter checks for that state separately.
bool isDying(KXPControlledCharacter* character) {
  return character->characterObject()->state() == KXPObjectStateDying;
}

// The id of the model the sender plays (its user object), or 0 when it plays none.
unsigned int senderModelId(CCObject* sender) {
  // dynamic_cast on a null pointer gives null, so a null sender, a sender that is not a node and a
  // node whose user object is not a model all end at 0.
  const CCNode* node = dynamic_cast<CCNode*>(sender);
  const KXModel* model = node != nullptr ? dynamic_cast<const KXModel*>(node->getUserObject()) : nullptr;
  return model != nullptr ? model->id() : 0;
}

template <class Press>
bool pressKeyButtons(int keyCode, const KXPScreen* screen, Press press) {
  // The public wrappers differ only in what they pass as press. A key whose buttons have all been
  // unregistered still has an empty entry in the map; it passes this test, but the loop finds
  // nothing and the result is still false.
  const auto found = keyButtons().find(keyCode);
  if (found == keyButtons().end()) return false;
  if (screen == nullptr) return false;
  // A press may rebuild the screen: the buttons of the walk stay valid until it ends.
  const std::vector<KXPObjectButton*> buttons = found->second;
  for (KXPObjectButton* button : buttons) button->retain();
  bool pressed = false;
  for (KXPObjectButton* button : buttons) {
    // The screen is compared when the button's turn comes, not beforehand, so a button that an
    // earlier press moved off this screen is passed over.
    if (button->parentScreen() == screen) {
      press(button);
      pressed = true;
    }
  }
  for (KXPObjectButton* button : buttons) button->release();
  return pressed;
}

}  // namespace

// ---- instance and lifetime

KXPInputController* KXPInputController::sharedInstance() {
  if (g_shared == nullptr) {
    // The constructor sets g_shared itself, so the pointer is valid for the return below even
    // though only the list receives the new object here.
    runControllers().push_back(new KXPInputController());
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    // The relay outlives controllers, so when a later call has to make another controller it is
    // already registered. Without this check it would be added again.
    if (!dispatcher->isRegistered(keypadRelay())) dispatcher->addDelegate(keypadRelay());
  }
  return g_shared;
}

KXPInputController* KXPInputController::existingInstance() { return g_shared; }

void KXPInputController::purgeSharedInstance() {
  delete g_shared;
  g_shared = nullptr;
}

KXPInputController::KXPInputController() { g_shared = this; }

KXPInputController::~KXPInputController() {
  debugLog("KXPInputController - deallocated");
  if (g_shared == this) g_shared = nullptr;
  // A controller made by sharedInstance may be deleted through purgeSharedInstance, so it takes
  // itself out of the list to leave no dangling pointer. For one that was never in the list this
  // changes nothing.
  std::vector<KXPInputController*>& kept = runControllers();
  kept.erase(std::remove(kept.begin(), kept.end(), this), kept.end());
  // Out of the list first: a character that dies here may ask for the controller.
  const std::vector<KXPControlledCharacter*> released = std::move(m_characters);
  // A moved-from vector is valid but its contents are unspecified; the clear guarantees that
  // callbacks from the releases below see an empty list.
  m_characters.clear();
  for (KXPControlledCharacter* character : released) character->characterObject()->release();
}

// ---- actions

void KXPInputController::actionPressed(int actionId, CCObject* sender) {
  // Ids fall into three groups. Moves (1 to 4) and motors (9 and 10) are held: they go into the
  // list and their effect is recomputed from it. Ids 5 to 8 act on the characters at once and are
  // not remembered. The rest, 11 to 16, have no built-in effect and are only delivered. The range
  // tests depend on the numeric order of KXInputAction.
  if ((actionId >= KXInputActionMoveUp && actionId <= KXInputActionMoveLeft) ||
      actionId == KXInputActionMotorClockwise || actionId == KXInputActionMotorCounterClockwise) {
    // Must come before the apply calls, which read the list. Repeats are kept, so the same move
    // pressed from two sources counts twice.
    m_pressedActions.push_back(actionId);
    if (actionId <= KXInputActionMoveLeft) {
      applyMoveDirection();
    } else {
      applyMotorSpeeds();
    }
  } else if (actionId >= KXInputActionJump && actionId <= KXInputActionShoot) {
    characterAction(actionId, true);
  }
  deliver(actionId, sender, true);
}

void KXPInputController::actionReleased(int actionId, CCObject* sender) {
  if ((actionId >= KXInputActionMoveUp && actionId <= KXInputActionMoveLeft) ||
      actionId == KXInputActionMotorClockwise || actionId == KXInputActionMotorCounterClockwise) {
    // One release drops every repeat of the action. With Right held twice and Left once the
    // direction is x = 1; a single release of Right leaves only Left, so x becomes -1.
    m_pressedActions.erase(std::remove(m_pressedActions.begin(), m_pressedActions.end(), actionId),
                           m_pressedActions.end());
    if (actionId <= KXInputActionMoveLeft) {
      applyMoveDirection();
    } else {
      applyMotorSpeeds();
    }
  } else if (actionId >= KXInputActionJump && actionId <= KXInputActionShoot) {
    characterAction(actionId, false);
  }
  deliver(actionId, sender, false);
}

void KXPInputController::characterAction(int actionId, bool pressed) {
  // Dying characters are left out for releases as well as presses, so a character that starts
  // dying with a lean or shot held gets no stop call from here.
  forEachCharacter(true, [actionId, pressed](KXPControlledCharacter* character) {
    switch (actionId) {
      case KXInputActionJump:
        pressed ? character->jump() : character->endJump();
        break;
      case KXInputActionRotateLeft:
        pressed ? character->startLeanLeft() : character->stopLeanLeft();
        break;
      case KXInputActionRotateRight:
        pressed ? character->startLeanRight() : character->stopLeanRight();
        break;
      case KXInputActionShoot:
        character->setShooting(pressed);
        break;
      default:
        break;
    }
  });
}

void KXPInputController::deliver(int actionId, CCObject* sender, bool pressed) {
  if (const auto found = m_actionSubscriptions.find(actionId); found != m_actionSubscriptions.end()) {
    // A callback may subscribe or unsubscribe, which can reallocate or shift the stored vector, so
    // the loop reads a copy and checks each entry against the live list before calling it.
    const std::vector<KXActionSubscription> subscriptions = found->second;
    const unsigned int modelId = sender != nullptr ? senderModelId(sender) : 0;
    for (const KXActionSubscription& subscription : subscriptions) {
      if (subscription.target == nullptr || subscription.callback == nullptr) continue;
      // With filter 7, a sender playing model 7 passes, one playing model 9 does not, and neither
      // does a sender that plays no model (id 0). A null sender passes every filter, which is how
      // the control buttons and the gamepad reach all subscribers.
      const bool passes = subscription.filterModelId == 0 || sender == nullptr ||
                          (modelId != 0 && modelId == subscription.filterModelId);
      // The live check has to come right before the call: an earlier callback may have
      // unsubscribed this target and destroyed it, and the copied pointer would then dangle.
      if (!passes || !isSubscribed(actionId, subscription.serial)) continue;
      (subscription.target->*subscription.callback)(sender);
    }
  }
  if (const auto found = m_actionListeners.find(actionId); found != m_actionListeners.end()) {
    const std::vector<KXPActionListener*> listeners = found->second;
    for (KXPActionListener* listener : listeners) {
      // Looked up by pointer in the live list, so a listener removed by a callback, or by another
      // listener earlier in this loop, is not touched.
      if (isListening(actionId, listener)) listener->setSpawnTriggered(pressed);
    }
  }
}

void KXPInputController::postAction(CCObject* sender, int actionId, unsigned int filterModelId) {
  const auto found = m_actionSubscriptions.find(actionId);
  if (found == m_actionSubscriptions.end()) return;
  const std::vector<KXActionSubscription> subscriptions = found->second;
  for (const KXActionSubscription& subscription : subscriptions) {
    if (subscription.target == nullptr || subscription.callback == nullptr) continue;
    // The filter is compared with the id passed in, not with the model the sender plays. A
    // subscription with filter 7 is called for 7 or 0 and skipped for 9. Held actions, characters
    // and spawn listeners are not involved, unlike in actionPressed.
    if (subscription.filterModelId != 0 && filterModelId != 0 && subscription.filterModelId != filterModelId) continue;
    if (!isSubscribed(actionId, subscription.serial)) continue;
    (subscription.target->*subscription.callback)(sender);
  }
}

bool KXPInputController::isSubscribed(int actionId, unsigned long long serial) const {
  const auto found = m_actionSubscriptions.find(actionId);
  if (found == m_actionSubscriptions.end()) return false;
  // Compares serials, not targets: a target that unsubscribes and subscribes again during a
  // delivery gets a new serial, so the old copied entry stays dead and the new one waits for the
  // next delivery.
  return std::any_of(found->second.begin(), found->second.end(),
                     [serial](const KXActionSubscription& live) { return live.serial == serial; });
}

bool KXPInputController::isListening(int actionId, const KXPActionListener* listener) const {
  const auto found = m_actionListeners.find(actionId);
  return found != m_actionListeners.end() &&
         std::find(found->second.begin(), found->second.end(), listener) != found->second.end();
}

void KXPInputController::subscribeAction(int actionId, CCObject* target, SEL_CallFuncO callback,
                                         unsigned int filterModelId) {
  KXActionSubscription subscription;
  subscription.actionId = actionId;
  subscription.target = target;
  subscription.callback = callback;
  subscription.filterModelId = filterModelId;
  // Serials only count up and are not reused when entries are removed, which is what lets
  // isSubscribed tell entries apart.
  subscription.serial = m_nextSerial++;
  m_actionSubscriptions[actionId].push_back(subscription);
}

void KXPInputController::unsubscribeTarget(CCObject* target) {
  // Every entry, not only the first: a target subscribed twice to one action would otherwise be
  // called after it died.
  for (auto& [actionId, subscriptions] : m_actionSubscriptions) {
    for (auto it = subscriptions.begin(); it != subscriptions.end();) {
      if (it->target == target) {
        // erase returns the iterator after the removed element, so the loop advances by hand only
        // when nothing was erased. Emptied lists stay in the map.
        it = subscriptions.erase(it);
        debugLog("action unsubscribed");
      } else {
        ++it;
      }
    }
  }
}

void KXPInputController::addActionListener(KXPActionListener* listener, int actionId) {
  // Adding the same listener twice under one action stores it twice, and it is then triggered
  // twice; removeActionListener takes away one of those per call.
  if (listener != nullptr) m_actionListeners[actionId].push_back(listener);
}

void KXPInputController::removeActionListener(KXPActionListener* listener) {
  for (auto& [actionId, listeners] : m_actionListeners) {
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
  }
}

void KXPInputController::clearActionListeners() { m_actionListeners.clear(); }

// ---- on-screen control buttons

void KXPInputController::jumpButtonPressed(CCObject*) { actionPressed(KXInputActionJump, nullptr); }
// The null sender is deliberate in effect: passing the menu item on would make deliver apply model
// filters to it, while null lets every subscription of the action through.
void KXPInputController::jumpButtonReleased(CCObject*) { actionReleased(KXInputActionJump, nullptr); }
void KXPInputController::shootButtonPressed(CCObject*) { actionPressed(KXInputActionShoot, nullptr); }
void KXPInputController::shootButtonReleased(CCObject*) { actionReleased(KXInputActionShoot, nullptr); }
void KXPInputController::rotateLeftButtonPressed(CCObject*) { actionPressed(KXInputActionRotateLeft, nullptr); }
void KXPInputController::rotateLeftButtonReleased(CCObject*) { actionReleased(KXInputActionRotateLeft, nullptr); }
void KXPInputController::rotateRightButtonPressed(CCObject*) { actionPressed(KXInputActionRotateRight, nullptr); }
void KXPInputController::rotateRightButtonReleased(CCObject*) { actionReleased(KXInputActionRotateRight, nullptr); }
void KXPInputController::moveRightButtonPressed(CCObject*) { actionPressed(KXInputActionMoveRight, nullptr); }
void KXPInputController::moveRightButtonReleased(CCObject*) { actionReleased(KXInputActionMoveRight, nullptr); }
void KXPInputController::moveLeftButtonPressed(CCObject*) { actionPressed(KXInputActionMoveLeft, nullptr); }
void KXPInputController::moveLeftButtonReleased(CCObject*) { actionReleased(KXInputActionMoveLeft, nullptr); }
void KXPInputController::moveUpButtonPressed(CCObject*) { actionPressed(KXInputActionMoveUp, nullptr); }
void KXPInputController::moveUpButtonReleased(CCObject*) { actionReleased(KXInputActionMoveUp, nullptr); }
void KXPInputController::moveDownButtonPressed(CCObject*) { actionPressed(KXInputActionMoveDown, nullptr); }
void KXPInputController::moveDownButtonReleased(CCObject*) { actionReleased(KXInputActionMoveDown, nullptr); }
void KXPInputController::motorCWButtonPressed(CCObject*) { actionPressed(KXInputActionMotorClockwise, nullptr); }
void KXPInputController::motorCWButtonReleased(CCObject*) { actionReleased(KXInputActionMotorClockwise, nullptr); }
void KXPInputController::motorCCWButtonPressed(CCObject*) {
  actionPressed(KXInputActionMotorCounterClockwise, nullptr);
}
void KXPInputController::motorCCWButtonReleased(CCObject*) {
  actionReleased(KXInputActionMotorCounterClockwise, nullptr);
}
// Press and release are two different ids here, unlike the other buttons. A listener gets true
// through action 11 and false through action 12, so it must be added under both to follow a button
// down and up.
void KXPInputController::actionButtonPressed(CCObject* button) { actionPressed(KXInputActionButtonPressed, button); }
void KXPInputController::actionButtonReleased(CCObject* button) {
  actionReleased(KXInputActionButtonReleased, button);
}

// ---- characters

template <class Act>
void KXPInputController::forEachCharacter(bool skipDying, Act act) const {
  const HeldCharacters held(m_characters);
  for (KXPControlledCharacter* character : held.list()) {
    // The state is read at each character's turn, so one that an earlier call set dying is
    // skipped. A character removed during the walk is still visited, one added is not.
    if (!skipDying || !isDying(character)) act(character);
  }
}

void KXPInputController::addCharacter(KXPControlledCharacter* character) {
  if (character == nullptr) return;
  // The list owns one reference per entry. Adding a character twice retains it twice and makes it
  // receive each input twice; removeCharacter undoes one of the two.
  character->characterObject()->retain();
  m_characters.push_back(character);
  m_noCharacterYet = false;
  // Goes to all listed characters, not just the new one, so a key already held moves a character
  // that joins late.
  setMoveDirection(moveDirection());
}

void KXPInputController::removeCharacter(KXPControlledCharacter* character) {
  const auto found = std::find(m_characters.begin(), m_characters.end(), character);
  if (found == m_characters.end()) return;
  // Erased before the release, because the release may destroy the character and whatever that
  // sets off must not find it in the list. The list's own reference keeps it valid until the next
  // line.
  m_characters.erase(found);
  character->characterObject()->release();
}

void KXPInputController::reset() {
  // Out of the list first: a character that dies here may ask for the controller.
  const std::vector<KXPControlledCharacter*> removed = std::move(m_characters);
  m_characters.clear();
  for (KXPControlledCharacter* character : removed) character->characterObject()->release();
  // Makes isAnyCharacterAlive true again, so an empty field waiting for its first character does
  // not count as one where all have died. Motors, listeners and subscriptions are kept.
  m_noCharacterYet = true;
  m_lastCharactersCenter = CCPointZero;
  m_pressedActions.clear();
}

bool KXPInputController::isAnyCharacterAlive() const {
  return m_noCharacterYet || std::any_of(m_characters.begin(), m_characters.end(),
                                         [](KXPControlledCharacter* character) { return !isDying(character); });
}

void KXPInputController::setMoveDirection(const CCPoint& direction) {
  forEachCharacter(true, [&direction](KXPControlledCharacter* character) {
    character->setMoveInput(direction.x, direction.y);
  });
}

void KXPInputController::applyAnalogInput(float x, float y) {
  // Adds to the input the characters already have, where setMoveDirection sets it, and includes
  // dying characters.
  forEachCharacter(false, [x, y](KXPControlledCharacter* character) { character->addMoveInput(x, y); });
}

CCPoint KXPInputController::charactersCenter() {
  // The coordinates are summed and divided one by one. As a point, the compiler paired the two
  // divisions in one vector register whose other half held what the stack held, and a leftover that
  // reads as a tiny number can send the processor down its slow path; every object not yet activated
  // asks for the centre in every step.
  float x = 0.0f;
  float y = 0.0f;
  int counted = 0;
  for (KXPControlledCharacter* character : m_characters) {
    const int state = character->characterObject()->state();
    if (state == KXPObjectStateDying || state == KXPObjectStateRemoved) continue;
    const CCPoint position =
        character->isFixedPosition() ? character->targetPosition() : character->characterObject()->getPosition();
    x += position.x;
    y += position.y;
    ++counted;
  }
  // Characters at (10, 20) and (30, 40) give (20, 30). When none counts, the division is skipped
  // and the stored value stays, so callers keep the last place the characters were instead of
  // jumping to the origin.
  if (counted > 0) {
    const float count = static_cast<float>(counted);
    m_lastCharactersCenter = CCPoint(x / count, y / count);
  }
  return m_lastCharactersCenter;
}

CCRect KXPInputController::charactersBounds() const {
  bool any = false;
  b2AABB bounds;
  for (KXPControlledCharacter* character : m_characters) {
    const KXPObject* object = character->characterObject();
    // Without a body there are no bounds to add (and a zero box would drag the union to the origin).
    if (object->body() == nullptr) continue;
    // The first box is taken as it is, since bounds holds nothing meaningful until then; later
    // ones widen it. Dying characters still count while they have a body. A union from (1, 2) to
    // (3, 5) metres becomes origin (20, 40) and size 40 by 60 points.
    const b2AABB box = object->physicsBounds();
    if (any) {
      bounds.Combine(box);
    } else {
      bounds = box;
      any = true;
    }
  }
  if (!any) return CCRectZero;
  return CCRect(bounds.lowerBound.x * kPointsPerMetre, bounds.lowerBound.y * kPointsPerMetre,
                (bounds.upperBound.x - bounds.lowerBound.x) * kPointsPerMetre,
                (bounds.upperBound.y - bounds.lowerBound.y) * kPointsPerMetre);
}

KXModelComponentHealth* KXPInputController::firstCharacterHealth() const {
  if (m_characters.empty()) return nullptr;
  const KXModelAsset* asset = m_characters.front()->characterAsset();
  return asset != nullptr ? dynamic_cast<KXModelComponentHealth*>(asset->componentOfClass("KXModelComponentHealth"))
                          : nullptr;
}

int KXPInputController::firstCharacterZOrder() const {
  return m_characters.empty() ? 0 : m_characters.front()->characterObject()->getZOrder();
}

CCPoint KXPInputController::startCharactersPosition() const {
  // Reads the level's model, not the live characters, so it works before any character has been
  // added. existingInstance avoids creating a model controller just to answer.
  const KXModelController* controller = KXModelController::existingInstance();
  if (controller == nullptr) return CCPointZero;
  CCPoint sum;
  int counted = 0;
  for (const KXModel* model : controller->modelsOfClass(KXModelLevelSection::kClassName)) {
    const KXModelLevelSection* section = dynamic_cast<const KXModelLevelSection*>(model);
    if (section == nullptr || !section->isInitSection()) continue;
    for (CCObject* child : *section->children()) {
      const KXModelObject* object = dynamic_cast<const KXModelObject*>(child);
      if (object == nullptr || !object->isClass("KXModelObjectAssetCharacter")) continue;
      sum = sum + object->position(0.0f, 0);
      ++counted;
    }
  }
  return counted > 0 ? sum / static_cast<float>(counted) : CCPointZero;
}

void KXPInputController::placeCharacters(const CCPoint& position) {
  forEachCharacter(false, [&position](KXPControlledCharacter* character) {
    character->setTargetPosition(position);
    character->teleport(position);
    character->characterObject()->update(0.0f);
  });
}

void KXPInputController::shiftCharacters(float dx, float dy) {
  const CCPoint shift(dx, dy);
  forEachCharacter(true, [&shift](KXPControlledCharacter* character) {
    // In fixed-position mode only the target changes and the object itself is not teleported here.
    // Otherwise a zero shift is skipped, which avoids a pointless teleport.
    if (character->isFixedPosition()) {
      character->setTargetPosition(character->targetPosition() + shift);
    } else if (shift.x != 0.0f || shift.y != 0.0f) {
      character->teleport(character->characterObject()->getPosition() + shift);
    }
  });
}

void KXPInputController::killCharacters() {
  // The characters stay in the list after this, and keep their retain, until removeCharacter,
  // reset or the destructor drops them.
  forEachCharacter(false, [](KXPControlledCharacter* character) {
    character->setInvincible(false);
    character->characterObject()->setState(KXPObjectStateDying);
  });
}

// ---- motors

void KXPInputController::addMotor(b2RevoluteJoint* joint, const KXModelLinker* linker) {
  // Only records the pair. The joint's speed is left as it is until the next press or release of a
  // motor action runs applyMotorSpeeds.
  m_motors.push_back(Motor{joint, linker});
}

void KXPInputController::clearMotors() { m_motors.clear(); }

void KXPInputController::removeMotorsOfObjects(const CCArray* objects) {
  if (objects == nullptr) return;
  for (CCObject* element : *objects) {
    const KXPObject* object = dynamic_cast<const KXPObject*>(element);
    if (object != nullptr && object->body() != nullptr) removeMotorsOfBody(object->body());
  }
}

void KXPInputController::removeMotorsOfBody(const b2Body* body) {
  if (body == nullptr) return;
  // Box2D destroys a body's joints along with the body, so this has to run while the body still
  // exists; afterwards the edge list is gone and the entries would point at dead joints.
  for (const b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) removeMotor(edge->joint);
}

void KXPInputController::removeMotor(const b2Joint* joint) {
  // Compares addresses without reading the joint, so it can be called while Box2D is destroying
  // it.
  m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                [joint](const Motor& motor) { return motor.joint == joint; }),
                 m_motors.end());
}

float KXPInputController::motorSpeed(const b2RevoluteJoint* joint, const KXModelLinker* linker) const {
  (void)joint;
  if (linker == nullptr) return 0.0f;
  float speed = 0.0f;
  // Opposite actions cancel and repeats add up: with a linker speed of 3, two held 9s and one held
  // 10 give -3 - 3 + 3 = -3. With neither held the result is 0, which is how a release stops the
  // motor.
  for (const int held : m_pressedActions) {
    if (held == KXInputActionMotorClockwise) speed -= linker->speed();
    if (held == KXInputActionMotorCounterClockwise) speed += linker->speed();
  }
  return speed;
}

void KXPInputController::applyMotorSpeeds() {
  for (const Motor& motor : m_motors) {
    // Uses the stored joint pointer directly, so every entry must be removed before its joint is
    // destroyed.
    if (motor.joint != nullptr) motor.joint->SetMotorSpeed(motorSpeed(motor.joint, motor.linker));
  }
}

CCPoint KXPInputController::moveDirection() const {
  CCPoint direction;
  for (const int held : m_pressedActions) {
    // The sum is not normalised: Up with Right gives (1, 1), Left with Right gives x = 0. Held
    // motor actions share the list and fall to the default.
    switch (held) {
      case KXInputActionMoveUp:
        direction.y += 1.0f;
        break;
      case KXInputActionMoveDown:
        direction.y -= 1.0f;
        break;
      case KXInputActionMoveRight:
        direction.x += 1.0f;
        break;
      case KXInputActionMoveLeft:
        direction.x -= 1.0f;
        break;
      default:
        break;
    }
  }
  return direction;
}

void KXPInputController::applyMoveDirection() { setMoveDirection(moveDirection()); }

// ---- keyboard-bound buttons

void KXPInputController::registerKeyButton(int keyCode, KXPObjectButton* button) {
  if (button != nullptr) keyButtons()[keyCode].push_back(button);
}

void KXPInputController::unregisterKeyButton(int keyCode, KXPObjectButton* button) {
  const auto found = keyButtons().find(keyCode);
  if (found == keyButtons().end()) return;
  std::vector<KXPObjectButton*>& buttons = found->second;
  // Removes repeats too, so no pointer to a dying button is left under this key. A button
  // registered under several keys needs one call for each.
  buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
}

bool KXPInputController::keyButtonPressed(int keyCode, const KXPScreen* screen) {
  return pressKeyButtons(keyCode, screen, [](KXPObjectButton* button) { button->press(); });
}

bool KXPInputController::keyButtonReleased(int keyCode, const KXPScreen* screen) {
  return pressKeyButtons(keyCode, screen, [](KXPObjectButton* button) { button->releaseAndActivate(); });
}

std::size_t KXPInputController::keyButtonCount(int keyCode) {
  const auto found = keyButtons().find(keyCode);
  return found == keyButtons().end() ? 0 : found->second.size();
}

// ---- gamepad

namespace {

// The action of a gamepad button; 0 for none.
int gamepadAction(int button) {
  // Action ids start at 1, which leaves 0 free to mean no action; the callers test for it and
  // ignore such buttons. The result then runs through the same path as an on-screen button, with a
  // null sender.
  switch (button) {
    case 12:
      return KXInputActionMoveUp;
    case 13:
      return KXInputActionMoveRight;
    case 14:
      return KXInputActionMoveDown;
    case 15:
      return KXInputActionMoveLeft;
    case 1:
      return KXInputActionShoot;
    case 0:
      return KXInputActionJump;
    default:
      return 0;
  }
}

}  // namespace

void KXPInputController::gamepadButtonPressed(int button) {
  debugLog("Gamepad press button: %i", button);
  if (const int action = gamepadAction(button)) actionPressed(action, nullptr);
}

void KXPInputController::gamepadButtonReleased(int button) {
  debugLog("Gamepad release button: %i", button);
  if (const int action = gamepadAction(button)) actionReleased(action, nullptr);
}

void KXPInputController::gamepadAxisMoved(int value, int axis) {
  float x = static_cast<float>(value) / kAxisRange;
  // Values strictly inside the dead zone become 0, so 8191 gives 0 while 8192 gives 0.25. Nothing
  // is rescaled beyond it: the input steps from 0 to 0.25, and 16384 gives 0.5.
  if (std::fabs(x) < kAxisDeadZone) x = 0.0f;
  debugLog("Gamepad axis: %i   value: %i   valueF: %f", axis, value, static_cast<double>(x));
  if (axis == 1) {
    // Each axis sets one component and leaves the other to its own events. The value is not stored
    // among the held actions, so the next move press or release sends a direction computed without
    // it.
    forEachCharacter(false, [x](KXPControlledCharacter* character) { character->setMoveInputX(x); });
  } else if (axis == 0) {
    forEachCharacter(false, [x](KXPControlledCharacter* character) { character->setMoveInputY(-x); });
  }
}

// ---- keypad

void KXPInputController::keyBackClicked() { forwardBack(); }
void KXPInputController::onKeyDown(int keyCode) { forwardKeyDown(keyCode); }
void KXPInputController::onKeyUp(int keyCode) { forwardKeyUp(keyCode); }
void KXPInputController::menuKeyPressed(int menuCode) { forwardMenuKey(menuCode); }
