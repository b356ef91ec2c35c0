#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModelComponent.h"

class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributePoint;

// Drives its object at a constant velocity; an event multiplies the velocities by the multipliers.
class KXModelComponentMotor : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentMotor";
  static constexpr const char* kLinearVelocity = "Linear Velocity";
  static constexpr const char* kAngularVelocity = "Angular Velocity";
  static constexpr const char* kEvent = "Event";
  static constexpr const char* kLinearMultiplier = "Linear Multiplier";
  static constexpr const char* kAngularMultiplier = "Angular Multiplier";
  static constexpr const char* kAffectedAsset = "Affected asset";

  KXModelComponentMotor();

  cc::CCPoint linearVelocity() const;
  float angularVelocity() const;
  std::string event() const;
  cc::CCPoint linearMultiplier() const;
  float angularMultiplier() const;
  std::string affectedAsset() const;

  KXPAttributePoint* linearVelocityAttribute() const { return m_linearVelocity; }
  KXPAttributeFloat* angularVelocityAttribute() const { return m_angularVelocity; }
  KXPAttributeEnum* eventAttribute() const { return m_event; }

  // Without an event the multipliers and "Affected asset" are hidden; "Affected asset" is offered only
  // to collision events.
  // The model's entry; an "Event" outside the trigger vocabulary is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  void attributeChanged(KXPAttribute* attribute) override;
  // A registered motor with this one's values, so that copies of its owner keep a working motor.
  KXModel* clone() const override;
  // "Affected asset": none and the obstacle assets, when there is at least one. The selected key stays.
  void refreshOptions() override;

 private:
  KXPAttributePoint* m_linearVelocity;
  KXPAttributeFloat* m_angularVelocity;
  KXPAttributeEnum* m_event;
  KXPAttributePoint* m_linearMultiplier;
  KXPAttributeFloat* m_angularMultiplier;
  KXPAttributeEnum* m_affectedAsset;
};
