#pragma once

#include "model/core/KXModelComponent.h"

class KXModelAnimation;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeFloat;
class KXPAttributeSound;

// Hit points and lives of an asset, with the animation and sound of each applied hit and the delay
// from the fatal hit to the death. The remaining lives are the character's lives on the game field.
class KXModelComponentHealth : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentHealth";
  static constexpr const char* kTakingDamageAnimation = "Taking Damage Anim.";
  static constexpr const char* kTakingDamageSound = "Taking Damage Sound";
  static constexpr const char* kDeathDelay = "Death Delay";
  static constexpr const char* kHealth = "Health";
  static constexpr const char* kLives = "Lives";

  KXModelComponentHealth();

  KXModelAnimation* takingDamageAnimation() const;
  KXModelSound* takingDamageSound() const;
  float deathDelay() const;  // seconds
  // Truncated toward zero, saturating.
  int health() const;
  int lives() const;
  // Set from "Lives" when the model is read (and again by the data loader once the document is
  // complete); the game field takes one for each lost life.
  int remainingLives() const { return m_remainingLives; }
  void setRemainingLives(int lives) { m_remainingLives = lives; }

  KXPAttributeAnimation* takingDamageAnimationAttribute() const { return m_takingDamageAnimation; }

  // The model's entry, then the remaining lives from "Lives".
  void loadAttributes(const cc::CCDictionary* entry) override;
  // A registered copy whose remaining lives start from its "Lives", as a model read from a document.
  KXModel* clone() const override;

 private:
  KXPAttributeAnimation* m_takingDamageAnimation;
  KXPAttributeSound* m_takingDamageSound;
  KXPAttributeFloat* m_deathDelay;
  KXPAttributeFloat* m_health;
  KXPAttributeFloat* m_lives;
  int m_remainingLives = 1;
};
