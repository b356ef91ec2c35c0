#include "model/catalogue/KXModelComponentSpawner.h"

#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"

using namespace kx_attributes;

KXModelComponentSpawner::KXModelComponentSpawner() : KXModelComponent(kClassName) {
  m_spawnRate = addFloat(this, kSpawnRate, 1.0f, 1);
  m_spawnAction = addEnum(this, kSpawnAction,
                          {{"Permanent", kPermanentSpawning},
                           {"Shooting", kShootingSpawning},
                           {"Single Shooting", kNonResetShootingSpawning},
                           {"Jumping", kJumpingSpawning}});
}

std::string KXModelComponentSpawner::spawnAction() const { return m_spawnAction->value(); }

float KXModelComponentSpawner::spawnRate() const { return m_spawnRate->value(); }

void KXModelComponentSpawner::setSpawnRate(float seconds) { m_spawnRate->setValue(seconds); }

void KXModelComponentSpawner::setSpawnAction(const std::string& key) { m_spawnAction->setValue(key); }

KXModel* KXModelComponentSpawner::clone() const { return registerCopy(new KXModelComponentSpawner()); }
