// KXPObjectAsset, the collision damage rule: whether an object that touches another hurts it.

#include "model/catalogue/KXModelAsset.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelObjectAsset.h"
#include "runtime/components/KXComponentHealth.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"

namespace {

// Used when an invincible character with no damage component touches something; any other
// character without that component deals 0.
constexpr int kInvincibleCharacterDamage = 99;
constexpr int kPlainDamage = 1;

// The kind bit alone would also take a character's hidden bullet spawner for a character.
bool isInvincibleCharacter(const KXPObjectAsset* object) {
  // The cast answers null for a null object as well as for another class, so both come out as not
  // invincible.
  const auto* character = dynamic_cast<const KXPObjectAssetCharacter*>(object);
  return character != nullptr && character->isInvincible();
}

// The attacker's destroy type picks the rule and the victim's kind and destroy type answer it, so
// the test is not symmetric. A Collision attacker hurts any character, but a unit only if that
// unit is EnemyCollision; two Collision units leave each other alone.
bool hits(const KXPObjectAsset* attacker, const KXPObjectAsset* victim) {
  const bool character = (victim->kind() & KXPObjectKindCharacter) != 0;
  const bool unit = (victim->kind() & KXPObjectKindUnit) != 0;
  switch (attacker->destroyType()) {
    case KXPDestroyTypeCollision:
      return character || (unit && victim->destroyType() == KXPDestroyTypeEnemyCollision);
    case KXPDestroyTypeEnemyCollision:
      return unit && victim->destroyType() == KXPDestroyTypeCollision;
    case KXPDestroyTypeAllCollision:
      return unit || character;
    default:
      return false;
  }
}

}  // namespace

void KXPObjectAsset::applyCollisionDamage(KXPObjectAsset* attacker, KXPObjectAsset* victim) {
  if (attacker == nullptr || victim == nullptr) return;
  // Only the attacker's dying state matters here. A dying victim passes on, and its own setState
  // decides what a second death mark does.
  if (attacker->isSpawner() || victim->isSpawner() || attacker->state() == KXPObjectStateDying) return;
  const KXModelObjectAsset* model = attacker->assetModel();
  const KXModelAsset* asset = model != nullptr ? model->asset() : nullptr;
  if (asset == nullptr) return;

  int amount = kPlainDamage;
  float seconds = 0.0f;
  // A damage component overrides everything else, even for a character. Without one, a character
  // deals 99 or 0 and any other asset deals 1 with no delay.
  if (const auto* damage =
          dynamic_cast<const KXModelComponentDamage*>(asset->componentOfClass(KXModelComponentDamage::kClassName))) {
    amount = damage->damage();
    seconds = damage->damageDelay();
  } else if (asset->isClass(KXModelAssetCharacter::kClassName)) {
    amount = isInvincibleCharacter(attacker) ? kInvincibleCharacterDamage : 0;
  }
  if (amount <= 0) return;
  if (isInvincibleCharacter(victim)) return;
  if (!hits(attacker, victim)) return;

  if (KXComponentHealth* health = victim->healthComponent()) {
    health->damage(amount, seconds);
    // Also when the hit itself was refused: a victim left without health still dies.
    if (health->health() <= 0) health->startDeath();
    return;
  }
  // Without a health component there is nothing to subtract from, so an amount of 1 is as fatal as
  // 99.
  victim->markForDeath();
}
