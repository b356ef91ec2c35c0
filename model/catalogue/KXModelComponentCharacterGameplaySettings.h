#pragma once

#include "engine/base/CCGeometry.h"
#include "model/core/KXModelComponent.h"

class KXPAttributeBoolean;
class KXPAttributeFloat;
class KXPAttributePoint;

// A character's own movement values: they replace those of the running gameplay settings when the
// character is built. Units are the gameplay settings' own.
class KXModelComponentCharacterGameplaySettings : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentCharacterGameplaySettings";

  // Documents of the first editor get its defaults.
  KXModelComponentCharacterGameplaySettings();

  cc::CCPoint maxSpeed() const;
  cc::CCPoint bounceForce() const;
  cc::CCPoint jumpForce() const;
  float jumpTimeout() const;  // seconds
  float jumpCounter() const;
  float groundThreshold() const;
  bool jumpFromGround() const;
  float leftLeanForce() const;
  float rightLeanForce() const;
  float platformFriction() const;
  float rotationDrag() const;
  cc::CCPoint airDrag() const;
  bool directMovement() const;
  bool forcedMovement() const;
  bool fixedRotation() const;
  bool imageDirection() const;

  // A registered component of the class with the same values.
  KXModel* clone() const override;

 private:
  KXPAttributePoint* m_maxSpeed;
  KXPAttributePoint* m_bounceForce;
  KXPAttributePoint* m_jumpForce;
  KXPAttributeFloat* m_jumpTimeout;
  KXPAttributeFloat* m_jumpCounter;
  KXPAttributeFloat* m_groundThreshold;
  KXPAttributeBoolean* m_jumpFromGround;
  KXPAttributeFloat* m_leftLeanForce;
  KXPAttributeFloat* m_rightLeanForce;
  KXPAttributeFloat* m_platformFriction;
  KXPAttributeFloat* m_rotationDrag;
  KXPAttributePoint* m_airDrag;
  KXPAttributeBoolean* m_directMovement;
  KXPAttributeBoolean* m_forcedMovement;
  KXPAttributeBoolean* m_fixedRotation;
  KXPAttributeBoolean* m_imageDirection;
};
