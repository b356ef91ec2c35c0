#pragma once

#include <string>

#include "model/core/KXModelComponent.h"

class KXPAttributeEnum;
class KXPAttributeFloat;

// How a unit spawns: the interval between spawns (with its spread) and the way it spawns.
class KXModelComponentSpawner : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentSpawner";
  static constexpr const char* kSpawnRate = "Spawn Rate";
  static constexpr const char* kSpawnAction = "Spawn Action";
  // "Spawn Action" keys.
  static constexpr const char* kPermanentSpawning = "kPermanentSpawning";
  static constexpr const char* kShootingSpawning = "kShootingSpawning";
  static constexpr const char* kNonResetShootingSpawning = "kNonResetShootingSpawning";
  static constexpr const char* kJumpingSpawning = "kJumpingSpawning";

  KXModelComponentSpawner();

  std::string spawnAction() const;
  // Seconds between spawns; its variable value is the spread of the unit's random interval.
  KXPAttributeFloat* spawnRateAttribute() const { return m_spawnRate; }
  float spawnRate() const;
  // Both notify.
  void setSpawnRate(float seconds);
  void setSpawnAction(const std::string& key);

  // The model's entry; a "Spawn Action" that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;

 private:
  KXPAttributeFloat* m_spawnRate;
  KXPAttributeEnum* m_spawnAction;
};
