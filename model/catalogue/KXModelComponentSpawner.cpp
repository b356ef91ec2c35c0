/*
 * Stores a spawn interval and a spawn mode as attributes and passes reads and writes straight
 * through to them. The constructor creates both, and one table of modes serves the enum's choices
 * as well as the check made after loading.
 */
#include "model/catalogue/KXModelComponentSpawner.h"

#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"

using namespace kx_attributes;

namespace {

using Spawner = KXModelComponentSpawner;

// Captions and keys differ on purpose of storage: "Single Shooting" is kept as
// kNonResetShootingSpawning. A caption can change freely, but a changed key no longer matches
// entries that hold the old one.
const EnumItems kSpawnActionItems = {{"Permanent", Spawner::kPermanentSpawning},
                                     {"Shooting", Spawner::kShootingSpawning},
                                     {"Single Shooting", Spawner::kNonResetShootingSpawning},
                                     {"Jumping", Spawner::kJumpingSpawning}};

}  // namespace

KXModelComponentSpawner::KXModelComponentSpawner() : KXModelComponent(kClassName) {
  m_spawnRate = addFloat(this, kSpawnRate, 1.0f, 1);
  m_spawnAction = addEnum(this, kSpawnAction, kSpawnActionItems);
}

std::string KXModelComponentSpawner::spawnAction() const { return m_spawnAction->value(); }

float KXModelComponentSpawner::spawnRate() const { return m_spawnRate->value(); }

void KXModelComponentSpawner::setSpawnRate(float seconds) { m_spawnRate->setValue(seconds); }

void KXModelComponentSpawner::setSpawnAction(const std::string& key) { m_spawnAction->setValue(key); }

void KXModelComponentSpawner::loadAttributes(const cc::CCDictionary* entry) {
  KXModelComponent::loadAttributes(entry);
  // Needs the base call before it, which puts the entry's key into the enum.
  kx_catalogue::reportUnknownKey(m_spawnAction, kSpawnActionItems);
}

KXModel* KXModelComponentSpawner::clone() const { return registerCopy(new KXModelComponentSpawner()); }
