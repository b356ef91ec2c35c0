#pragma once
// KXPObjectAssetCharacter plays a KXModelObjectAssetCharacter: the player's character on the game field.

#include <box2d/box2d.h>

#include "engine/base/CCGeometry.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/objects/KXPObjectAsset.h"

class KXModelAnimation;
class KXModelObjectAssetCharacter;
class KXModelSound;
class KXPAnimationObject;

// Bits of KXPObjectAssetCharacter's movement state.
enum KXPCharacterFlag : unsigned int {
  KXPCharacterFlagUpForce = 0x1,  // jumping upwards
  KXPCharacterFlagMoving = 0x2,
  KXPCharacterFlagLeanLeft = 0x4,
  KXPCharacterFlagLeanRight = 0x8,
  KXPCharacterFlagGrounded = 0x10,
  KXPCharacterFlagShooting = 0x20,
  KXPCharacterFlagBouncePending = 0x40,
};

// A dynamic body steered by the input controller with the gameplay settings in force, which the
// character's own gameplay-settings component replaces when it is built (the settings are shared: the
// character built last wins). It shows one of five animations by state (default, move, jump, shooting,
// defeated), plays its jump, shoot, landing and defeat sounds, shoots through a hidden spawner unit it
// carries, can be invincible, and dies by the collision damage rule or its health component. In
// "Fixed Position" mode a mouse joint pulls it to a target point instead.
//
// States: 0 idle, 1 moving, 2 shooting and 3 jumping lead to 4 dying (refused while invincible), which
// leads only to 5 removed (at the end of the defeated animation, at once without one); 5 is final.
// Dying is never done inside a physics step: asked for during one, it waits for the next update.
//
// Two modes (the gameplay fixed-position flag, read when the body is made): in physics mode the
// velocity is computed every frame from the input, the forced game speed and the air drag, and a ray
// probe under the body finds the ground; in fixed-position mode a mouse joint from a static ground body
// of the character's own pulls the body to the target position that input and game speed move.
//
// Models made for the bullets (an obstacle asset, a unit model and its components) are registered with
// the model controller, which releases them at its next clean; spawned bullets point at them.
//
// The movement (input operations, ground probe, landing, frame update) is in
// KXPObjectAssetCharacterMovement.cpp.
class KXPObjectAssetCharacter : public KXPObjectAsset, public KXPControlledCharacter {
 public:
  static constexpr float kJointMaxForce = 10000.0f;  // newtons
  static constexpr float kJointFrequency = 10.0f;    // hertz
  static constexpr float kJointDampingRatio = 1.0f;

  // Autoreleased; null for a null model. The asset-object factory makes characters (and hands them to
  // the input controller).
  static KXPObjectAssetCharacter* create(KXModelObjectAssetCharacter* model);

  explicit KXPObjectAssetCharacter(KXModelObjectAssetCharacter* model);
  ~KXPObjectAssetCharacter() override;

  // ---- the character
  virtual float invincibleDamage() const { return m_invincible ? 100.0f : 0.0f; }
  void setInvincible(bool invincible) override { m_invincible = invincible; }
  bool isInvincible() const { return m_invincible; }
  // True: the shooting flag and state 2; false: the flag cleared and state 0.
  void setShooting(bool shooting) override;
  // Points: the body goes there keeping its angle, and every body a joint of it connects moves by the
  // same offset. Without a body the node moves. During a step the bodies move after it.
  void teleport(const cc::CCPoint& position) override;
  void teleport(float x, float y) { teleport(cc::CCPoint(x, y)); }
  // "deathAnimationDidEnd --- ", then the removed state.
  void deathAnimationDidEnd();
  // The jump node's completion: the default node shows instead.
  void jumpAnimationDidEnd();
  // Multiplies the lean forces (the tilt control sets it).
  void setLeanFactor(float factor) { m_leanFactor = factor; }
  float leanFactor() const { return m_leanFactor; }

  // ---- movement (KXPObjectAssetCharacterMovement.cpp)
  // The jump action pressed / released.
  void jump() override;
  void endJump() override;
  void startLeanLeft() override;
  void stopLeanLeft() override;
  void startLeanRight() override;
  void stopLeanRight() override;
  // The move input: a non-zero one sets the moving flag and state 1 (and, with auto image direction,
  // turns the picture to face it once |x| passes 0.1); zero clears the flag and gives state 0.
  void setMoveInput(float x, float y) override;
  // One component of the move input, with no other effect (gamepad axes).
  void setMoveInputX(float x) override;
  void setMoveInputY(float y) override;
  // Analog input scaled by the gameplay move speed: added to the move input in physics mode, to the
  // target position in fixed-position mode.
  void addMoveInput(float x, float y) override;
  // Metres per second: the body's velocity (woken when non-zero); addMoveInput in fixed-position mode.
  void setVelocity(float x, float y);
  void setTargetPosition(const cc::CCPoint& position) override { m_targetPosition = position; }
  cc::CCPoint targetPosition() const override { return m_targetPosition; }
  bool isFixedPosition() const override;
  // Landing (true while not grounded) resets the jump count, plays the landing sound, arms the bounce
  // and gives state 1 or 0; false clears the grounded flag.
  void setGrounded(bool grounded);
  // Physics mode: two diagonal rays across the bottom of the body find what it stands on.
  void probeGround();

  // ---- KXPControlledCharacter
  KXPObject* characterObject() override { return this; }
  const KXModelAsset* characterAsset() const override;

  // ---- overrides
  // Node from body, the object update (pending state, components, children, culling), then the
  // movement of the frame, the death fall and a pending death. The asset object's own update is not
  // run for characters.
  void update(float dt) override;
  // Shows exactly one of the five animation nodes by state and flags; none when hidden or while a
  // layer node (a power-up picture) replaces the character.
  void setVisible(bool visible) override;
  void setState(int state) override;
  // Metres: the first fixture's box; in fixed-position mode moved to the joint's target.
  b2AABB physicsBounds() const override;
  bool blocksLight() const override;
  // In fixed-position mode true pulls the character to its node's position again, false releases it
  // from the joint (a path or a teleport holds it meanwhile).
  void setAvailable(bool available) override;
  // The asset body made dynamic, in the character category (characters never touch each other), the
  // mouse joint in fixed-position mode, and the bullet spawner.
  void createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) override;
  // The asset object's callbacks, then the collision damage rule while alive.
  void beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) override;
  // Contacts with spawners are off; the friction is the platform friction on floors, none on walls.
  void preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
  void jointDestroyed(b2Joint* joint) override;

  // ---- what tests and the field read
  KXModelObjectAssetCharacter* characterModel() const { return m_model; }
  unsigned int flags() const { return m_flags; }
  bool hasFlag(unsigned int flag) const { return (m_flags & flag) != 0; }
  bool isGrounded() const { return hasFlag(KXPCharacterFlagGrounded); }
  int jumpCount() const { return m_jumpCount; }
  float upForceTimer() const { return m_upForceTimer; }  // seconds
  const cc::CCPoint& moveInput() const { return m_moveInput; }
  const cc::CCPoint& framePush() const { return m_framePush; }  // metres per second
  float tilt() const { return m_tilt; }                         // radians
  bool isFalling() const { return m_falling; }
  b2MouseJoint* mouseJoint() const { return m_mouseJoint; }
  b2Body* groundBody() const { return m_groundBody; }
  // The hidden bullet spawner carried as a child, or null.
  KXPObjectAsset* bulletSpawner() const { return m_bulletSpawner; }
  KXPAnimationObject* defaultNode() const { return m_defaultNode; }
  KXPAnimationObject* shootingNode() const { return m_shootingNode; }
  KXPAnimationObject* jumpNode() const { return m_jumpNode; }
  KXPAnimationObject* moveNode() const { return m_moveNode; }
  KXPAnimationObject* defeatedNode() const { return m_defeatedNode; }
  int jumpSoundId() const { return m_jumpSoundId; }
  int shootSoundId() const { return m_shootSoundId; }
  int defeatedSoundId() const { return m_defeatedSoundId; }

 private:
  // A new playback of the animation as a child, hidden unless shown, with the model's opacity and
  // depth; retained by the character. Null without an animation.
  KXPAnimationObject* makeNode(KXModelAnimation* animation, bool shown);
  void reportAnimations() const;
  void reportJumpValues() const;
  void createMouseJoint(b2World* world);
  void destroyGroundBody();
  void createBulletSpawner(KXPPhysicsHost* field);
  void die();
  void stopShootLoop();
  void setFlag(unsigned int flag, bool on);
  // Movement steps of the frame update (KXPObjectAssetCharacterMovement.cpp).
  void applyUpForceAndBounce(float dt);
  void applyLean();
  void moveFixedPosition(float dt);
  void movePhysics();
  void startFall();
  void followFixedRotation();

  float m_leanFactor = 1.0f;
  KXPAnimationObject* m_defaultNode = nullptr;   // retained
  KXPAnimationObject* m_shootingNode = nullptr;  // retained
  KXPAnimationObject* m_jumpNode = nullptr;      // retained
  KXPAnimationObject* m_defeatedNode = nullptr;  // retained
  KXPAnimationObject* m_moveNode = nullptr;      // retained
  KXModelObjectAssetCharacter* m_model;          // not retained: the controller keeps it until clean
  int m_jumpSoundId = -1;
  int m_defeatedSoundId = -1;
  int m_shootSoundId = -1;
  cc::CCPoint m_targetPosition;          // points
  b2MouseJoint* m_mouseJoint = nullptr;  // owned by the world; forgotten when it goes
  b2Body* m_groundBody = nullptr;        // this character's; the world takes it when it goes first
  cc::CCPoint m_moveInput;
  cc::CCPoint m_framePush;  // metres per second
  unsigned int m_flags = 0;
  float m_upForceTimer = 0.0f;  // seconds
  int m_jumpCount = 0;
  cc::CCPoint m_lastBounceForce;  // metres per second
  float m_tilt = 0.0f;            // radians
  bool m_falling = false;
  bool m_invincible = false;
  KXPObjectAsset* m_bulletSpawner = nullptr;  // a child, which the character retains as such
};
