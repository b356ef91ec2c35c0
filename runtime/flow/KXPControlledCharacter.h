#pragma once
// KXPControlledCharacter: what the input controller asks of a character it controls. The player
// character implements it; the controller reaches it only through this.

#include "engine/base/CCGeometry.h"

class KXModelAsset;
class KXPObject;

class KXPControlledCharacter {
 public:
  virtual ~KXPControlledCharacter() = default;

  // The character itself as a runtime object: its state, node position, z-order, physics bounds and
  // update. The controller retains it while it controls it.
  virtual KXPObject* characterObject() = 0;

  virtual void jump() = 0;
  virtual void endJump() = 0;
  virtual void startLeanLeft() = 0;
  virtual void stopLeanLeft() = 0;
  virtual void startLeanRight() = 0;
  virtual void stopLeanRight() = 0;
  virtual void setShooting(bool shooting) = 0;

  // The direction of the held move actions.
  virtual void setMoveInput(float x, float y) = 0;
  // Analog input (the on-screen joystick), scaled by the gameplay move speed.
  virtual void addMoveInput(float x, float y) = 0;
  // One gamepad axis each.
  virtual void setMoveInputX(float x) = 0;
  virtual void setMoveInputY(float y) = 0;

  // Moves the character and its body to the point (points).
  virtual void teleport(const cc::CCPoint& position) = 0;
  // "Fixed Position" mode: a joint pulls the character to its target position.
  virtual bool isFixedPosition() const = 0;
  virtual cc::CCPoint targetPosition() const = 0;
  virtual void setTargetPosition(const cc::CCPoint& position) = 0;
  virtual void setInvincible(bool invincible) = 0;

  // The asset the character plays (its component models), or null.
  virtual const KXModelAsset* characterAsset() const = 0;
};
