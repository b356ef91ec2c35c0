/*
 * Answers for a placed unit from three sources: its own attributes, the linked obstacle asset, and
 * the attributes of up to two kept components. Pointers to the component attributes are cached,
 * and adding, removing or loading components refreshes them through keepWakeup and keepSpawner. A
 * change of object type arrives in attributeChanged, which writes a whole preset into the other
 * attributes. These stay editable afterwards, so the object type alone does not tell how a unit
 * collides or moves.
 */
#include "model/catalogue/KXModelObjectAssetUnit.h"

#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "platform/DebugLog.h"

using namespace cc;
using namespace kx_attributes;

namespace {

// Attributes of the kept components.
const char* const kWakeUp = "Wake Up";
const char* const kWakeupDistance = "Wakeup Distance";
const char* const kSleep = "Sleep";
const char* const kSleepDistance = "Sleep Distance";
const char* const kSpawnRate = "Spawn Rate";
const char* const kSpawnAction = "Spawn Action";

using Unit = KXModelObjectAssetUnit;

// The settings that one object type stands for. linearVelocity counts only when setsVelocity is
// true; otherwise the unit's velocities are left alone.
struct Preset {
  const char* objectType;
  const char* collisionType;
  const char* destroyType;
  const char* movementType;
  bool setsVelocity;
  CCPoint linearVelocity;
};

// One row for each "Object Type" choice; a type without a row would change nothing. The two
// bullets differ in what they destroy and in direction: the enemy's starts at (-20, 0), the
// character's at (20, 0).
const Preset kPresets[] = {
    {Unit::kDecorationObjectType, Unit::kNoCollision, Unit::kDestroyNo, Unit::kMovementLinear, false, CCPointZero},
    {Unit::kPlatformObjectType, Unit::kCharacterCollision, Unit::kDestroyNo, Unit::kMovementLinear, false, CCPointZero},
    {Unit::kPhysicsObjectType, Unit::kCharacterCollision, Unit::kDestroyNo, Unit::kMovementPhysics, false, CCPointZero},
    {Unit::kEnemyObjectType, Unit::kCharacterCollision, Unit::kDestroyCollision, Unit::kMovementLinear, false,
     CCPointZero},
    {Unit::kBulletObjectType, Unit::kNoCollision, Unit::kDestroyCollision, Unit::kMovementLinear, true,
     CCPoint(-20.0f, 0.0f)},
    {Unit::kBulletCharacterObjectType, Unit::kNoCollision, Unit::kDestroyEnemyCollision, Unit::kMovementLinear, true,
     CCPoint(20.0f, 0.0f)},
    {Unit::kWheelObjectType, Unit::kCharacterCollision, Unit::kDestroyNo, Unit::kMovementPhysics, false, CCPointZero},
};

// Yields null for a null component as well as for an attribute of another kind, so callers have a
// single pointer to test.
template <class Kind>
Kind* attributeOf(const KXModelComponent* component, const char* name) {
  return component != nullptr ? dynamic_cast<Kind*>(component->attributeNamed(name)) : nullptr;
}

}  // namespace

KXModelObjectAssetUnit::KXModelObjectAssetUnit(const std::string& className) : KXModelObjectAsset(className) {
  m_objectType = addEnum(this, "Object Type",
                         {{"Platform", kPlatformObjectType},
                          {"Physics Object", kPhysicsObjectType},
                          {"Enemy", kEnemyObjectType},
                          {"Enemy Bullet", kBulletObjectType},
                          {"Character Bullet", kBulletCharacterObjectType},
                          {"Decoration", kDecorationObjectType},
                          {"Wheel", kWheelObjectType}});
  m_objectType->setCaption("Preset");
  // Loading and copying run in index order, so the object type must come first: its preset is
  // applied, then the unit's own values replace it. For an enemy stored as "No Collide", the
  // preset writes kCharacterCollision and the later "Collision Type" puts kNoCollision back.
  moveAttribute(m_objectType, 0);
  m_movement = addAttributeOfKind<KXPAttributeGroup>("Movement");
  m_movementType =
      addEnum(this, "Movement Type", {{"Fixed", kMovementLinear}, {"Physics", kMovementPhysics}}, 0, m_movement);
  // Captions and names cross over here: the attribute named "Movement Type" is captioned "Object
  // Type", while the one named "Object Type" is captioned "Preset". Look attributes up by name,
  // not by caption.
  m_movementType->setCaption("Object Type");
  // Must follow the move of the object type to 0. Done earlier, that move would push this
  // attribute from 1 to 2, behind "Name".
  moveAttribute(m_movementType, 1);
  m_linearVelocity = addAttributeOfKind<KXPAttributePoint>("Linear Velocity", 1, m_movement);
  m_linearVelocity->setDefaultValue(CCPointZero);
  m_angularVelocity = addAttributeOfKind<KXPAttributeFloat>("Angular Velocity", 1, m_movement);
  m_angularVelocity->setDefaultValue(0.0f);
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_collisionType = addEnum(this, "Collision Type", {{"No Collide", kNoCollision}, {"Collide", kCharacterCollision}}, 0,
                            m_properties);
  // A new unit collides, although "No Collide" is listed first.
  m_collisionType->setValue(kCharacterCollision);
  m_destroyType = addEnum(this, "Destroy Type",
                          {{"No Destroy", kDestroyNo},
                           {"Destroy Character", kDestroyCollision},
                           {"Destroy Enemy", kDestroyEnemyCollision},
                           {"Destroy All", kDestroyAllCollision}},
                          0, m_properties);
}

std::string KXModelObjectAssetUnit::objectType() const { return m_objectType->value(); }
std::string KXModelObjectAssetUnit::movementType() const { return m_movementType->value(); }
std::string KXModelObjectAssetUnit::collisionType() const { return m_collisionType->value(); }
std::string KXModelObjectAssetUnit::destroyType() const { return m_destroyType->value(); }
CCPoint KXModelObjectAssetUnit::linearVelocity() const { return m_linearVelocity->value(); }
CCPoint KXModelObjectAssetUnit::linearVelocityVariance() const { return m_linearVelocity->variableValue(); }
float KXModelObjectAssetUnit::angularVelocity() const { return m_angularVelocity->value(); }
float KXModelObjectAssetUnit::angularVelocityVariance() const { return m_angularVelocity->variableValue(); }

// The cast covers both a missing asset and one of another kind; the asset getters below rely on
// this null.
KXModelAssetObstacle* KXModelObjectAssetUnit::obstacleAsset() const {
  return dynamic_cast<KXModelAssetObstacle*>(asset());
}

KXModelAnimation* KXModelObjectAssetUnit::idleAnimation() const {
  const KXModelAssetObstacle* obstacle = obstacleAsset();
  return obstacle != nullptr ? obstacle->idleAnimation() : nullptr;
}

KXModelAnimation* KXModelObjectAssetUnit::defeatedAnimation() const {
  const KXModelAssetObstacle* obstacle = obstacleAsset();
  return obstacle != nullptr ? obstacle->defeatedAnimation() : nullptr;
}

KXModelSound* KXModelObjectAssetUnit::deathSound() const {
  const KXModelAssetObstacle* obstacle = obstacleAsset();
  return obstacle != nullptr ? obstacle->deathSound() : nullptr;
}

KXModelSound* KXModelObjectAssetUnit::wakeUpSound() const {
  const KXModelAssetObstacle* obstacle = obstacleAsset();
  return obstacle != nullptr ? obstacle->wakeUpSound() : nullptr;
}

KXModelSound* KXModelObjectAssetUnit::idleSound() const {
  const KXModelAssetObstacle* obstacle = obstacleAsset();
  return obstacle != nullptr ? obstacle->idleSound() : nullptr;
}

// The test is on the attribute, not the component, so a wake-up component that lacks "Wake Up"
// also answers kNoWakeup. The other component getters fall back in the same way.
std::string KXModelObjectAssetUnit::wakeupType() const {
  return m_wakeUpKey != nullptr ? m_wakeUpKey->value() : kNoWakeup;
}

float KXModelObjectAssetUnit::wakeupDistance() const {
  return m_wakeupDistance != nullptr ? m_wakeupDistance->value() : 0.0f;
}

std::string KXModelObjectAssetUnit::sleepType() const { return m_sleepKey != nullptr ? m_sleepKey->value() : kNoSleep; }

float KXModelObjectAssetUnit::sleepDistance() const {
  return m_sleepDistance != nullptr ? m_sleepDistance->value() : 0.0f;
}

std::string KXModelObjectAssetUnit::spawnAction() const {
  return m_spawnAction != nullptr ? m_spawnAction->value() : std::string();
}

bool KXModelObjectAssetUnit::hasSpawner() const { return m_spawner != nullptr; }

float KXModelObjectAssetUnit::spawnInterval() const {
  // A spawner without a float "Spawn Rate" gives 1 too, even though hasSpawner() is then true.
  return m_spawnRate != nullptr ? m_spawnRate->randomValue() : 1.0f;
}

void KXModelObjectAssetUnit::setCollisionType(const std::string& key) { m_collisionType->setValue(key); }

void KXModelObjectAssetUnit::setDestroyType(const std::string& key) { m_destroyType->setValue(key); }

void KXModelObjectAssetUnit::setLinearVelocity(const CCPoint& velocity) { m_linearVelocity->setValue(velocity); }

void KXModelObjectAssetUnit::setSpawning(bool spawning) {
  if (!spawning) {
    KXModelComponent* spawner = m_spawner;
    if (spawner == nullptr) return;
    removeComponent(spawner);
    keepSpawner(nullptr);
    return;
  }
  KXModelController* controller = KXModelController::sharedInstance();
  // The factory is asked for first, and the cast turns a model that is no component into null, so
  // both failures end in the log line below with the unit unchanged.
  KXModelComponent* spawner = controller->hasFactory(kSpawnerClass)
                                  ? dynamic_cast<KXModelComponent*>(controller->createModel(kSpawnerClass))
                                  : nullptr;
  if (spawner == nullptr) {
    debugLog("[KXModelObjectAssetUnit] - %s: no %s to spawn with", kx_document::describe(*this).c_str(),
             kSpawnerClass);
    return;
  }
  // Goes through this class's override, which recognises the spawner class and caches its
  // attributes. The spawn setters have an effect only after this.
  addComponent(spawner);
}

void KXModelObjectAssetUnit::setSpawnAction(const std::string& key) {
  if (m_spawnAction != nullptr) m_spawnAction->setValue(key);
}

void KXModelObjectAssetUnit::setSpawnRate(float seconds) {
  if (m_spawnRate != nullptr) m_spawnRate->setValue(seconds);
}

void KXModelObjectAssetUnit::addComponent(KXModelComponent* component) {
  // The base gets the component first, so it is handed on before the unit caches pointers into it.
  KXModelObjectAsset::addComponent(component);
  if (component == nullptr) return;
  if (component->isClass(kWakeupClass)) keepWakeup(component);
  if (component->isClass(kSpawnerClass)) keepSpawner(component);
}

void KXModelObjectAssetUnit::removeComponent(KXModelComponent* component) {
  KXModelObjectAsset::removeComponent(component);
  if (component == nullptr) return;
  // Compares addresses, so removing another component of the same class leaves the kept one in
  // place. It also reads nothing from the component, which the base call may have let go.
  if (component == m_wakeup) keepWakeup(nullptr);
  if (component == m_spawner) keepSpawner(nullptr);
}

void KXModelObjectAssetUnit::loadConnections(const CCDictionary* entry) {
  KXModelObjectAsset::loadConnections(entry);
  // The lookups need the component list that the base call has just loaded. When a class is not
  // found, the null clears whatever was cached before.
  keepWakeup(componentOfClass(kWakeupClass));
  keepSpawner(componentOfClass(kSpawnerClass));
}

KXModel* KXModelObjectAssetUnit::clone() const {
  KXModelObjectAssetUnit* copy = new KXModelObjectAssetUnit();
  KXModelController* controller = KXModelController::sharedInstance();
  // A copy that the controller does not take in is handed to keepUntilClean, so the caller gets a
  // usable pointer either way and does not own it.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->cloneComponentsFrom(this);
  // Copying the object type can apply its preset to the copy; the attributes after it in index
  // order then bring over this unit's actual settings.
  copy->copyFrom(this);
  return copy;
}

void KXModelObjectAssetUnit::attributeChanged(KXPAttribute* attribute) {
  KXModelObjectAsset::attributeChanged(attribute);
  // Both velocities are shown whichever movement type was chosen, since fixed and physics movement
  // both use them, in different units.
  if (attribute == m_movementType) {
    m_linearVelocity->show();
    m_angularVelocity->show();
  } else if (attribute == m_objectType) {
    applyObjectTypePreset();
  }
}

bool KXModelObjectAssetUnit::acceptsAsset(const KXModel& model) const {
  // The same test as in obstacleAsset(), so an asset accepted here is one that the asset getters
  // can read.
  return dynamic_cast<const KXModelAssetObstacle*>(&model) != nullptr;
}

// Replaces the component and its four attribute pointers together. Passing null clears them all,
// so no pointer into the previous component stays behind.
void KXModelObjectAssetUnit::keepWakeup(KXModelComponent* component) {
  m_wakeup = component;
  m_wakeUpKey = attributeOf<KXPAttributeEnum>(component, kWakeUp);
  m_wakeupDistance = attributeOf<KXPAttributeFloat>(component, kWakeupDistance);
  m_sleepKey = attributeOf<KXPAttributeEnum>(component, kSleep);
  m_sleepDistance = attributeOf<KXPAttributeFloat>(component, kSleepDistance);
}

// Same rule as keepWakeup: a null component also resets the spawn rate and action, which makes
// their setters do nothing.
void KXModelObjectAssetUnit::keepSpawner(KXModelComponent* component) {
  m_spawner = component;
  m_spawnRate = attributeOf<KXPAttributeFloat>(component, kSpawnRate);
  m_spawnAction = attributeOf<KXPAttributeEnum>(component, kSpawnAction);
}

// Overwrites collision, destroy and movement type whatever they held before. A key that matches no
// row leaves the unit as it was.
void KXModelObjectAssetUnit::applyObjectTypePreset() {
  const std::string& type = m_objectType->value();
  for (const Preset& preset : kPresets) {
    if (type != preset.objectType) continue;
    m_collisionType->setValue(preset.collisionType);
    m_destroyType->setValue(preset.destroyType);
    // This change can lead back into attributeChanged, but only to its movement branch. The preset
    // must not write m_objectType, or it would start itself again.
    m_movementType->setValue(preset.movementType);
    // Only bullets replace the velocities. A unit switched from "Character Bullet" to "Enemy"
    // therefore keeps (20, 0) as its linear velocity.
    if (preset.setsVelocity) {
      m_linearVelocity->setValue(preset.linearVelocity);
      m_angularVelocity->setValue(0.0f);
    }
    return;
  }
}
