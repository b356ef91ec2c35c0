#pragma once

#include "model/core/KXModelComponent.h"

class KXPAttributeFloat;

// How much a collision with its asset hurts, and how long the victim is then invulnerable.
class KXModelComponentDamage : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentDamage";
  static constexpr const char* kDamage = "Damage";
  static constexpr const char* kDamageDelay = "Damage delay";

  KXModelComponentDamage();

  // Hit points per hit, truncated toward zero, saturating.
  int damage() const;
  float damageDelay() const;  // seconds
  // Both notify.
  void setDamage(int damage);
  void setDamageDelay(float seconds);

  KXModel* clone() const override;

 private:
  KXPAttributeFloat* m_damage;
  KXPAttributeFloat* m_damageDelay;
};
