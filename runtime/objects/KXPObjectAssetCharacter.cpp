/*
 * Runs a character: its animation nodes, its dynamic Box2D body, its built-in gun and its death.
 * The constructor applies the gameplay settings and builds the nodes; the body, the optional mouse
 * joint and the bullet spawner come in createPhysicsBody, which is put off while the world is
 * stepping. setState is the hub: it guards the dying and removed states, starts and stops the
 * shoot loop, and calls die, which leads back into it for the removal. setVisible picks one node
 * to show from the state and the flags. The constructor accepts a null model, hence the tests of
 * m_model.
 */
#include "runtime/objects/KXPObjectAssetCharacter.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAsset.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPPhysicsHost.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPAnimationObject.h"

using namespace cc;

namespace {

// Box2D lets two fixtures meet when each one's mask holds the other's category. With mask 0x0001 a
// character meets default fixtures whose own mask holds 0x0002. Two characters are kept apart
// twice: by the shared negative group, which is looked at first, and by the mask (0x0001 & 0x0002
// = 0).
constexpr unsigned short kCharacterCategory = 0x0002;
constexpr unsigned short kDefaultCategory = 0x0001;
constexpr short kCharacterGroup = -1;  // characters never collide with each other
// 60 points per 1/32 s is 60 x 32 = 1920 points per second.
constexpr float kBulletSpeed = 60.0f;  // points per 1/32 s
constexpr float kBulletRate = 0.25f;   // seconds between shots

std::string describeModel(const KXModelObjectAssetCharacter* model) {
  return model != nullptr ? kx_document::describe(*model) : std::string("a character without model");
}

// Retains an object for a scope: a state change can make the controller or the parent let it go.
class Hold {
 public:
  // The object must not be null: it is dereferenced here and again in the destructor.
  explicit Hold(CCObject* object) : m_object(object) { m_object->retain(); }
  ~Hold() { m_object->release(); }
  // A copy would release a reference it had not taken.
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  CCObject* m_object;
};

// makeNode builds a node even for a null animation, so a node that exists may still be empty. An
// empty node counts as missing, and the caller falls back to another one.
bool hasContent(const KXPAnimationObject* node) { return node != nullptr && node->getChildrenCount() != 0; }

}  // namespace

KXPObjectAssetCharacter* KXPObjectAssetCharacter::create(KXModelObjectAssetCharacter* model) {
  if (model == nullptr) return nullptr;
  auto* character = new KXPObjectAssetCharacter(model);
  character->autorelease();
  return character;
}

KXPObjectAssetCharacter::KXPObjectAssetCharacter(KXModelObjectAssetCharacter* model)
    : KXPObjectAsset(model), m_model(model) {
  // Set whatever the model says: collision type 1 makes the base create a solid fixture rather
  // than a sensor, and the destroy type makes the character hurt enemies it touches.
  setCollisionType(KXPCollisionTypeCharacter);
  setDestroyType(KXPDestroyTypeEnemyCollision);
  setKind(KXPObjectKindCharacter);

  KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  const KXModelAsset* asset = model != nullptr ? model->asset() : nullptr;
  // Must come before upForceFromGround, bounceForce and the two reports, which read the same
  // shared settings object.
  settings->applyCharacterSettings(
      asset != nullptr ? dynamic_cast<const KXModelComponentCharacterGameplaySettings*>(
                             asset->componentOfClass(KXModelComponentCharacterGameplaySettings::kClassName))
                       : nullptr);

  if (model != nullptr) {
    m_defaultNode = makeNode(model->defaultAnimation(), true);
    m_shootingNode = makeNode(model->shootingAnimation(), false);
    KXModelAnimation* jump = model->jumpAnimation();
    if (jump != nullptr && jump->childCount() > 0) {
      m_jumpNode = makeNode(jump, false);
      // With an up force that does not come from the ground, the end of the animation puts the
      // default node back. Otherwise no callback is set here and the jump node stays until
      // something else changes it.
      if (!settings->upForceFromGround()) {
        m_jumpNode->setCompletionCallback(callfunc_selector(KXPObjectAssetCharacter::jumpAnimationDidEnd), this);
      }
    }
    m_moveNode = makeNode(model->moveAnimation(), false);
    reportAnimations();
    reportJumpValues();
  }
  setLinearMovement(false);
  m_invincible = false;
  m_lastBounceForce = settings->bounceForce();
}

KXPObjectAssetCharacter::~KXPObjectAssetCharacter() {
  // The ground body lives in the world only while the character's own body does: a field that lets
  // its world go first takes both.
  if (body() != nullptr) destroyGroundBody();
  // Gives back the reference from new in makeNode; the parent's child list holds one of its own.
  for (KXPAnimationObject* node : {m_defaultNode, m_shootingNode, m_jumpNode, m_moveNode, m_defeatedNode}) {
    if (node != nullptr) node->release();
  }
  if (m_bulletSpawner != nullptr) m_bulletSpawner->release();
  // Ids are never reused, so a playback that ended meanwhile is harmless to stop.
  if (m_shootSoundId >= 0) AudioEngine::stop(m_shootSoundId);
  if (m_jumpSoundId >= 0) AudioEngine::stop(m_jumpSoundId);
}

// Needs a model. The reference from new stays with the member that stores the result, so the node
// outlives its removal from the parent. Opacity is read once, at time 0 of track 0.
KXPAnimationObject* KXPObjectAssetCharacter::makeNode(KXModelAnimation* animation, bool shown) {
  auto* node = new KXPAnimationObject(animation, nullptr, true);
  node->setFadeFactor(m_model->opacity(0.0f, 0));
  addChild(node, m_model->zDepth());
  node->setVisible(shown);
  return node;
}

// Only logs; it changes no state. With no animation at all one message is enough, so it returns
// before the checks of the single ones.
void KXPObjectAssetCharacter::reportAnimations() const {
  const KXModelAnimation* animations[] = {m_model->defaultAnimation(), m_model->shootingAnimation(),
                                          m_model->jumpAnimation(), m_model->moveAnimation(),
                                          m_model->defeatedAnimation()};
  bool any = false;
  for (const KXModelAnimation* animation : animations) any = any || animation != nullptr;
  if (!any) {
    debugLog("[KXPObjectAssetCharacter] - %s: its asset has no animations; the character shows nothing",
             describeModel(m_model).c_str());
    return;
  }
  const KXModelAnimation* idle = m_model->defaultAnimation();
  if (idle == nullptr) {
    debugLog("[KXPObjectAssetCharacter] - %s: no default animation; the character shows nothing at rest",
             describeModel(m_model).c_str());
  } else if (idle->childCount() == 0) {
    debugLog(
        "[KXPObjectAssetCharacter] - %s: default animation %s holds no objects; the character shows nothing "
        "at rest",
        describeModel(m_model).c_str(), kx_document::describe(*idle).c_str());
  }
  const KXModelAnimation* jump = m_model->jumpAnimation();
  if (jump == nullptr) {
    debugLog("[KXPObjectAssetCharacter] - %s: no jump animation; the default animation shows while jumping",
             describeModel(m_model).c_str());
  } else if (jump->childCount() == 0) {
    debugLog(
        "[KXPObjectAssetCharacter] - %s: jump animation %s holds no objects; the default animation shows "
        "while jumping",
        describeModel(m_model).c_str(), kx_document::describe(*jump).c_str());
  }
}

void KXPObjectAssetCharacter::reportJumpValues() const {
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  const CCPoint force = settings->upForce();
  const std::string name = describeModel(m_model);
  // The finite test comes first because the length and sign tests below mean nothing for NaN. The
  // branches exclude each other, so one message at most is logged about the force.
  if (!std::isfinite(force.x) || !std::isfinite(force.y)) {
    debugLog("[KXPObjectAssetCharacter] - %s: jump force (%f, %f) is not a number; the character cannot jump",
             name.c_str(), static_cast<double>(force.x), static_cast<double>(force.y));
  } else if (force.getLength() == 0.0f) {
    debugLog("[KXPObjectAssetCharacter] - %s: jump force (0, 0) has no length; the character cannot jump",
             name.c_str());
  } else if (force.y < 0.0f) {
    debugLog("[KXPObjectAssetCharacter] - %s: jump force (%f, %f) points down; a jump pushes the character down",
             name.c_str(), static_cast<double>(force.x), static_cast<double>(force.y));
  }
  const float timeout = settings->upForceDuration();
  // Written as a negated comparison so that NaN is reported too, along with zero and negative
  // values; timeout <= 0 would let NaN pass.
  if (!(timeout > 0.0f)) {
    debugLog("[KXPObjectAssetCharacter] - %s: jump timeout %f is not positive; the up force lasts one step",
             name.c_str(), static_cast<double>(timeout));
  }
  const float counter = settings->upForceCounter();
  if (counter < 0.0f) {
    debugLog("[KXPObjectAssetCharacter] - %s: jump counter %f is negative; jumps are not limited", name.c_str(),
             static_cast<double>(counter));
  }
}

const KXModelAsset* KXPObjectAssetCharacter::characterAsset() const {
  return m_model != nullptr ? m_model->asset() : nullptr;
}

void KXPObjectAssetCharacter::setFlag(unsigned int flag, bool on) {
  if (on) {
    m_flags |= flag;
  } else {
    m_flags &= ~flag;
  }
}

// ---- body

void KXPObjectAssetCharacter::createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) {
  // These tests run again when a postponed call comes in after the step, so two requests made
  // during one step still give one body.
  if (field == nullptr || body() != nullptr) return;
  b2World* world = field->physicsWorld();
  if (world == nullptr) return;
  if (world->IsLocked()) {
    // The joint and the spawner's body cannot be made during a step either.
    field->requestPhysicsChange(this, [this, field, allowBodiless] { createPhysicsBody(field, allowBodiless); });
    return;
  }
  // The base may give no body, for instance for a zero scale or a missing shape. The character
  // then gets no joint and no gun either.
  KXPObjectAsset::createPhysicsBody(field, allowBodiless);
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) return;
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  // The base makes a static body, which has no mass. The change to dynamic must come before
  // createMouseJoint, because the joint's stiffness is worked out from the mass.
  physicsBody->SetType(b2_dynamicBody);
  if (b2Fixture* fixture = physicsBody->GetFixtureList()) {
    b2Filter filter;
    filter.categoryBits = kCharacterCategory;
    filter.maskBits = kDefaultCategory;
    filter.groupIndex = kCharacterGroup;
    fixture->SetFilterData(filter);
    fixture->SetSensor(false);
  }
  physicsBody->SetFixedRotation(settings->fixedRotation());
  // The joint starts with its target at the character's own place, so it does not pull at first.
  m_targetPosition = getPosition();
  if (settings->fixedPosition()) createMouseJoint(world);
  createBulletSpawner(field);
}

// Ties the body to a target point by a spring. Box2D wants two bodies for a joint, so an empty
// static body serves as the other end.
void KXPObjectAssetCharacter::createMouseJoint(b2World* world) {
  b2BodyDef ground;
  m_groundBody = world->CreateBody(&ground);
  b2MouseJointDef definition;
  definition.bodyA = m_groundBody;
  definition.bodyB = body();
  definition.target = toPhysics(m_targetPosition);
  definition.maxForce = kJointMaxForce;
  // Turns frequency and damping ratio into stiffness and damping for the masses at hand. The
  // ground body is static and counts as massless, so the character's mass alone decides; a later
  // change of mass would not update the values.
  b2LinearStiffness(definition.stiffness, definition.damping, kJointFrequency, kJointDampingRatio, m_groundBody,
                    body());
  definition.collideConnected = false;
  m_mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&definition));
}

void KXPObjectAssetCharacter::destroyGroundBody() {
  if (m_groundBody == nullptr) return;
  b2Body* ground = m_groundBody;
  // Cleared before the destruction, since destroying the body also destroys the mouse joint and
  // can report back into jointDestroyed.
  m_groundBody = nullptr;
  b2World* world = ground->GetWorld();
  if (!world->IsLocked()) {
    world->DestroyBody(ground);
  } else if (KXPPhysicsHost* host = physicsHost()) {
    // Called from the destructor, so the change names no owner and captures only the world and the
    // body, not this object, which is gone by the end of the step.
    host->requestPhysicsChange(nullptr, [world, ground] { world->DestroyBody(ground); });
  }
}

void KXPObjectAssetCharacter::jointDestroyed(b2Joint* joint) {
  if (joint != m_mouseJoint) return;
  m_mouseJoint = nullptr;
  // Taken with the character's body (the field letting its world go): the world keeps the ground body
  // until it goes too.
  m_groundBody = nullptr;
}

// Builds a spawner out of models made on the spot: an obstacle asset that looks like the bullet
// animation, and a unit that places and fires it. Without a bullet animation that holds objects,
// m_bulletSpawner stays null and the character has no gun.
void KXPObjectAssetCharacter::createBulletSpawner(KXPPhysicsHost* field) {
  KXModelAnimation* bullet = m_model->bulletAnimation();
  if (bullet == nullptr || bullet->childCount() == 0) return;
  KXModelController* controller = KXModelController::sharedInstance();
  // Registered, like every model made while the game runs: the bullets point at them.
  auto* obstacle = dynamic_cast<KXModelAssetObstacle*>(controller->createModel(KXModelAssetObstacle::kClassName));
  auto* unit = dynamic_cast<KXModelObjectAssetUnit*>(controller->createModel(KXModelObjectAssetUnit::kClassName));
  if (obstacle == nullptr || unit == nullptr) return;
  obstacle->nameAttribute()->setValue(bullet->name());
  KXModelObject* first = bullet->childAt(0);
  obstacle->setIdleSpriteContainer(first != nullptr ? first->displaySprites() : nullptr);
  obstacle->setIdleAnimation(bullet);
  const KXModelAsset* asset = m_model->asset();
  if (const auto* damage = asset != nullptr ? dynamic_cast<const KXModelComponentDamage*>(
                                                  asset->componentOfClass(KXModelComponentDamage::kClassName))
                                            : nullptr) {
    // The bullets deal the character's own damage through this copy. Without a damage component an
    // asset that is not a character deals 1.
    if (auto* copy =
            dynamic_cast<KXModelComponentDamage*>(controller->createModel(KXModelComponentDamage::kClassName))) {
      copy->setDamage(damage->damage());
      copy->setDamageDelay(damage->damageDelay());
      obstacle->addComponent(copy);
    }
  }
  const int z = getZOrder();
  unit->setPosition(CCPointZero);
  unit->setAsset(obstacle);
  unit->setZDepth(z - 1);
  unit->setLinearVelocity(CCPoint(kBulletSpeed, 0.0f));
  unit->setCollisionType(KXModelObjectAssetUnit::kNoCollision);
  unit->setDestroyType(KXModelObjectAssetUnit::kDestroyEnemyCollision);
  unit->setSpawning(true);
  unit->setSpawnAction("kShootingSpawning");
  unit->setSpawnRate(kBulletRate);

  KXPObjectAsset* spawner = KXPObjectAsset::create(unit);
  if (spawner == nullptr) return;
  // This reference belongs to m_bulletSpawner and is released in the destructor. It also keeps the
  // spawner alive below, between leaving the layer and becoming a child of the character.
  spawner->retain();
  m_bulletSpawner = spawner;
  spawner->setSpawner(true);
  CCNode* objectLayer = layer();
  if (objectLayer != nullptr) objectLayer->addChild(spawner, z - 1);
  spawner->setLayer(objectLayer);
  spawner->createPhysicsBody(field, true);
  spawner->setKind(KXPObjectKindCharacter);
  // Its body follows the character rather than staying where it was made, at the layer's origin.
  spawner->setAttachedToParent(true);
  // The spawner was in the layer while its body was made; a node can have one parent, so it leaves
  // before addChild. No cleanup, because it goes on living under the character.
  if (spawner->getParent() != nullptr) spawner->removeFromParentAndCleanup(false);
  addChild(spawner, z - 1);
}

// ---- states

void KXPObjectAssetCharacter::setShooting(bool shooting) {
  setFlag(KXPCharacterFlagShooting, shooting);
  setState(shooting ? KXPObjectStateShooting : KXPObjectStateIdle);
}

// The order of states is one-way at the end: dying leads only to removed, and removed leads
// nowhere. An invincible character ignores dying but can still be removed directly.
void KXPObjectAssetCharacter::setState(int newState) {
  const int current = state();
  if (newState == KXPObjectStateDying && m_invincible) return;
  if (current == KXPObjectStateDying && newState != KXPObjectStateRemoved) return;
  if (current == KXPObjectStateRemoved) return;
  if (newState == KXPObjectStateDying) {
    // Dying builds the defeated animation (and its bodies): never inside a step.
    const KXPPhysicsHost* host = physicsHost();
    const b2World* world = host != nullptr ? host->physicsWorld() : nullptr;
    if (world != nullptr && world->IsLocked()) {
      // The mark outlasts the step; an update turns it into the dying state once the world is
      // free.
      markForDeath();
      return;
    }
  }
  Hold self(this);
  KXPObjectAsset::setState(newState);
  switch (newState) {
    case KXPObjectStateIdle:
      stopShootLoop();
      break;
    case KXPObjectStateShooting:
      if (m_shootingNode != nullptr) m_shootingNode->restart();
      if (KXModelSound* sound = m_model != nullptr ? m_model->shootSound() : nullptr) {
        // A second shooting state without an idle one between keeps one loop, not two.
        stopShootLoop();
        m_shootSoundId = sound->playEffect(true);
      }
      break;
    case KXPObjectStateJumping:
      if (m_jumpNode != nullptr) m_jumpNode->restart();
      break;
    case KXPObjectStateDying:
      die();
      break;
    case KXPObjectStateRemoved: {
      if (KXPInputController* controller = KXPInputController::existingInstance()) controller->removeCharacter(this);
      // Works on a copy of the child list, since a removed child may leave its parent and change
      // the list during the loop. The children are retained before the first state change, because
      // removing one may let another go.
      std::vector<KXPObject*> children;
      for (CCObject* child : *getChildren()) {
        if (auto* object = dynamic_cast<KXPObject*>(child)) children.push_back(object);
      }
      for (KXPObject* object : children) object->retain();
      for (KXPObject* object : children) object->setState(KXPObjectStateRemoved);
      for (KXPObject* object : children) object->release();
      break;
    }
    default:
      break;
  }
}

// Runs inside setState after the base has entered the dying state, and outside a step, so building
// the defeated node here is allowed.
void KXPObjectAssetCharacter::die() {
  if (KXPInputController* controller = KXPInputController::existingInstance()) {
    // Releasing the shoot action for everybody would stop the guns of the characters still alive.
    bool othersAlive = false;
    for (KXPControlledCharacter* character : controller->characters()) {
      const int other = character->characterObject()->state();
      if (character != this && other != KXPObjectStateDying && other != KXPObjectStateRemoved) othersAlive = true;
    }
    if (othersAlive) {
      setFlag(KXPCharacterFlagShooting, false);
      if (m_bulletSpawner != nullptr) m_bulletSpawner->setSpawnTriggered(false);
    } else {
      controller->actionReleased(KXInputActionShoot, nullptr);
    }
  }
  setMoveInput(0.0f, 0.0f);
  if (KXModelAnimation* defeated = m_model != nullptr ? m_model->defeatedAnimation() : nullptr) {
    // Built at the first need, not in the constructor like the other nodes.
    if (m_defeatedNode == nullptr) m_defeatedNode = makeNode(defeated, false);
    m_defeatedNode->restart();
    setVisible(true);
  }
  // With nothing to play the removal happens right here, nested in the setState call that led to
  // die. The lines below still run afterwards; the Hold in that outer call keeps this object alive
  // for them.
  if (!hasContent(m_defeatedNode)) deathAnimationDidEnd();
  if (m_model == nullptr) return;
  if (KXPScreenScene* field = KXPScreenNavigator::sharedInstance()->currentScreenScene()) {
    field->flash(m_model->cameraFlash());
    field->shake(m_model->cameraShake());
  }
  if (m_model->fallAttribute() > 0.0f) m_falling = true;
  if (KXModelSound* sound = m_model->defeatedSound()) m_defeatedSoundId = sound->playEffect(false);
  // The usual way to end the loop, entering idle, is refused while dying, so it is ended here.
  stopShootLoop();
}

void KXPObjectAssetCharacter::stopShootLoop() {
  // Turning the loop off lets the current pass play to its end instead of cutting it. With the id
  // forgotten, the destructor no longer stops that last pass.
  if (m_shootSoundId < 0) return;
  // This character's own playback: the sound model's last one may be another character's.
  AudioEngine::setLoop(m_shootSoundId, false);
  m_shootSoundId = -1;
}

void KXPObjectAssetCharacter::deathAnimationDidEnd() {
  debugLog("deathAnimationDidEnd --- ");
  setState(KXPObjectStateRemoved);
}

// Swaps the picture only; the state is left as it is.
void KXPObjectAssetCharacter::jumpAnimationDidEnd() {
  if (m_jumpNode != nullptr) m_jumpNode->setVisible(false);
  if (m_defaultNode != nullptr) m_defaultNode->setVisible(true);
}

// Shows one node at most and hides the rest. While the base shows a layer node, or when visible is
// false, shown stays null and the character's own nodes are all hidden.
void KXPObjectAssetCharacter::setVisible(bool visible) {
  KXPObjectAsset::setVisible(visible);
  KXPAnimationObject* nodes[] = {m_defaultNode, m_shootingNode, m_jumpNode, m_moveNode, m_defeatedNode};
  KXPAnimationObject* shown = nullptr;
  if (visible && currentLayerNode() == nullptr) {
    switch (state()) {
      case KXPObjectStateIdle:
        // Moving wins over shooting. With both flags set and an empty move animation, the shooting
        // node is shown; if that is empty too, the default node.
        if (hasFlag(KXPCharacterFlagMoving) && hasContent(m_moveNode)) {
          shown = m_moveNode;
        } else if (hasFlag(KXPCharacterFlagShooting) && hasContent(m_shootingNode)) {
          shown = m_shootingNode;
        } else {
          shown = m_defaultNode;
        }
        break;
      case KXPObjectStateMoving:
        shown = hasContent(m_moveNode) ? m_moveNode : m_defaultNode;
        break;
      case KXPObjectStateShooting:
        // A character that was showing its move node keeps it while shooting. This reads the
        // visibility left by earlier calls, so it has to happen before the loop below changes it.
        if (m_moveNode != nullptr && m_moveNode->isVisible()) {
          shown = m_moveNode;
        } else {
          shown = hasContent(m_shootingNode) ? m_shootingNode : m_defaultNode;
        }
        break;
      case KXPObjectStateJumping:
        shown = hasContent(m_jumpNode) ? m_jumpNode : m_defaultNode;
        break;
      case KXPObjectStateDying:
        shown = hasContent(m_defeatedNode) ? m_defeatedNode : m_defaultNode;
        break;
      default:
        // In the states not listed, such as removed, a call with visible true leaves the nodes as
        // they are.
        return;
    }
  }
  for (KXPAnimationObject* node : nodes) {
    if (node != nullptr && node->isVisible() != (node == shown)) node->setVisible(node == shown);
  }
}

// ---- contacts

void KXPObjectAssetCharacter::beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) {
  KXPObjectAsset::beginContact(other, contact, fromPhysics);
  // The state is read after the base call because the callbacks run there may have killed this
  // character.
  if (other == nullptr || state() == KXPObjectStateDying || state() == KXPObjectStateRemoved) return;
  if (destroyType() != KXPDestroyTypeNone || other->destroyType() != KXPDestroyTypeNone) {
    // Handles one direction, this character hurting the other. It is allowed inside the step
    // because the rule changes no physics structure.
    applyCollisionDamage(this, other);
  }
}

void KXPObjectAssetCharacter::preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) {
  KXPObjectAsset::preSolve(other, contact, oldManifold);
  if (contact == nullptr) return;
  // Box2D enables a contact again at each step, so this has to be repeated in every preSolve. The
  // character passes through spawners.
  if (other != nullptr && other->isSpawner()) contact->SetEnabled(false);
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const float platformFriction = KXPGameplaySettings::sharedInstance()->platformFriction();
  // Friction fades as the surface gets steeper, so walls do not hold the character. A floor with
  // normal (0, 1) gives the full platform friction, a 45 degree slope (x about 0.71) about 0.29 of
  // it, a wall with normal (1, 0) none. The value would stay on the contact, so it is set anew as
  // the normal changes.
  contact->SetFriction(platformFriction * (1.0f - std::fabs(manifold.normal.x)));
}

// ---- other overrides

b2AABB KXPObjectAssetCharacter::physicsBounds() const {
  b2AABB bounds = KXPObject::physicsBounds();
  const b2Body* physicsBody = body();
  if (physicsBody == nullptr || !physicsBody->IsEnabled()) return bounds;
  if (isFixedPosition() && m_mouseJoint != nullptr) {
    // Moves the bounds to where the joint is pulling the body, ahead of the body itself. With the
    // centre of mass at (10, 5) and the target at (12, 5), both corners shift by (2, 0).
    const b2Vec2 offset = m_mouseJoint->GetTarget() - physicsBody->GetWorldCenter();
    bounds.lowerBound += offset;
    bounds.upperBound += offset;
  }
  return bounds;
}

bool KXPObjectAssetCharacter::blocksLight() const {
  if (state() == KXPObjectStateDying || state() == KXPObjectStateRemoved) return false;
  return m_model != nullptr && m_model->castShadow();
}

void KXPObjectAssetCharacter::setAvailable(bool available) {
  KXPObjectAsset::setAvailable(available);
  if (!isFixedPosition() || m_mouseJoint == nullptr) return;
  // Without force the joint leaves the body free to be moved by others. On return the target
  // position is taken from the present place, so the old one is not kept.
  if (available) {
    m_targetPosition = getPosition();
    m_mouseJoint->SetMaxForce(kJointMaxForce);
  } else {
    m_mouseJoint->SetMaxForce(0.0f);
  }
}

// Moves the character and the bodies joined directly to it by the same offset, so the joints are
// not stretched by the jump. Bodies further along a chain of joints are not followed.
void KXPObjectAssetCharacter::teleport(const CCPoint& position) {
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) {
    setPosition(position);
    return;
  }
  const b2Vec2 target = toPhysics(position);
  // Taken before setBodyTransform, which outside a step moves the body at once and would leave an
  // offset of zero. From (10, 5) to (15, 5) it is (5, 0), so a joined body at (10, 6) goes to (15,
  // 6) and keeps its angle.
  const b2Vec2 offset = target - physicsBody->GetPosition();
  setBodyTransform(target, physicsBody->GetAngle());
  const b2World* world = physicsBody->GetWorld();
  // Two bodies can share several joints; the list holds each body once, or it would be shifted
  // once per joint.
  std::vector<b2Body*> joined;
  for (b2JointEdge* edge = physicsBody->GetJointList(); edge != nullptr; edge = edge->next) {
    for (b2Body* end : {edge->joint->GetBodyA(), edge->joint->GetBodyB()}) {
      if (end == physicsBody) continue;
      bool seen = false;
      for (const b2Body* known : joined) seen = seen || known == end;
      if (!seen) joined.push_back(end);
    }
  }
  for (b2Body* end : joined) {
    const b2Vec2 moved = end->GetPosition() + offset;
    const float angle = end->GetAngle();
    if (KXPObjectAsset* owner = bodyOwner(end)) {
      owner->setBodyTransform(moved, angle);
    } else if (end == m_groundBody) {
      // The change may run after the step, when the ground body may already be gone, so the member
      // is tested again at that moment.
      requestPhysicsChange([this, moved, angle] {
        if (m_groundBody != nullptr) m_groundBody->SetTransform(moved, angle);
      });
    } else if (!world->IsLocked()) {
      // A body of nobody may be gone by the end of a step: it only moves now.
      end->SetTransform(moved, angle);
    }
  }
}
