/*
 * Plays a placed unit: an idle and a defeated animation, a body, sounds, and optionally the
 * spawning of copies of itself. The constructor turns the model's text keys and random variances
 * into the settings that later calls read. Activation needs a body and only raises a flag; the
 * next update starts the movement, and the change to the body goes through the physics queue.
 * Death runs through two states: dying shows the defeated animation, and its end marks the unit
 * removed. Each update also triggers due spawns and applies queued position and rotation changes,
 * in that order.
 */
#include "runtime/objects/KXPObjectAssetUnit.h"

#include <cmath>
#include <cstring>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXDocumentValues.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPPhysicsHost.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/objects/KXPModelFaults.h"

using namespace cc;

namespace {

using Unit = KXModelObjectAssetUnit;

constexpr const char* kPermanentSpawning = "kPermanentSpawning";
constexpr const char* kShootingSpawning = "kShootingSpawning";
constexpr const char* kNonResetShootingSpawning = "kNonResetShootingSpawning";
constexpr const char* kJumpingSpawning = "kJumpingSpawning";
constexpr const char* kTimeBasedWakeup = "kTimeBasedWakeup";  // a distance rule, despite its key
constexpr const char* kCollisionBasedWakeup = "kCollisionBasedWakeup";
constexpr const char* kDistanceBasedSleep = "kDistanceBasedSleep";

// A draw of the game's generator in -1 .. 1.
float spread() { return static_cast<float>(kxRand()) / static_cast<float>(kKXRandMax) * 2.0f - 1.0f; }

struct KeyValue {
  const char* key;
  int value;
};

// The value of the key in the table; fallback for any other key.
template <std::size_t N>
int valueOf(const std::string& key, const KeyValue (&table)[N], int fallback) {
  // The first match wins. An unknown or empty key in a document gives the fallback and no error.
  for (const KeyValue& entry : table) {
    if (key == entry.key) return entry.value;
  }
  return fallback;
}

const KeyValue kObjectTypes[] = {{Unit::kPlatformObjectType, KXPObjectTypePlatform},
                                 {Unit::kEnemyObjectType, KXPObjectTypeEnemy},
                                 {Unit::kDecorationObjectType, KXPObjectTypeDecoration}};
const KeyValue kCollisionTypes[] = {{Unit::kNoCollision, KXPCollisionTypeNone},
                                    {Unit::kCharacterCollision, KXPCollisionTypeCharacter}};
const KeyValue kDestroyTypes[] = {{Unit::kDestroyNo, KXPDestroyTypeNone},
                                  {Unit::kDestroyCollision, KXPDestroyTypeCollision},
                                  {Unit::kDestroyEnemyCollision, KXPDestroyTypeEnemyCollision},
                                  {Unit::kDestroyAllCollision, KXPDestroyTypeAllCollision}};
const KeyValue kWakeupTypes[] = {{Unit::kNoWakeup, KXPWakeupTypeNone},
                                 {kTimeBasedWakeup, KXPWakeupTypeDistance},
                                 {kCollisionBasedWakeup, KXPWakeupTypeCollision}};

std::string describeModel(const KXModelObjectAssetUnit* model) {
  return model != nullptr ? kx_document::describe(*model) : std::string("a unit without model");
}

// With a current value of 10 and a queued 5, add gives 15, multiply 50 and replace 5. Any other
// key leaves 10, which is how an axis with nothing queued stays put.
float changed(float current, float value, const std::string& key) {
  if (key == KXPObjectAssetUnit::kQueueAdd) return value + current;
  if (key == KXPObjectAssetUnit::kQueueMultiply) return value * current;
  if (key == KXPObjectAssetUnit::kQueueReplace) return value;
  return current;
}

}  // namespace

// The result is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent.
KXPObjectAssetUnit* KXPObjectAssetUnit::create(KXModelObjectAssetUnit* model) {
  if (model == nullptr) return nullptr;
  auto* unit = new KXPObjectAssetUnit(model);
  unit->autorelease();
  return unit;
}

KXPObjectAssetUnit::KXPObjectAssetUnit(KXModelObjectAssetUnit* model) : KXPObjectAsset(model), m_model(model) {
  setKind(KXPObjectKindUnit);
  if (model == nullptr) return;

  // The unit holds its own reference to each playback besides the one the child list takes, so a
  // playback taken off the node survives until the destructor.
  m_idlePlayback = makePlayback(model->idleAnimation());
  if (m_idlePlayback != nullptr) {
    addChild(m_idlePlayback, model->zDepth());
  } else if (firstReportOf(model, "unit without idle animation")) {
    debugLog(
        "[KXPObjectAssetUnit] - %s: its obstacle has no \"Idle Animation\"; the unit shows nothing and has no body",
        describeModel(model).c_str());
  }
  // Created now but not added as a child; setState adds it when the unit dies.
  m_defeatedPlayback = makePlayback(model->defeatedAnimation());
  if (m_defeatedPlayback != nullptr) {
    m_defeatedPlayback->setCompletionCallback(callfunc_selector(KXPObjectAssetUnit::defeatedAnimationDidEnd), this);
  }

  if (model->movementType() == Unit::kMovementLinear) {
    // Drawn for linear units only, before the two velocity draws. The number and order of draws
    // shape every later random result, so keep them when changing this code.
    const float r = spread();
    setAngularVelocity(model->angularVelocity() + r * model->angularVelocityVariance());
    setLinearMovement(true);
  } else {
    setAngularVelocity(0.0f);
    setLinearMovement(false);
  }
  // y is drawn before x.
  const float ry = spread();
  const float rx = spread();
  const CCPoint variance = model->linearVelocityVariance();
  // Each axis varies by its own draw: a velocity of 3 with a variance of 2 and a draw of 0.5
  // becomes 4, and the result lies between 1 and 5.
  setLinearVelocity(model->linearVelocity() + CCPoint(rx * variance.x, ry * variance.y));

  setObjectType(valueOf(model->objectType(), kObjectTypes, KXPObjectTypeOther));
  setCollisionType(valueOf(model->collisionType(), kCollisionTypes, KXPCollisionTypeNone));
  setDestroyType(valueOf(model->destroyType(), kDestroyTypes, KXPDestroyTypeNone));
  setWakeupType(valueOf(model->wakeupType(), kWakeupTypes, KXPWakeupTypeNone));
  setSleepType(model->sleepType() == kDistanceBasedSleep ? KXPSleepTypeDistance : KXPSleepTypeNone);
  // Must follow the idle playback, whose bounding rectangle gives the size; without one the bounds
  // are empty.
  refreshBounds();
}

// The input controller and the completion callbacks refer to this unit by plain pointer, so both
// are told to forget it before it goes. The releases match the references taken in makePlayback.
KXPObjectAssetUnit::~KXPObjectAssetUnit() {
  stopListening();
  KXPAnimationObject::forgetCompletionTarget(this);
  if (m_idlePlayback != nullptr) m_idlePlayback->release();
  if (m_defeatedPlayback != nullptr) m_defeatedPlayback->release();
}

// Returns an object the caller owns and must release. The model's opacity is the starting fade;
// setFadeFactor later multiplies it by the unit's factor.
KXPAnimationObject* KXPObjectAssetUnit::makePlayback(KXModelAnimation* animation) {
  if (animation == nullptr) return nullptr;
  auto* playback = new KXPAnimationObject(animation, nullptr, true);
  playback->setFadeFactor(m_model->opacity(0.0f, 0));
  playback->setZOrder(m_model->zDepth());
  return playback;
}

void KXPObjectAssetUnit::defeatedAnimationDidEnd() {
  // The check drops an animation end that arrives in any other state, so only a dying unit can be
  // removed this way.
  if (state() == KXPObjectStateDying) setState(KXPObjectStateRemoved);
}

// ---- states and visibility

void KXPObjectAssetUnit::setState(int newState) {
  // A unit dies once: a second death mark (an invincible character's touch of a dying enemy) would
  // play the death again.
  if (newState == KXPObjectStateDying && (state() == KXPObjectStateDying || state() == KXPObjectStateRemoved)) return;
  // The base state changes first, so the nested call below and the visibility code already see the
  // new state.
  KXPObjectAsset::setState(newState);
  if (newState == KXPObjectStateDying) {
    // Kept for later: their actions are left alone.
    if (m_idlePlayback != nullptr && m_idlePlayback->getParent() != nullptr) {
      m_idlePlayback->removeFromParentAndCleanup(false);
    }
    if (m_defeatedPlayback != nullptr) {
      // The parent check keeps the playback from being added twice, which the node tree does not
      // allow.
      if (m_defeatedPlayback->getParent() == nullptr) addChild(m_defeatedPlayback, m_model->zDepth());
    } else {
      // With no defeated animation nothing would ever report its end, so the unit is removed at
      // once through a nested call. Control then returns here and the death sound still starts.
      setState(KXPObjectStateRemoved);
    }
    if (KXModelSound* sound = m_model != nullptr ? m_model->deathSound() : nullptr) {
      m_deathSoundId = sound->playEffect(false);
    }
  } else if (newState == KXPObjectStateRemoved) {
    // A removed unit may stay in memory for a while, so it stops hearing input now rather than in
    // the destructor.
    stopListening();
    if (m_defeatedPlayback != nullptr && m_defeatedPlayback->getParent() != nullptr) {
      m_defeatedPlayback->removeFromParentAndCleanup(false);
    }
    // Only this unit's own playback: stopping without an id would stop whatever the sound played last.
    KXModelSound* sound = m_model != nullptr ? m_model->wakeUpSound() : nullptr;
    // A negative id means there is no wake-up playback to stop. The death sound is left alone, so
    // it can ring out after the unit has gone.
    if (sound != nullptr && m_wakeUpSoundId >= 0) sound->stop(m_wakeUpSoundId);
    m_wakeUpSoundId = -1;
  }
}

void KXPObjectAssetUnit::setVisible(bool visible) {
  KXPObjectAsset::setVisible(visible);
  // Only spawned copies end on being hidden; a placed unit just hides and can be shown again.
  if ((kind() & KXPObjectKindSpawnedCopy) != 0 && !visible) {
    // Spawned objects end when they leave the screen, without their death.
    if (state() != KXPObjectStateRemoved) setState(KXPObjectStateRemoved);
    return;
  }
  // The unit shows its own playbacks only while no layer node stands in for them; otherwise it
  // falls through and hides both. Which playback shows depends on the state, and a spawner or a
  // removed unit shows neither.
  if (visible && currentLayerNode() == nullptr) {
    if (state() == KXPObjectStateDying) {
      if (m_idlePlayback != nullptr && m_idlePlayback->isVisible()) m_idlePlayback->setVisible(false);
      if (m_defeatedPlayback != nullptr && !m_defeatedPlayback->isVisible()) m_defeatedPlayback->setVisible(true);
    } else if (state() != KXPObjectStateRemoved && !isSpawner()) {
      if (m_idlePlayback != nullptr && !m_idlePlayback->isVisible()) m_idlePlayback->setVisible(true);
    }
    return;
  }
  if (m_idlePlayback != nullptr && m_idlePlayback->isVisible()) m_idlePlayback->setVisible(false);
  if (m_defeatedPlayback != nullptr && m_defeatedPlayback->isVisible()) m_defeatedPlayback->setVisible(false);
}

// The model's opacity and the given factor multiply: 0.5 and 0.5 give 0.25. Starting from the
// model each time keeps repeated calls from adding up.
void KXPObjectAssetUnit::setFadeFactor(float factor) {
  KXPObjectAsset::setFadeFactor(factor);
  const float opacity = m_model != nullptr ? m_model->opacity(0.0f, 0) : 1.0f;
  if (m_idlePlayback != nullptr) m_idlePlayback->setFadeFactor(opacity * factor);
  if (m_defeatedPlayback != nullptr) m_defeatedPlayback->setFadeFactor(opacity * factor);
}

// The bounds are centred on the unit's position. An idle size of 40 by 20 at scale (-2, 1) gives a
// width of 80, a height of 20 and an origin of (-40, -10); fabs keeps a mirrored unit from getting
// a negative size.
void KXPObjectAssetUnit::refreshBounds() {
  const CCSize size = m_idlePlayback != nullptr ? m_idlePlayback->boundingRect().size : CCSizeZero;
  const float width = size.width * std::fabs(getScaleX());
  const float height = size.height * std::fabs(getScaleY());
  m_localBounds = CCRect(-width / 2.0f, -height / 2.0f, width, height);
}

CCRect KXPObjectAssetUnit::boundsInLayer() {
  CCPoint position = getPosition();
  CCNode* parent = getParent();
  CCNode* objectLayer = layer();
  // Only the position is converted when the unit hangs below another node. The size stays as
  // refreshBounds left it, so the parent's scale and rotation do not change it.
  if (parent != nullptr && objectLayer != nullptr && parent != objectLayer) {
    position = objectLayer->convertToNodeSpace(parent->convertToWorldSpace(position));
  }
  return CCRect(m_localBounds.origin.x + position.x, m_localBounds.origin.y + position.y, m_localBounds.size.width,
                m_localBounds.size.height);
}

// ---- body, waking and moving

void KXPObjectAssetUnit::createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) {
  // A unit with no idle animation gets no body, and so can never be activated either.
  if (field == nullptr || body() != nullptr || m_idlePlayback == nullptr) return;
  const b2World* world = field->physicsWorld();
  const float scaleX = getScaleX();
  const float scaleY = getScaleY();
  // During a step the body waits for its end, and so does this check; a zero or broken scale is the
  // asset object's to judge.
  const bool judged = world != nullptr && !world->IsLocked() && scaleX != 0.0f && scaleY != 0.0f &&
                      std::isfinite(scaleX) && std::isfinite(scaleY) && !(isStillDecoration() && allowBodiless);
  if (judged) {
    const KXModelPolygon* shape = m_model != nullptr ? m_model->collisionShape() : nullptr;
    if (shape == nullptr || shape->isEmpty()) {
      if (firstReportOf(m_model, "unit without collision shape")) {
        debugLog("[KXPObjectAssetUnit] - %s: its obstacle has no collision shape; the unit has no body",
                 describeModel(m_model).c_str());
      }
      return;
    }
    // Tested before the base builds anything, so that a refused shape is reported in terms of the
    // unit.
    if (!shape->isValidAtScale(scaleX, scaleY)) {
      if (firstReportOf(m_model, "unit with refused collision shape")) {
        debugLog(
            "[KXPObjectAssetUnit] - %s: its collision shape of %d points makes no fixture at scale (%f, %f) "
            "(too few points, or points closer than 0.05 m); the unit has no body",
            describeModel(m_model).c_str(), shape->pointCount(), static_cast<double>(scaleX),
            static_cast<double>(scaleY));
      }
      return;
    }
  }
  KXPObjectAsset::createPhysicsBody(field, allowBodiless);
  // The body can still be missing here, because the base refused it or put it off until the step
  // ends. A spawner's fixture becomes a sensor so that the hidden unit blocks nothing.
  if (!isSpawner() || body() == nullptr) return;
  if (b2Fixture* fixture = body()->GetFixtureList()) fixture->SetSensor(true);
}

// Runs once per unit. Without a body it returns before setting the flag, so a later call can still
// succeed once the body exists.
void KXPObjectAssetUnit::activate() {
  if (state() == KXPObjectStateRemoved || isActivated() || body() == nullptr) return;
  setActivated(true);
  if (KXModelSound* sound = m_model->wakeUpSound(); sound != nullptr && wakeupType() != KXPWakeupTypeNone) {
    m_wakeUpSoundId = sound->playEffect(false);
  }
  const std::string movement = m_model->movementType();
  // Spawners stay where they are, as does a unit with any other movement type. The static check
  // skips a body that has already been set moving.
  if ((movement == Unit::kMovementPhysics || movement == Unit::kMovementLinear) && body()->GetType() == b2_staticBody &&
      !isSpawner()) {
    // Only a mark: update starts the movement, so activation leaves the body type unchanged.
    m_startMoving = true;
  }
}

// The wakeup rule is expressed as a distance: the model's own for distance wakeup, a negative one
// that no real distance can come within for collision wakeup, and kFarDistance when there is no
// rule or the unit has been removed.
float KXPObjectAssetUnit::activationDistance() const {
  if (state() == KXPObjectStateRemoved) return kFarDistance;
  switch (wakeupType()) {
    case KXPWakeupTypeDistance:
      return m_model != nullptr ? m_model->wakeupDistance() : 0.0f;
    case KXPWakeupTypeCollision:
      // Left to the touch of a character.
      return -kFarDistance;
    default:
      return kFarDistance;
  }
}

float KXPObjectAssetUnit::sleepDistance() const {
  // Without the distance rule the answer is 0.
  return sleepType() == KXPSleepTypeDistance && m_model != nullptr ? m_model->sleepDistance() : 0.0f;
}

// Linear units are steered at a set velocity without gravity; physics units get one push and are
// then left to Box2D. Both changes are queued, and both look the body up again when they run.
void KXPObjectAssetUnit::startMoving() {
  if (body() == nullptr) return;
  if (hasLinearMovement()) {
    // Units that hurt enemies become dynamic, because in Box2D a kinematic body does not collide
    // with static or other kinematic ones. Other linear units stay kinematic, so nothing they
    // touch can push them.
    const bool bullet = destroyType() == KXPDestroyTypeEnemyCollision || destroyType() == KXPDestroyTypeAllCollision;
    requestPhysicsChange([this, bullet] {
      b2Body* physicsBody = body();
      if (physicsBody == nullptr) return;
      physicsBody->SetType(bullet ? b2_dynamicBody : b2_kinematicBody);
      // Bullet mode makes Box2D sweep the motion against other moving bodies too, so a fast one
      // does not pass through a thin target between two steps.
      if (bullet) physicsBody->SetBullet(true);
      physicsBody->SetFixedRotation(true);
      // The asset object's update drives the velocity.
      physicsBody->SetGravityScale(0.0f);
    });
    return;
  }
  // Drawn now, in their order, whenever the change itself runs.
  const float ry = spread();
  const float rx = spread();
  const float r = spread();
  const CCPoint variance = m_model->linearVelocityVariance();
  // linearVelocity already holds the constructor's draw, so a second one is added here. The spin
  // below starts from the model instead, since the constructor left the stored angular velocity of
  // a nonlinear unit at 0.
  const CCPoint push = linearVelocity() + CCPoint(rx * variance.x, ry * variance.y);
  const float spin = m_model->angularVelocity() + r * m_model->angularVelocityVariance();
  // Metres and radians per second as they stand: a physics unit's velocities are Box2D's.
  requestPhysicsChange([this, push, spin] {
    b2Body* physicsBody = body();
    if (physicsBody == nullptr) return;
    physicsBody->SetType(b2_dynamicBody);
    if (physicsBody->GetType() == b2_staticBody) return;
    // The push is given in the unit's own directions: (1, 0) on a body turned by 90 degrees
    // becomes (0, 1). It is added to the velocity the body already has, while the spin replaces
    // the old one.
    const b2Vec2 turned = b2Mul(b2Rot(physicsBody->GetAngle()), b2Vec2(push.x, push.y));
    const b2Vec2 velocity = physicsBody->GetLinearVelocity() + turned;
    if (velocity.IsValid()) physicsBody->SetLinearVelocity(velocity);
    if (std::isfinite(spin)) physicsBody->SetAngularVelocity(spin);
  });
}

// ---- the frame

void KXPObjectAssetUnit::update(float dt) {
  KXPObjectAsset::update(dt);
  // Already updated once as a child: the state's playback runs at twice its speed.
  if (state() == KXPObjectStateIdle && m_idlePlayback != nullptr) {
    m_idlePlayback->update(dt);
  } else if (state() == KXPObjectStateDying && m_defeatedPlayback != nullptr) {
    m_defeatedPlayback->update(dt);
  }
  if (m_startMoving) {
    // Cleared first, so one activation gives one start even when startMoving finds no body.
    m_startMoving = false;
    startMoving();
  }
  if (state() == KXPObjectStateDying && body() != nullptr) {
    // A dying unit no longer blocks anything while its defeated animation plays. Setting this
    // every frame also covers a fixture swapped in after death.
    if (b2Fixture* fixture = body()->GetFixtureList()) fixture->SetSensor(true);
  }
  // Spawning comes before the countdown, so the frame that spawns already counts towards the next
  // interval. With an interval of 1 and frames of 0.25, the cooldown reads 0.75, 0.5, 0.25 and 0,
  // and the fifth frame spawns again: one copy every four frames.
  if (isSpawnTriggered() && isSpawner() && isActivated()) spawn();
  if (spawnCooldown() > 0.0f) setSpawnCooldown(spawnCooldown() - dt);
  applyQueuedChanges();
  lateUpdate();
}

// ---- logic objects

void KXPObjectAssetUnit::queuePositionX(float value, const std::string& key) {
  // There is one slot per axis and no list: a second call before the next update replaces the
  // first, key included.
  m_queuedX = QueuedChange{value, key};
  m_anyQueued = true;
}

void KXPObjectAssetUnit::queuePositionY(float value, const std::string& key) {
  m_queuedY = QueuedChange{value, key};
  m_anyQueued = true;
}

void KXPObjectAssetUnit::queueRotation(float value, const std::string& key) {
  m_queuedRotation = QueuedChange{value, key};
  m_anyQueued = true;
}

void KXPObjectAssetUnit::applyQueuedChanges() {
  if (!m_anyQueued) return;
  // Reset before the early return below, so keys that ask for nothing do not bring the unit back
  // here every frame.
  m_anyQueued = false;
  if (m_queuedX.key == kQueueNone && m_queuedY.key == kQueueNone && m_queuedRotation.key == kQueueNone) return;
  // All three values start from the node's present transform, so a change to one axis sends the
  // other two along unchanged.
  const CCPoint position = getPosition();
  const float x = changed(position.x, m_queuedX.value, m_queuedX.key);
  const float y = changed(position.y, m_queuedY.value, m_queuedY.key);
  const float rotation = changed(getRotation(), m_queuedRotation.value, m_queuedRotation.key);
  // Emptied before the body moves; an add left in its slot would be applied again with the next
  // queued change.
  m_queuedX = QueuedChange();
  m_queuedY = QueuedChange();
  m_queuedRotation = QueuedChange();
  // The node follows the body at the next update.
  setBodyTransform(toPhysics(CCPoint(x, y)), toBodyAngle(rotation));
}

// ---- spawning

void KXPObjectAssetUnit::setSpawner(bool spawner) {
  KXPObjectAsset::setSpawner(spawner);
  if (!spawner) {
    // Input is needed only for spawning, so a unit that stops being a spawner stops listening as
    // well.
    stopListening();
    if (m_idlePlayback != nullptr) m_idlePlayback->setVisible(true);
    if (m_defeatedPlayback != nullptr) m_defeatedPlayback->setVisible(false);
    return;
  }
  if (m_idlePlayback != nullptr) m_idlePlayback->setVisible(false);
  if (m_defeatedPlayback != nullptr) m_defeatedPlayback->setVisible(false);
  // The action decides what triggers spawning: permanent spawners are triggered from the start,
  // the others wait for a shoot or jump action. An unknown or empty action leaves the unit a
  // hidden spawner that listens to nothing.
  const std::string action = m_model != nullptr ? m_model->spawnAction() : std::string();
  if (action == kPermanentSpawning) {
    setSpawnTriggered(true);
  } else if (action == kShootingSpawning) {
    setResetCooldownOnTrigger(true);
    listenForSpawnAction(KXInputActionShoot);
  } else if (action == kNonResetShootingSpawning) {
    setResetCooldownOnTrigger(false);
    listenForSpawnAction(KXInputActionShoot);
  } else if (action == kJumpingSpawning) {
    listenForSpawnAction(KXInputActionJump);
  }
}

void KXPObjectAssetUnit::listenForSpawnAction(int actionId) {
  // Drops any earlier registration first, so calling setSpawner again does not leave two behind.
  stopListening();
  KXPInputController* controller = KXPInputController::sharedInstance();
  controller->addActionListener(this, actionId);
  m_listeningTo = controller;
}

void KXPObjectAssetUnit::stopListening() {
  if (m_listeningTo == nullptr) return;
  // Never a new controller: this runs in destructors, while a field lets go of its objects.
  KXPInputController* existing = KXPInputController::existingInstance();
  // The stored pointer is only compared, never followed, so it does no harm if that controller is
  // already gone. A newer controller does not match and is left alone, as this unit never
  // registered with it.
  if (existing != nullptr && existing == m_listeningTo) existing->removeActionListener(this);
  m_listeningTo = nullptr;
}

void KXPObjectAssetUnit::setKind(unsigned int newKind) {
  KXPObjectAsset::setKind(newKind);
  // Units nested in the idle animation matter only for a spawned copy. They are switched from
  // hidden spawners to visible units, so a copy does not start spawning on its own.
  if ((newKind & KXPObjectKindSpawnedCopy) == 0 || m_idlePlayback == nullptr) return;
  for (CCObject* child : *m_idlePlayback->getChildren()) {
    if (auto* inner = dynamic_cast<KXPObjectAssetUnit*>(child)) inner->setSpawner(false);
  }
}

void KXPObjectAssetUnit::spawn() {
  // The trigger may stay on for many frames; the cooldown alone sets the pace.
  if (spawnCooldown() > 0.0f) return;
  auto* field = dynamic_cast<KXPScreenScene*>(KXPScreen::runningScreen());
  // A locked world means a physics step is running, when no body can be made. Returning before the
  // cooldown is set lets the next frame try again.
  if (field == nullptr || field->world() == nullptr || field->world()->IsLocked() || m_model == nullptr) return;
  float interval = m_model->spawnInterval();
  // Written as a negated comparison so that NaN is caught too; NaN is not above 0, but it is not
  // at or below 0 either.
  if (!(interval > 0.0f)) {
    if (firstReportOf(m_model, "spawn interval not above 0")) {
      debugLog("[KXPObjectAssetUnit] - %s: spawn interval %f is not above 0; it spawns at most once a frame",
               describeModel(m_model).c_str(), static_cast<double>(interval));
    }
    interval = 0.0f;
  }
  // Set before the copy is made, so a failed creation also waits out the interval instead of
  // trying again every frame.
  setSpawnCooldown(interval);
  KXPObjectAsset* copy = KXPObjectAsset::create(m_model);
  if (copy == nullptr) return;
  // The bit is added to the kind the copy already has. It must be in place before the copy is
  // shown or hidden, because setVisible uses it to end copies that leave the screen.
  copy->setKind(copy->kind() | KXPObjectKindSpawnedCopy);
  copy->setSpawner(false);
  copy->setZOrder(isAttachedToParent() ? getZOrder() : m_model->zDepth());
  field->addSpawnedObject(copy, this);
  // Comes last because activate does nothing without a body, and the copy is given to the field
  // only in the line before.
  copy->activate();
}
