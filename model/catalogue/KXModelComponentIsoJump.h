#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModelComponent.h"

class KXModelAnimation;
class KXModelPolygon;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributePoint;
class KXPAttributeShape;
class KXPAttributeSound;

// A pseudo-3D jump: the object's picture rises and falls while its shadow (the ground animation) stays
// on the ground, with its own collision shape during the jump.
class KXModelComponentIsoJump : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentIsoJump";
  static constexpr const char* kJumpVelocity = "Jump Velocity";
  static constexpr const char* kJumpGravity = "Jump Gravity";
  static constexpr const char* kJumpSpeed = "Jump Speed";
  static constexpr const char* kJumpDuration = "Jump Duration";
  static constexpr const char* kJumpTimeout = "Jump Timeout";
  static constexpr const char* kJumpCount = "Jump Count";
  static constexpr const char* kContinuousJump = "Continuous Jump";
  static constexpr const char* kActivateOnRelease = "Activate On Release";
  static constexpr const char* kEvent = "Event";
  static constexpr const char* kSynchronizeAnimation = "Syncronize Animation";
  static constexpr const char* kCollisionShape = "Collision Shape";
  static constexpr const char* kAnimation = "Animation";
  static constexpr const char* kGround = "Ground";
  static constexpr const char* kJumpSound = "Jump Sound";
  static constexpr const char* kDoubleJumpSound = "Double Jump Sound";

  KXModelComponentIsoJump();

  cc::CCPoint jumpVelocity() const;
  cc::CCPoint jumpGravity() const;
  float jumpSpeed() const;
  float jumpDuration() const;  // seconds
  float jumpTimeout() const;   // seconds
  float jumpCount() const;
  bool continuousJump() const;
  bool activateOnRelease() const;
  std::string event() const;
  bool synchronizeAnimation() const;
  // The shape model held by "Collision Shape" (a polygon or a circle).
  KXModelPolygon* collisionShape() const;
  // Shown during the jump.
  KXModelAnimation* animation() const;
  // Stays on the ground during the jump.
  KXModelAnimation* ground() const;
  KXModelSound* jumpSound() const;
  KXModelSound* doubleJumpSound() const;

  KXPAttributeShape* collisionShapeAttribute() const { return m_collisionShape; }
  KXPAttributeAnimation* animationAttribute() const { return m_animation; }
  KXPAttributeAnimation* groundAttribute() const { return m_ground; }
  KXPAttributeEnum* eventAttribute() const { return m_event; }

  // The model's entry; an "Event" outside the trigger vocabulary is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  KXModel* animationSprites() const override;
  // "Event": none and the document's controls. The selected key stays.
  void refreshOptions() override;

 private:
  KXPAttributePoint* m_jumpVelocity;
  KXPAttributePoint* m_jumpGravity;
  KXPAttributeFloat* m_jumpSpeed;
  KXPAttributeFloat* m_jumpDuration;
  KXPAttributeFloat* m_jumpTimeout;
  KXPAttributeFloat* m_jumpCount;
  KXPAttributeBoolean* m_continuousJump;
  KXPAttributeBoolean* m_activateOnRelease;
  KXPAttributeEnum* m_event;
  KXPAttributeBoolean* m_synchronizeAnimation;
  KXPAttributeShape* m_collisionShape;
  KXPAttributeAnimation* m_animation;
  KXPAttributeAnimation* m_ground;
  KXPAttributeSound* m_jumpSound;
  KXPAttributeSound* m_doubleJumpSound;
};
