#pragma once
// KXPGameplaySettings: the physics and movement values in force while the game runs, taken from the
// general settings, overridden by the game screen and the character, and changed for a while by
// gameplay power-ups.

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXPowerupGameplay.h"

namespace cc {
class CCDictionary;
}

class KXModelComponentCharacterGameplaySettings;
class KXModelScreenScene;

// Everything that simulates or moves reads its values here: the game field (gravity, time scale,
// game speed, deletion thresholds, score multiplier, direction), asset bodies (friction, restitution,
// velocity scale) and characters (move speed, jump, lean, frictions, flags).
//
// Overrides replace values in place and stay until the next override or rebuild. A gameplay power-up
// pushes (the outermost push keeps the values as texts), applies its own values and pops (the pop back
// to depth 0 puts the kept texts back). Points are kept with 3 decimals and other numbers with "%f", so
// a pop gives back those roundings, not the exact values.
class KXPGameplaySettings : public KXPowerupGameplayTarget {
 public:
  // Built from the current general settings on first use. Every read of the general settings purges
  // it, so callers ask for it each time instead of keeping the pointer.
  // Inline: every object asks for it several times in every step.
  static KXPGameplaySettings* sharedInstance() { return s_shared != nullptr ? s_shared : makeSharedInstance(); }
  // The shared instance when there is one; never builds it.
  static KXPGameplaySettings* existingInstance() { return s_shared; }
  // Deletes the shared instance; the next use rebuilds it from the general settings then current.
  static void purgeSharedInstance();

  // The values of the current general settings; their defaults (and one log line) when none were read.
  KXPGameplaySettings();
  ~KXPGameplaySettings() override;
  KXPGameplaySettings(const KXPGameplaySettings&) = delete;
  KXPGameplaySettings& operator=(const KXPGameplaySettings&) = delete;

  // The world values of a game screen, when its field is set up; nothing for null.
  void applySceneSettings(const KXModelScreenScene* screen);
  // The movement values of a character's component, when the character is built; nothing for null.
  void applyCharacterSettings(const KXModelComponentCharacterGameplaySettings* component);

  // Entering a gameplay power-up's effect: only the outermost push keeps the values in force.
  void push() override;
  // Leaving it: the pop back to depth 0 puts the kept values back; a pop without a push does nothing.
  void pop() override;
  // A gameplay power-up's values, put in force in the order they are declared.
  void apply(const KXPowerupGameplayValues& values) override;
  // Forgets the pushes without restoring anything (a new scene starts from depth 0).
  void resetOverrideDepth() { m_overrideDepth = 0; }
  int overrideDepth() const { return m_overrideDepth; }

  // The unit vector of the gameplay angle: 0 degrees along +x, 90 degrees along -y.
  cc::CCPoint gameplayDirection() const;

  cc::CCPoint gravity() const { return m_gravity; }
  cc::CCPoint moveSpeed() const { return m_moveSpeed; }
  cc::CCPoint bounceForce() const { return m_bounceForce; }
  cc::CCPoint upForce() const { return m_upForce; }
  float upForceDuration() const { return m_upForceDuration; }  // seconds
  float upForceCounter() const { return m_upForceCounter; }
  float jumpGroundThreshold() const { return m_jumpGroundThreshold; }
  float leftLeanForce() const { return m_leftLeanForce; }
  float rightLeanForce() const { return m_rightLeanForce; }
  float simulationTimeScale() const { return m_simulationTimeScale; }
  float friction() const { return m_friction; }
  cc::CCPoint characterFriction() const { return m_characterFriction; }
  float velocityScale() const { return m_velocityScale; }
  float rotationScale() const { return m_rotationScale; }
  float restitution() const { return m_restitution; }
  float platformFriction() const { return m_platformFriction; }
  float scoreMultiplier() const { return m_scoreMultiplier; }
  bool upForceFromGround() const { return m_upForceFromGround; }
  bool fixedPosition() const { return m_fixedPosition; }
  bool forcedMovement() const { return m_forcedMovement; }
  bool fixedRotation() const { return m_fixedRotation; }
  bool autoImageDirection() const { return m_autoImageDirection; }
  float gameSpeedMin() const { return m_gameSpeedMin; }
  float gameSpeedMax() const { return m_gameSpeedMax; }
  float gameSpeed() const { return m_gameSpeed; }
  float gameSpeedIncrease() const { return m_gameSpeedIncrease; }
  float gameplayAngle() const { return m_gameplayAngle; }  // degrees
  // Points; -1 switches the removal test off.
  float sidesDeletionThreshold() const { return m_sidesDeletionThreshold; }
  float backDeletionThreshold() const { return m_backDeletionThreshold; }

  void setGravity(const cc::CCPoint& gravity) { m_gravity = gravity; }
  void setMoveSpeed(float x, float y) { m_moveSpeed = cc::CCPoint(x, y); }
  void setBounceForce(const cc::CCPoint& force) { m_bounceForce = force; }
  void setUpForce(const cc::CCPoint& force) { m_upForce = force; }
  void setUpForceDuration(float seconds) { m_upForceDuration = seconds; }
  void setUpForceCounter(float counter) { m_upForceCounter = counter; }
  void setLeftLeanForce(float force) { m_leftLeanForce = force; }
  void setRightLeanForce(float force) { m_rightLeanForce = force; }
  void setSimulationTimeScale(float scale) { m_simulationTimeScale = scale; }
  void setFriction(float friction) { m_friction = friction; }
  void setCharacterFriction(const cc::CCPoint& friction) { m_characterFriction = friction; }
  void setVelocityScale(float scale) { m_velocityScale = scale; }
  void setRotationScale(float scale) { m_rotationScale = scale; }
  void setPlatformFriction(float friction) { m_platformFriction = friction; }
  void setScoreMultiplier(float multiplier) { m_scoreMultiplier = multiplier; }
  void setUpForceFromGround(bool fromGround) { m_upForceFromGround = fromGround; }
  void setGameSpeedMin(float speed) { m_gameSpeedMin = speed; }
  void setGameSpeedMax(float speed) { m_gameSpeedMax = speed; }
  void setGameSpeed(float speed) { m_gameSpeed = speed; }
  void setGameSpeedIncrease(float increase) { m_gameSpeedIncrease = increase; }
  void setGameplayAngle(float degrees) { m_gameplayAngle = degrees; }

  // The texts the outermost push kept, by key ("moveSpeed", "gravity", ...); retained by the settings.
  const cc::CCDictionary* pushedValues() const { return m_pushedValues; }

 private:
  static KXPGameplaySettings* makeSharedInstance();
  static inline KXPGameplaySettings* s_shared = nullptr;

  // The defaults are those of the general settings, for a game read without them.
  cc::CCPoint m_gravity = cc::CCPoint(0.0f, -50.0f);
  cc::CCPoint m_moveSpeed = cc::CCPoint(0.0f, 0.0f);
  cc::CCPoint m_bounceForce = cc::CCPoint(0.0f, 0.0f);
  cc::CCPoint m_upForce = cc::CCPoint(0.0f, 5.0f);
  float m_upForceDuration = 0.25f;  // seconds
  float m_upForceCounter = 0.0f;
  float m_jumpGroundThreshold = 0.01f;
  float m_leftLeanForce = 0.0f;
  float m_rightLeanForce = 0.0f;
  float m_simulationTimeScale = 1.0f;
  float m_friction = 0.0f;
  cc::CCPoint m_characterFriction = cc::CCPoint(0.8f, 1.0f);
  float m_velocityScale = 0.0f;  // 1 - the general "Velocity Scale" of 1
  float m_rotationScale = 1.0f;
  float m_restitution = 0.0f;
  float m_platformFriction = 0.0f;
  float m_scoreMultiplier = 1.0f;
  bool m_upForceFromGround = false;
  bool m_fixedPosition = false;
  bool m_forcedMovement = true;
  bool m_fixedRotation = false;
  bool m_autoImageDirection = false;
  float m_gameSpeedMin = 3.0f;
  float m_gameSpeedMax = 10.0f;
  float m_gameSpeed = 3.0f;
  float m_gameSpeedIncrease = 0.1f;
  float m_gameplayAngle = 0.0f;             // degrees
  float m_sidesDeletionThreshold = 550.0f;  // points
  float m_backDeletionThreshold = 300.0f;   // points
  int m_overrideDepth = 0;
  cc::CCDictionary* m_pushedValues;  // retained
};

// Makes the shared gameplay settings the target of gameplay power-ups and has every read of the
// general settings rebuild them. The power-ups hold a forwarder that reaches the shared instance of
// the moment, so a rebuild never leaves them a deleted one.
void installGameplaySettings();
