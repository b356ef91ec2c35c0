#pragma once

#include <string>

#include "model/catalogue/KXModelAsset.h"
#include "model/catalogue/KXPowerupGameplay.h"

class KXModelAnimation;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeGroup;
class KXPAttributePoint;
class KXPAttributeSound;

// A reusable power-up: its kind, rewards, duration and how often it appears on the field, its
// animations, sounds and camera effects, and, for the gameplay kind, the physics values it puts in
// force while it lasts. The document stores those values in the editor's scale; gameplayValues()
// divides them by the scale factors below.
class KXModelAssetPowerup : public KXModelAsset {
 public:
  static constexpr const char* kClassName = "KXModelAssetPowerup";
  // "Powerup Type" keys.
  static constexpr const char* kPowerupNone = "kPowerupNone";
  static constexpr const char* kPowerupCoin = "kPowerupCoin";
  static constexpr const char* kPowerupKillAllEnemies = "kPowerupKillAllEnemies";
  static constexpr const char* kPowerupInvincibility = "kPowerupInvincibility";
  static constexpr const char* kPowerupMagnet = "kPowerupMagnet";
  static constexpr const char* kPowerupStrike = "kPowerupStrike";
  static constexpr const char* kPowerupCheckpoint = "kPowerupCheckpoint";
  static constexpr const char* kPowerupNextCheckpoint = "kPowerupNextCheckpoint";
  static constexpr const char* kPowerupRestartCheckpoint = "kPowerupRestartCheckpoint";
  static constexpr const char* kPowerupGameplay = "kPowerupGameplay";
  // "Animation Placement" keys.
  static constexpr const char* kPowerupCharacterConstraint = "kPowerupCharacterConstraint";
  static constexpr const char* kPowerupFreeConstraint = "kPowerupFreeConstraint";
  static constexpr const char* kPowerupScreenConstraint = "kPowerupScreenConstraint";
  // "Animation Behaviour" keys.
  static constexpr const char* kOverlayBehaviour = "kOverlayBehaviour";
  static constexpr const char* kReplaceBehaviour = "kReplaceBehaviour";
  // The name of the appearance chance, spelled with a Cyrillic "с" (U+0441) as documents store it.
  static constexpr const char* kAppearanceChance =
      "Appearance Chan\xD1\x81"
      "e";
  // Scale factors of the gameplay values: the document stores value x factor.
  static constexpr float kMaxSpeedScale = 3.0f;
  static constexpr float kJumpForceScale = 4.0f;
  static constexpr float kLeanForceScale = 100.0f;
  static constexpr float kGameSpeedScale = 25.0f;
  static constexpr float kFrictionScale = 100.0f;
  static constexpr float kTimeWarpScale = 50.0f;
  static constexpr float kRotationDragScale = 100.0f;
  static constexpr float kBounceForceScale = 2.0f;
  static constexpr float kBounceScale = 100.0f;
  static constexpr float kAirDragScale = 100.0f;
  static constexpr float kPlatformFrictionScale = 40.0f;

  explicit KXModelAssetPowerup(const std::string& name);

  // The gameplay settings that gameplay power-ups push, change and pop; the application shell
  // installs them (not owned; null, the default, makes those calls do nothing).
  static void setGameplaySettings(KXPowerupGameplayTarget* settings);

  std::string powerupType() const;
  // Truncated toward zero, saturating.
  int rewardCoins() const;
  int rewardPoints() const;
  bool showCoinReward() const;
  bool showPointsReward() const;
  float duration() const;  // seconds
  // Percent, truncated toward zero, saturating.
  int appearanceChance() const;
  float cameraShake() const;
  float cameraFlash() const;
  std::string animationPlacement() const;
  std::string animationBehaviour() const;
  KXModelAnimation* idleAnimation() const;
  KXModelAnimation* startAnimation() const;
  // Loops while the power-up waits on the field.
  KXModelSound* idleSound() const;
  KXModelSound* startSound() const;
  KXModelSound* endSound() const;
  KXPAttributeGroup* gameplayPropertiesGroup() const { return m_gameplay; }

  // The "Gameplay properties" in the gameplay settings' units.
  KXPowerupGameplayValues gameplayValues() const;
  // Puts gameplayValues() in force in the installed gameplay settings.
  void applyGameplayProperties() const;
  void pushGameplaySettings() const;
  void popGameplaySettings() const;

  // The container "Idle Animation" was built from, while that animation has frames.
  KXModelSpriteContainer* displaySprites() const override;
  // "Powerup Type": a coin power-up without a reward gets 10 coins; the gameplay values are shown for
  // the gameplay kind only.
  void attributeChanged(KXPAttribute* attribute) override;
  // The model's entry, then the keys of older documents ("Reward", "Show reward", "Animation Repeat");
  // the gameplay values are shown for the gameplay kind only. A kind, placement or behaviour that is
  // none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // A registered power-up with a copy of each component and of every attribute.
  KXModel* clone() const override;

 private:
  void showGameplayPropertiesForType();

  KXPAttributeAnimation* m_idleAnimation;
  KXPAttributeEnum* m_powerupType;
  KXPAttributeGroup* m_animationGroup;
  KXPAttributeAnimation* m_startAnimation;
  KXPAttributeEnum* m_animationPlacement;
  KXPAttributeEnum* m_animationBehaviour;
  KXPAttributeGroup* m_soundGroup;
  KXPAttributeSound* m_idleSound;
  KXPAttributeSound* m_startSound;
  KXPAttributeSound* m_endSound;
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_rewardCoins;
  KXPAttributeBoolean* m_showCoinReward;
  KXPAttributeFloat* m_rewardPoints;
  KXPAttributeBoolean* m_showPointsReward;
  KXPAttributeFloat* m_duration;
  KXPAttributeFloat* m_appearanceChance;
  KXPAttributeGroup* m_activateEffects;
  KXPAttributeFloat* m_cameraShake;
  KXPAttributeFloat* m_cameraFlash;
  KXPAttributeGroup* m_gameplay;
  KXPAttributePoint* m_maxSpeed;
  KXPAttributePoint* m_gravity;
  KXPAttributePoint* m_jumpForce;
  KXPAttributeFloat* m_jumpCounter;
  KXPAttributeFloat* m_jumpTimeout;
  KXPAttributeBoolean* m_jumpFromGround;
  KXPAttributeFloat* m_rightLeanForce;
  KXPAttributeFloat* m_leftLeanForce;
  KXPAttributeFloat* m_gameSpeedMin;
  KXPAttributeFloat* m_gameSpeedMax;
  KXPAttributeFloat* m_speedIncrease;
  KXPAttributeFloat* m_friction;
  KXPAttributeFloat* m_timeWarp;
  KXPAttributeFloat* m_velocityDrag;
  KXPAttributeFloat* m_rotationDrag;
  KXPAttributePoint* m_bounceForce;
  KXPAttributeFloat* m_bounce;
  KXPAttributeFloat* m_scoreMultiplier;
  KXPAttributePoint* m_airDrag;
  KXPAttributeFloat* m_platformFriction;
  KXPAttributeFloat* m_gameDirection;
  KXPAttributeBoolean* m_fixedRotation;
};
