// KXPObjectAssetCharacter, its movement: the input operations, the ground probe, landing and the
// frame update that turns the gameplay values in force into body velocities.

#include <algorithm>
#include <cmath>

#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelSound.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"

using namespace cc;

namespace {

constexpr float kImageTurnThreshold = 0.1f;  // of the move input
// Applied in movePhysics alone; fixed-position mode scales the move input by the move speed
// without it.
constexpr float kMoveInputBoost = 1.25f;
constexpr float kLeanLimit = 5.0f;  // radians per second
constexpr float kTiltSpeedLimit = 20.0f;
constexpr float kTiltAngle = 1.5707963267948966f * 0.6f;  // radians at the speed limit
// Share of the last tilt carried into the next update. It is applied per update, not per second,
// so how quickly the tilt settles depends on the frame rate.
constexpr float kTiltKeep = 0.4f;
constexpr float kTiltFollow = 20.0f;  // per second
constexpr float kFramesPerSecond = 60.0f;

// Finds the closest fixture under the character that it can stand on or that reacts to it: sensors,
// fixtures of nobody, the character itself and objects that kill on touch are passed through.
class GroundRay : public b2RayCastCallback {
 public:
  explicit GroundRay(const KXPObjectAsset* character) : m_character(character) {}
  // Box2D takes -1 as "ignore this fixture and go on", and a returned fraction as "cut the ray
  // here". Fixtures are reported in no fixed order, but after a cut a later report can only be
  // nearer, so the last owner stored in found is the closest one.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    (void)point, (void)normal;
    if (fixture->IsSensor()) return -1.0f;
    KXPObjectAsset* owner = fixtureOwner(fixture);
    if (owner == nullptr || owner == m_character) return -1.0f;
    if (owner->destroyType() == KXPDestroyTypeCollision || owner->destroyType() == KXPDestroyTypeAllCollision) {
      return -1.0f;
    }
    found = owner;
    return fraction;
  }
  KXPObjectAsset* found = nullptr;

 private:
  const KXPObjectAsset* m_character;
};

// Retains an object for a scope: what it does to a touch may let it go.
class Hold {
 public:
  // The object must not be null: it is dereferenced here and again in the destructor. Copying is
  // deleted because a copy would release a second time against a single retain.
  explicit Hold(cc::CCObject* object) : m_object(object) { m_object->retain(); }
  ~Hold() { m_object->release(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  cc::CCObject* m_object;
};

// Converts the type only, with no change of unit. It suits settings that are already velocities in
// metres per second; positions in points go through toPhysics instead.
b2Vec2 toVec(const CCPoint& point) { return b2Vec2(point.x, point.y); }

}  // namespace

// ---- input operations

bool KXPObjectAssetCharacter::isFixedPosition() const { return KXPGameplaySettings::sharedInstance()->fixedPosition(); }

// Only arms the jump: the flag and timer set here are turned into velocity by
// applyUpForceAndBounce in the next update. A refused jump returns before the count, sound and
// state change.
void KXPObjectAssetCharacter::jump() {
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  // A first jump needs the ground.
  if (settings->upForceFromGround() && !isGrounded() && m_jumpCount == 0) return;
  // Zero or less means no limit. With 2, jumps pass at counts 0 and 1, and a third is refused
  // until setGrounded resets the count on landing. The ground is asked for only at count 0, so the
  // second jump may start in the air.
  const float maximum = settings->upForceCounter();
  if (maximum > 0.0f && static_cast<float>(m_jumpCount) >= maximum) return;
  const CCPoint force = settings->upForce();
  if (!(force.getLength() > 0.0f)) return;
  ++m_jumpCount;
  setFlag(KXPCharacterFlagUpForce, true);
  // A jump made while the last one is still rising gets the full duration again.
  m_upForceTimer = 0.0f;
  if (KXModelSound* sound = m_model != nullptr ? m_model->jumpSound() : nullptr)
    m_jumpSoundId = sound->playEffect(false);
  if (isAvailable()) setState(KXPObjectStateJumping);
  const CCPoint bounce = settings->bounceForce();
  if (bounce.x != 0.0f && bounce.y != 0.0f) setFlag(KXPCharacterFlagGrounded, false);
}

// Ends the push early, which makes a short press a lower jump. The velocity already gained stays
// with the body, and the state is left alone.
void KXPObjectAssetCharacter::endJump() { setFlag(KXPCharacterFlagUpForce, false); }

void KXPObjectAssetCharacter::startLeanLeft() { setFlag(KXPCharacterFlagLeanLeft, true); }
void KXPObjectAssetCharacter::stopLeanLeft() { setFlag(KXPCharacterFlagLeanLeft, false); }
void KXPObjectAssetCharacter::startLeanRight() { setFlag(KXPCharacterFlagLeanRight, true); }
void KXPObjectAssetCharacter::stopLeanRight() { setFlag(KXPCharacterFlagLeanRight, false); }

void KXPObjectAssetCharacter::setMoveInput(float x, float y) {
  m_moveInput = CCPoint(x, y);
  if (m_moveInput.getLength() > 0.0f) {
    setFlag(KXPCharacterFlagMoving, true);
    setState(KXPObjectStateMoving);
    if (KXPGameplaySettings::sharedInstance()->autoImageDirection()) {
      const float scaleX = getScaleX();
      // Flips the sign and keeps the size: x of 0.5 turns a scale of -2 into 2. Between -0.1 and
      // 0.1 the character keeps facing as it did, so a stick near its centre doesn't make it
      // flicker.
      if ((x > kImageTurnThreshold && scaleX < 0.0f) || (x < -kImageTurnThreshold && scaleX > 0.0f)) setScaleX(-scaleX);
    }
  } else {
    setFlag(KXPCharacterFlagMoving, false);
    setState(KXPObjectStateIdle);
  }
}

void KXPObjectAssetCharacter::setMoveInputX(float x) { m_moveInput.x = x; }
void KXPObjectAssetCharacter::setMoveInputY(float y) { m_moveInput.y = y; }

void KXPObjectAssetCharacter::addMoveInput(float x, float y) {
  const CCPoint speed = KXPGameplaySettings::sharedInstance()->moveSpeed();
  if (!isFixedPosition()) {
    // Going through setMoveInput makes the flag, state and facing follow the summed input, not
    // this call's share of it.
    setMoveInput(m_moveInput.x + speed.x * x, m_moveInput.y + speed.y * y);
    return;
  }
  // The target is in points, so here the move speed acts as points per call. The moving flag below
  // follows this call's input alone.
  m_targetPosition = m_targetPosition + CCPoint(speed.x * x, speed.y * y);
  const bool moving = x != 0.0f || y != 0.0f;
  setFlag(KXPCharacterFlagMoving, moving);
  setState(moving ? KXPObjectStateMoving : KXPObjectStateIdle);
}

void KXPObjectAssetCharacter::setVelocity(float x, float y) {
  if (isFixedPosition()) {
    addMoveInput(x, y);
    return;
  }
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) return;
  const b2Vec2 velocity(x, y);
  // A velocity with a NaN or infinite component is dropped, and the body keeps the one it has.
  if (!velocity.IsValid()) return;
  if (velocity.LengthSquared() > 0.0f) physicsBody->SetAwake(true);
  physicsBody->SetLinearVelocity(velocity);
}

void KXPObjectAssetCharacter::setGrounded(bool grounded) {
  if (!grounded) {
    setFlag(KXPCharacterFlagGrounded, false);
    return;
  }
  // probeGround calls this every frame the character stands, so this return is what makes the
  // sound, the bounce and the count reset happen once per landing.
  if (isGrounded()) return;
  m_jumpCount = 0;
  if (state() != KXPObjectStateDying) {
    if (KXModelSound* sound = m_model != nullptr ? m_model->groundCollisionSound() : nullptr) sound->playEffect(false);
    if (KXPGameplaySettings::sharedInstance()->bounceForce().getLength() > 0.0f) {
      // The probe runs after applyUpForceAndBounce in an update, so a bounce armed by it starts in
      // the next one. The up force is cleared so that it can't overwrite the bounce.
      setFlag(KXPCharacterFlagBouncePending, true);
      setFlag(KXPCharacterFlagUpForce, false);
    }
  }
  // A dying character refuses it.
  setState(hasFlag(KXPCharacterFlagMoving) ? KXPObjectStateMoving : KXPObjectStateIdle);
  setFlag(KXPCharacterFlagGrounded, true);
}

// ---- the ground probe

void KXPObjectAssetCharacter::probeGround() {
  b2Body* physicsBody = body();
  if (physicsBody == nullptr || !physicsBody->IsEnabled()) return;
  // A rising character counts as airborne even while the ground is still within reach. Otherwise
  // it would land at once, and setGrounded would reset the jump count in mid-jump.
  if (hasFlag(KXPCharacterFlagUpForce)) {
    setFlag(KXPCharacterFlagGrounded, false);
    return;
  }
  const b2Fixture* fixture = physicsBody->GetFixtureList();
  b2World* world = physicsBody->GetWorld();
  if (fixture == nullptr || world == nullptr) {
    setFlag(KXPCharacterFlagGrounded, false);
    return;
  }
  // The box where the body is now: the proxy's box also covers where it was a step ago, so a character
  // one step into a jump would still find the ground it left and land again.
  b2AABB box;
  fixture->GetShape()->ComputeAABB(&box, physicsBody->GetTransform(), 0);
  const float threshold = KXPGameplaySettings::sharedInstance()->jumpGroundThreshold();
  const b2Vec2 lower = box.lowerBound;
  const b2Vec2 upper = box.upperBound;
  GroundRay ray(this);
  // The two rays cross at the middle of the bottom edge, each starting above it on one side and
  // ending below it on the other. For a box from (0, 2) to (1, 4) and a threshold of 0.1 they run
  // from (0, 2.1) to (1, 1.9) and from (1, 2.1) to (0, 1.9), so ground under either end is found.
  const b2Vec2 rays[2][2] = {{b2Vec2(lower.x, lower.y + threshold), b2Vec2(upper.x, lower.y - threshold)},
                             {b2Vec2(upper.x, lower.y + threshold), b2Vec2(lower.x, lower.y - threshold)}};
  for (const auto& cast : rays) {
    if (ray.found != nullptr) break;
    // Box2D refuses a ray without length, and one that is no number.
    if (!cast[0].IsValid() || !cast[1].IsValid() || (cast[1] - cast[0]).LengthSquared() <= 0.0f) continue;
    world->RayCast(&ray, cast[0], cast[1]);
  }
  KXPObjectAsset* ground = ray.found;
  if (ground == nullptr) {
    setFlag(KXPCharacterFlagGrounded, false);
    return;
  }
  Hold held(ground);
  // What the character stands on reacts as to a touch, every frame it stands there.
  ground->beginContact(this, nullptr, false);
  // Asked after the touch above, since the ground's reaction may have changed whether it can still
  // be stood on.
  if (ground->isContactEnabled() && ground->collisionType() == KXPCollisionTypeCharacter &&
      ground->objectType() != KXPObjectTypeDecoration) {
    beginContact(ground, nullptr, false);
    setGrounded(true);
  }
}

// ---- the frame update

void KXPObjectAssetCharacter::update(float dt) {
  if (const b2Body* physicsBody = body()) {
    setPosition(toPoints(physicsBody->GetPosition()));
    setRotation(toNodeRotation(physicsBody->GetAngle()));
  }
  // The object update, the probe's contacts or the dying state may drop the last other reference
  // to this character, while the steps below still use its members.
  Hold self(this);
  KXPObject::update(dt);
  m_framePush = CCPointZero;
  applyUpForceAndBounce(dt);
  // Must follow the up force, whose timer may just have cleared the flag the probe tests, and
  // precede movePhysics, which applies the air drag by the grounded flag.
  if (!isFixedPosition()) probeGround();
  applyLean();
  if (isFixedPosition()) {
    moveFixedPosition(dt);
  } else {
    movePhysics();
  }
  // Comes after the movement steps, which would otherwise overwrite the fall velocity in the same
  // frame.
  if (m_falling) startFall();
  if (isMarkedForDeath()) {
    clearDeathMark();
    setState(KXPObjectStateDying);
  }
  const CCPoint bounce = KXPGameplaySettings::sharedInstance()->bounceForce();
  // Clearing the flag makes the next probe count as a fresh landing, so a character already
  // standing starts to bounce with the new force.
  if (!bounce.equals(m_lastBounceForce)) {
    m_lastBounceForce = bounce;
    setFlag(KXPCharacterFlagGrounded, false);
  }
  followFixedRotation();
}

void KXPObjectAssetCharacter::applyUpForceAndBounce(float dt) {
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  b2Body* physicsBody = body();
  if (hasFlag(KXPCharacterFlagUpForce)) {
    const CCPoint force = settings->upForce();
    if (physicsBody != nullptr) {
      // The vertical velocity is replaced, not added to, so gravity doesn't slow the rise while
      // the flag is on; the horizontal one is kept.
      const b2Vec2 velocity(physicsBody->GetLinearVelocity().x, force.y);
      if (velocity.IsValid()) {
        physicsBody->SetAwake(true);
        physicsBody->SetLinearVelocity(velocity);
      }
    }
    // Added again to the frame's push below: in physics mode a jump rises at twice the force.
    m_framePush = m_framePush + force;
    m_upForceTimer += dt;
    // Tested after the push, so even a duration of 0 gives one frame of force. With 0.25 and a dt
    // of 0.1 the timer reads 0.1, 0.2, 0.3, which makes three frames.
    if (m_upForceTimer >= settings->upForceDuration()) setFlag(KXPCharacterFlagUpForce, false);
  }
  if (hasFlag(KXPCharacterFlagBouncePending)) {
    const b2Vec2 bounce = toVec(settings->bounceForce());
    if (physicsBody != nullptr && bounce.IsValid()) physicsBody->SetLinearVelocity(bounce);
    setFlag(KXPCharacterFlagBouncePending, false);
    setFlag(KXPCharacterFlagUpForce, false);
  }
}

void KXPObjectAssetCharacter::applyLean() {
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) return;
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  float spin = physicsBody->GetAngularVelocity();
  const bool left = hasFlag(KXPCharacterFlagLeanLeft);
  const bool right = hasFlag(KXPCharacterFlagLeanRight);
  if (left && spin > -kLeanLimit) spin += settings->leftLeanForce() * m_leanFactor;
  if (right && spin < kLeanLimit) spin -= settings->rightLeanForce() * m_leanFactor;
  // Runs once per update while no lean is held: a scale of 0.9 takes a spin of 2 to 1.8, 1 keeps
  // it and 0 stops it.
  if (!left && !right) spin *= settings->rotationScale();
  if (!std::isfinite(spin)) return;
  if (spin != 0.0f) physicsBody->SetAwake(true);
  physicsBody->SetAngularVelocity(spin);
}

void KXPObjectAssetCharacter::moveFixedPosition(float dt) {
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  const CCPoint direction = settings->gameplayDirection();
  if (settings->forcedMovement()) {
    const CCPoint speed = settings->moveSpeed();
    // The game speed is in points per sixtieth of a second: 2 with a dt of 0.05 moves the target
    // by 6 points. The input part is added once per update, whatever dt is.
    m_targetPosition = m_targetPosition + CCPoint(m_moveInput.x * speed.x, m_moveInput.y * speed.y) +
                       direction * (settings->gameSpeed() * dt * kFramesPerSecond);
  }
  b2Body* physicsBody = body();
  if (m_mouseJoint != nullptr && physicsBody != nullptr) {
    const b2Vec2 target = toPhysics(m_targetPosition);
    if (target.IsValid()) m_mouseJoint->SetTarget(target);
    // The joint's stiffness follows the body's mass, which a fixture swap may have changed.
    float stiffness = 0.0f;
    float damping = 0.0f;
    // The static ground body has no mass, so the character's own mass sets the stiffness.
    // m_groundBody is dereferenced here and must live as long as the joint.
    b2LinearStiffness(stiffness, damping, kJointFrequency, kJointDampingRatio, m_groundBody, physicsBody);
    m_mouseJoint->SetStiffness(stiffness);
    m_mouseJoint->SetDamping(damping);
  }
  if (physicsBody != nullptr && m_model != nullptr && m_model->autoTilt()) {
    const float speed = std::max(-kTiltSpeedLimit, std::min(kTiltSpeedLimit, physicsBody->GetLinearVelocity().x));
    // Moving right leans to negative angles. The kept share adds up: at a steady speed of 20 the
    // tilt goes -0.94, -1.32 and on towards -0.94 / (1 - 0.4), which is -1.57, a quarter turn.
    m_tilt = (speed / -kTiltSpeedLimit) * kTiltAngle + m_tilt * kTiltKeep;
    // The spin is proportional to the remaining gap, so 0.1 radians gives 2 radians per second. It
    // replaces whatever applyLean set earlier in the frame.
    const float spin = (m_tilt - physicsBody->GetAngle()) * kTiltFollow;
    if (std::isfinite(spin)) physicsBody->SetAngularVelocity(spin);
  }
}

void KXPObjectAssetCharacter::movePhysics() {
  b2Body* physicsBody = body();
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  const float gameSpeed = settings->gameSpeed();
  if (gameSpeed != 0.0f && settings->forcedMovement()) {
    m_framePush = m_framePush + settings->gameplayDirection() * gameSpeed;
  }
  const CCPoint speed = settings->moveSpeed();
  m_framePush =
      m_framePush + CCPoint(m_moveInput.x * speed.x * kMoveInputBoost, m_moveInput.y * speed.y * kMoveInputBoost);
  if (physicsBody == nullptr) return;
  // The push is added to the present velocity every frame, and the limits below set the top speed.
  // With a speed of 4 and full input the push is 5, so a body at rest is cut to 4 within one
  // frame.
  b2Vec2 velocity = toVec(m_framePush) + physicsBody->GetLinearVelocity();
  // A speed of 0 leaves its axis unlimited. A positive vertical one caps falling and jumping as
  // well as steering.
  if (speed.x > 0.0f) velocity.x = std::max(-speed.x, std::min(speed.x, velocity.x));
  if (speed.y > 0.0f) velocity.y = std::max(-speed.y, std::min(speed.y, velocity.y));
  if (!isGrounded()) {
    const CCPoint drag = settings->characterFriction();
    // A factor per update, applied after the limits: 0.9 turns 4 into 3.6, and 1 means no drag. It
    // slows the vertical motion too.
    velocity.x *= drag.x;
    velocity.y *= drag.y;
  }
  if (!velocity.IsValid()) return;
  if (velocity.LengthSquared() > 0.0f) physicsBody->SetAwake(true);
  physicsBody->SetLinearVelocity(velocity);
}

void KXPObjectAssetCharacter::startFall() {
  m_falling = false;
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) return;
  // As a sensor the fixture no longer collides, so the body drops through the floor. Jointed
  // bodies get the same below, or they would catch on the ground and hold it up.
  if (b2Fixture* fixture = physicsBody->GetFixtureList()) fixture->SetSensor(true);
  const float fall = m_model != nullptr ? m_model->fallAttribute() * kPointsPerMetre : 0.0f;
  if (std::isfinite(fall)) physicsBody->SetLinearVelocity(b2Vec2(0.0f, fall));
  for (b2JointEdge* edge = physicsBody->GetJointList(); edge != nullptr; edge = edge->next) {
    // The mouse joint's ground body has no fixture.
    if (b2Fixture* joined = edge->other->GetFixtureList()) joined->SetSensor(true);
  }
}

void KXPObjectAssetCharacter::followFixedRotation() {
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) return;
  const bool fixed = KXPGameplaySettings::sharedInstance()->fixedRotation();
  // Acts only when the setting changes, so the snap to the model's rotation below happens once, as
  // rotation becomes fixed, and not in every frame.
  if (physicsBody->IsFixedRotation() == fixed) return;
  physicsBody->SetFixedRotation(fixed);
  if (fixed && m_model != nullptr) {
    setBodyTransform(physicsBody->GetPosition(), toBodyAngle(m_model->rotation(0.0f, 0)));
  }
}
