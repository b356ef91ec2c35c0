#pragma once

#include "model/core/KXModelComponent.h"

class KXPAttributeFloat;

// The forced scrolling of a game-field scene: its speed starts at the minimum and grows by the
// increase up to the maximum.
class KXModelComponentForcedMovement : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentForcedMovement";
  // Documents store the minimum under this spelling.
  static constexpr const char* kForceMin = "Froce Min";
  static constexpr const char* kForceMax = "Force Max";
  static constexpr const char* kForceIncrease = "Force Increase";

  KXModelComponentForcedMovement();

  float forceMin() const;
  float forceMax() const;
  float forceIncrease() const;
  // Both notify.
  void setForceMin(float force);
  void setForceMax(float force);

  KXModel* clone() const override;

 private:
  KXPAttributeFloat* m_forceMin;
  KXPAttributeFloat* m_forceMax;
  KXPAttributeFloat* m_forceIncrease;
};
