#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXModelObjectAsset.h"

class KXModelAnimation;
class KXModelAssetObstacle;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeGroup;
class KXPAttributePoint;

// An obstacle asset placed as a unit: a platform, a loose physics object, an enemy, an enemy or
// character bullet, a decoration or a wheel. Its object type is a preset of the collision, destroy and
// movement settings. Two optional components of its own extend it: a wake-up component (when it wakes
// up and falls asleep) and a spawner (it makes copies of itself); the unit keeps the first of each
// class from its component list.
//
// Its attribute array starts "Object Type", "Movement Type", "Name": the order of loading and of
// index-wise copies.
class KXModelObjectAssetUnit : public KXModelObjectAsset {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetUnit";
  static constexpr const char* kWakeupClass = "KXModelComponentWakeup";
  static constexpr const char* kSpawnerClass = "KXModelComponentSpawner";
  // "Object Type" keys.
  static constexpr const char* kPlatformObjectType = "kPlatformObjectType";
  static constexpr const char* kPhysicsObjectType = "kPhysicsObjectType";
  static constexpr const char* kEnemyObjectType = "kEnemyObjectType";
  static constexpr const char* kBulletObjectType = "kBulletObjectType";
  static constexpr const char* kBulletCharacterObjectType = "kBulletCharacterObjectType";
  static constexpr const char* kDecorationObjectType = "kDecorationObjectType";
  static constexpr const char* kWheelObjectType = "kWheelObjectType";
  // "Movement Type" keys.
  static constexpr const char* kMovementLinear = "kMovementLinear";
  static constexpr const char* kMovementPhysics = "kMovementPhysics";
  // "Collision Type" keys.
  static constexpr const char* kNoCollision = "kNoCollision";
  static constexpr const char* kCharacterCollision = "kCharacterCollision";
  // "Destroy Type" keys.
  static constexpr const char* kDestroyNo = "kDestroyNo";
  static constexpr const char* kDestroyCollision = "kDestroyCollision";
  static constexpr const char* kDestroyEnemyCollision = "kDestroyEnemyCollision";
  static constexpr const char* kDestroyAllCollision = "kDestroyAllCollision";
  // What the component getters answer without their component.
  static constexpr const char* kNoWakeup = "kNoWakeup";
  static constexpr const char* kNoSleep = "kNoSleep";

  explicit KXModelObjectAssetUnit(const std::string& className = kClassName);

  std::string objectType() const;
  std::string movementType() const;
  std::string collisionType() const;
  std::string destroyType() const;
  // Points per 1/32 s for fixed movement, metres per second for physics movement; the variance is per
  // axis.
  cc::CCPoint linearVelocity() const;
  cc::CCPoint linearVelocityVariance() const;
  // 1/32 radian per second for fixed movement, radians per second for physics movement.
  float angularVelocity() const;
  float angularVelocityVariance() const;

  // The obstacle asset's values; null without an asset.
  KXModelAssetObstacle* obstacleAsset() const;
  KXModelAnimation* idleAnimation() const;
  KXModelAnimation* defeatedAnimation() const;
  KXModelSound* deathSound() const;
  KXModelSound* wakeUpSound() const;
  KXModelSound* idleSound() const override;

  // The wake-up component's values; "kNoWakeup", 0, "kNoSleep" and 0 without one.
  std::string wakeupType() const;
  float wakeupDistance() const;
  std::string sleepType() const;
  float sleepDistance() const;
  // The spawner's "Spawn Action"; empty without a spawner.
  std::string spawnAction() const;
  bool hasSpawner() const override;
  // Seconds: the spawner's "Spawn Rate" with its spread, drawn anew at each call; 1 without a spawner.
  float spawnInterval() const override;
  // The kept components (also in the component list), or null.
  KXModelComponent* wakeupComponent() const { return m_wakeup; }
  KXModelComponent* spawnerComponent() const { return m_spawner; }

  void setCollisionType(const std::string& key);
  void setDestroyType(const std::string& key);
  void setLinearVelocity(const cc::CCPoint& velocity);
  // True: a new registered spawner component joins the list and is kept (nothing, with a log line,
  // when the class cannot be made). False: the kept spawner leaves the list and is forgotten.
  void setSpawning(bool spawning);
  // Forwarded to the kept spawner; nothing without one.
  void setSpawnAction(const std::string& key);
  void setSpawnRate(float seconds);

  // The compound's, then a wake-up or spawner component becomes the kept one of its class.
  void addComponent(KXModelComponent* component) override;
  // The compound's, then the kept component is forgotten when it is this one.
  void removeComponent(KXModelComponent* component) override;
  // The asset object's entry; a type that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // The asset object's links, then the first component of each class is kept.
  void loadConnections(const cc::CCDictionary* entry) override;
  // A registered unit with a copy of each component (the copies are kept) and of every attribute.
  KXModel* clone() const override;
  // A new "Object Type" applies its preset; a new "Movement Type" shows the velocities.
  void attributeChanged(KXPAttribute* attribute) override;

 protected:
  bool acceptsAsset(const KXModel& model) const override;
  const char* acceptedAsset() const override { return "an obstacle asset"; }

 private:
  void keepWakeup(KXModelComponent* component);
  void keepSpawner(KXModelComponent* component);
  void applyObjectTypePreset();

  KXPAttributeEnum* m_objectType;
  KXPAttributeGroup* m_movement;
  KXPAttributeEnum* m_movementType;
  KXPAttributePoint* m_linearVelocity;
  KXPAttributeFloat* m_angularVelocity;
  KXPAttributeGroup* m_properties;
  KXPAttributeEnum* m_collisionType;
  KXPAttributeEnum* m_destroyType;
  // The kept components and the attributes of theirs that the unit reads (null when missing).
  KXModelComponent* m_wakeup = nullptr;
  KXPAttributeEnum* m_wakeUpKey = nullptr;
  KXPAttributeFloat* m_wakeupDistance = nullptr;
  KXPAttributeEnum* m_sleepKey = nullptr;
  KXPAttributeFloat* m_sleepDistance = nullptr;
  KXModelComponent* m_spawner = nullptr;
  KXPAttributeFloat* m_spawnRate = nullptr;
  KXPAttributeEnum* m_spawnAction = nullptr;
};
