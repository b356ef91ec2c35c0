#pragma once

#include <string>

#include "model/core/KXModelComponent.h"

class KXPAttributeEnum;
class KXPAttributeFloat;

// When a unit wakes up and falls asleep again. The distances are offered only to the modes that use
// them.
class KXModelComponentWakeup : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentWakeup";
  static constexpr const char* kWakeUp = "Wake Up";
  static constexpr const char* kWakeupDistance = "Wakeup Distance";
  static constexpr const char* kSleep = "Sleep";
  static constexpr const char* kSleepDistance = "Sleep Distance";
  // Keys as documents store them: the distance-based wake-up is "kTimeBasedWakeup", and a disabled
  // sleep is "kNoWakeup" too.
  static constexpr const char* kNoWakeup = "kNoWakeup";
  static constexpr const char* kTimeBasedWakeup = "kTimeBasedWakeup";
  static constexpr const char* kCollisionBasedWakeup = "kCollisionBasedWakeup";
  static constexpr const char* kDistanceBasedSleep = "kDistanceBasedSleep";

  KXModelComponentWakeup();

  std::string wakeUp() const;
  float wakeupDistance() const;  // points
  std::string sleep() const;
  float sleepDistance() const;  // points

  // The model's entry, then each distance is shown when its mode uses it; a mode that is none of its
  // choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // Each distance is shown when its mode uses it and hidden otherwise.
  void attributeChanged(KXPAttribute* attribute) override;
  KXModel* clone() const override;

 private:
  KXPAttributeEnum* m_wakeUp;
  KXPAttributeFloat* m_wakeupDistance;
  KXPAttributeEnum* m_sleep;
  KXPAttributeFloat* m_sleepDistance;
};
