#pragma once
// What a gameplay power-up hands to the gameplay settings in force while it lasts: its values, already
// in the settings' own units, and the push and pop around them. The application shell implements the
// target over its gameplay settings.

#include "engine/base/CCGeometry.h"

struct KXPowerupGameplayValues {
  cc::CCPoint moveSpeed;
  cc::CCPoint gravity;
  cc::CCPoint upForce;
  float upForceCounter = 0.0f;
  float upForceDuration = 0.0f;  // seconds
  bool upForceFromGround = false;
  float rightLeanForce = 0.0f;
  float leftLeanForce = 0.0f;
  float gameSpeedMin = 0.0f;
  float gameSpeedMax = 0.0f;
  float gameSpeedIncrease = 0.0f;
  float friction = 0.0f;
  float simulationTimeScale = 0.0f;
  float velocityScale = 0.0f;
  float rotationScale = 0.0f;
  cc::CCPoint bounceForce;
  float restitution = 0.0f;
  float scoreMultiplier = 0.0f;
  cc::CCPoint characterFriction;
  float platformFriction = 0.0f;
  float gameplayAngle = 0.0f;  // degrees
  bool fixedRotation = false;
};

class KXPowerupGameplayTarget {
 public:
  virtual ~KXPowerupGameplayTarget() = default;
  // Keeps the values in force; of nested pushes only the outermost keeps them.
  virtual void push() = 0;
  // The pop that matches the outermost push puts the kept values back.
  virtual void pop() = 0;
  // Puts every value in force, in the order the fields are declared.
  virtual void apply(const KXPowerupGameplayValues& values) = 0;
};
