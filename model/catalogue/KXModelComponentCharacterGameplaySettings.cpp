/*
 * Builds a set of movement values as named attributes and hands them out through plain getters
 * that read the pointers kept at creation. The constructor first gives the attributes their
 * ordinary starting values, then asks the controller for the editor version and replaces four
 * defaults when the major number is 1. A clone runs the same constructor, so it has the full set
 * of attributes before the values of its source are copied over it.
 */
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"

#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"

using namespace cc;
using namespace kx_attributes;

KXModelComponentCharacterGameplaySettings::KXModelComponentCharacterGameplaySettings() : KXModelComponent(kClassName) {
  // The getters use these pointers without a null check, so an attribute needs to be created here
  // before its getter can be called.
  m_maxSpeed = addPoint(this, "Max Speed", CCPoint(27.0f, 0.0f));
  m_bounceForce = addPoint(this, "Bounce Force", CCPoint(0.0f, 50.0f));
  m_jumpForce = addPoint(this, "Jump Force", CCPointZero);
  m_jumpTimeout = addFloat(this, "Jump Timeout", 0.25f);
  m_jumpCounter = addFloat(this, "Jump Counter", 0.0f);
  m_groundThreshold = addFloat(this, "Ground Threshold", 0.01f);
  m_jumpFromGround = addBoolean(this, "Jump From Ground", false);
  m_leftLeanForce = addFloat(this, "Left Lean Force", 0.0f);
  m_rightLeanForce = addFloat(this, "Right Lean Force", 0.0f);
  m_platformFriction = addFloat(this, "Platform Friction", 0.0f);
  m_rotationDrag = addFloat(this, "Rotation Drag", 1.0f);
  // Through the notifying setter: the value changes, the stored default stays (0, 0).
  m_airDrag = addAttributeOfKind<KXPAttributePoint>("Air Drag");
  m_airDrag->setValue(CCPoint(1.0f, 1.0f));
  m_directMovement = addBoolean(this, "Direct Movement", false);
  m_forcedMovement = addBoolean(this, "Forced Movement", true);
  m_fixedRotation = addBoolean(this, "Fixed Rotation", false);
  m_imageDirection = addBoolean(this, "Image Direction", false);
  // The zeros matter if editorVersion leaves its arguments alone: the major number is then not 1
  // and the ordinary defaults hold.
  int major = 0;
  int minor = 0;
  int patch = 0;
  KXModelController::editorVersion(major, minor, patch);
  // This has to follow the creation of the attributes, since it works through their pointers. Four
  // defaults depend on the version: for major 1 the jump force default is (0, 5) instead of (0,
  // 0), and the max speed default is (0, 0) instead of (27, 0).
  if (major == 1) {
    m_maxSpeed->setDefaultValue(CCPointZero);
    m_bounceForce->setDefaultValue(CCPointZero);
    m_jumpForce->setDefaultValue(CCPoint(0.0f, 5.0f));
    m_airDrag->setDefaultValue(CCPoint(0.2f, 0.0f));
  }
}

CCPoint KXModelComponentCharacterGameplaySettings::maxSpeed() const { return m_maxSpeed->value(); }
CCPoint KXModelComponentCharacterGameplaySettings::bounceForce() const { return m_bounceForce->value(); }
CCPoint KXModelComponentCharacterGameplaySettings::jumpForce() const { return m_jumpForce->value(); }
float KXModelComponentCharacterGameplaySettings::jumpTimeout() const { return m_jumpTimeout->value(); }
float KXModelComponentCharacterGameplaySettings::jumpCounter() const { return m_jumpCounter->value(); }
float KXModelComponentCharacterGameplaySettings::groundThreshold() const { return m_groundThreshold->value(); }
bool KXModelComponentCharacterGameplaySettings::jumpFromGround() const { return m_jumpFromGround->value(); }
float KXModelComponentCharacterGameplaySettings::leftLeanForce() const { return m_leftLeanForce->value(); }
float KXModelComponentCharacterGameplaySettings::rightLeanForce() const { return m_rightLeanForce->value(); }
float KXModelComponentCharacterGameplaySettings::platformFriction() const { return m_platformFriction->value(); }
float KXModelComponentCharacterGameplaySettings::rotationDrag() const { return m_rotationDrag->value(); }
CCPoint KXModelComponentCharacterGameplaySettings::airDrag() const { return m_airDrag->value(); }
bool KXModelComponentCharacterGameplaySettings::directMovement() const { return m_directMovement->value(); }
bool KXModelComponentCharacterGameplaySettings::forcedMovement() const { return m_forcedMovement->value(); }
bool KXModelComponentCharacterGameplaySettings::fixedRotation() const { return m_fixedRotation->value(); }
bool KXModelComponentCharacterGameplaySettings::imageDirection() const { return m_imageDirection->value(); }

KXModel* KXModelComponentCharacterGameplaySettings::clone() const {
  KXModelComponentCharacterGameplaySettings* copy = new KXModelComponentCharacterGameplaySettings();
  KXModelController* controller = KXModelController::sharedInstance();
  // A copy that the controller does not accept is handed to keepUntilClean instead, and the caller
  // gets the copy in both cases.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  // Copying comes after construction because the new component holds starting values until then,
  // such as a jump timeout of 0.25.
  copy->copyFrom(this);
  return copy;
}
