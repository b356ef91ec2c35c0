// KXPObjectAsset, the collision damage rule.

#include <gtest/gtest.h>

#include <string>

#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "runtime/components/KXComponentHealth.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;
using namespace runtime_testing;

namespace {

// The tests hand an attacker and a victim straight to applyCollisionDamage, always in that order,
// so no probe has to be moved or made to overlap another. A victim without a health component
// shows a hit by its mark for death, one with a health component by its remaining points.
class DamageRuleTest : public RuntimeTest {
 protected:
  // The shared settings controller goes before the base class tears down, so settings made by one
  // test do not reach the next.
  void TearDown() override {
    KXPSettingsController::purgeSharedInstance();
    RuntimeTest::TearDown();
  }
  // An object of an obstacle asset with that kind and destroy type (and a health component of that
  // many points when health > 0).
  static ProbeAsset* object(unsigned int kind, int destroyType, int health = 0) {
    KXModelAssetObstacle* asset = boxObstacle(10.0f, 10.0f);
    // With health left at 0 no component is added at all, which is a different case from a
    // component holding zero points.
    if (health > 0) {
      auto* component = made<KXModelComponentHealth>();
      setFloat(component, KXModelComponentHealth::kHealth, static_cast<float>(health));
      asset->addComponent(component);
    }
    ProbeAsset* probe = ProbeAsset::create(placedUnit(asset, CCPointZero));
    // The kind is set on the probe itself, so a victim of the character kind still stands on an
    // obstacle asset.
    probe->setKind(kind);
    probe->setDestroyType(destroyType);
    return probe;
  }
};

}  // namespace

TEST_F(DamageRuleTest, TheAttackersDestroyTypeDecidesWhoIsHit) {
  // The order matters twice: it is the column order of the hit table, and kUnit0 to kUnit3 must
  // stay consecutive because the destroy type is computed from them. kVictims comes last and gives
  // the number of columns.
  enum Victim { kCharacter, kUnit0, kUnit1, kUnit2, kUnit3, kOther, kVictims };
  const struct {
    int attacker;
    bool hit[kVictims];
  } rows[] = {
      {KXPDestroyTypeNone, {false, false, false, false, false, false}},
      // Enemies kill characters and the player's bullets.
      {KXPDestroyTypeCollision, {true, false, false, true, false, false}},
      // The player's bullets kill enemies.
      {KXPDestroyTypeEnemyCollision, {false, false, true, false, false, false}},
      {KXPDestroyTypeAllCollision, {true, true, true, true, true, false}},
  };
  for (const auto& row : rows) {
    for (int victim = 0; victim < kVictims; ++victim) {
      // kOther gets kind 0, neither character nor unit, and even the attacker that hits all the
      // others leaves it alone.
      const unsigned int kind = victim == kCharacter ? KXPObjectKindCharacter
                                : victim == kOther   ? 0u
                                                     : KXPObjectKindUnit;
      // The distance from kUnit0 is the unit's destroy type: kUnit2 gives 2, for instance. The
      // character and the other object get no destroy type, so their kind alone decides.
      const int destroyType = victim >= kUnit0 && victim <= kUnit3 ? victim - kUnit0 : KXPDestroyTypeNone;
      // Both probes are new for each cell, since a mark left by an earlier hit would make the next
      // expectation meaningless.
      ProbeAsset* attacker = object(KXPObjectKindUnit, row.attacker);
      ProbeAsset* target = object(kind, destroyType);
      KXPObjectAsset::applyCollisionDamage(attacker, target);
      EXPECT_EQ(target->isMarkedForDeath(), row.hit[victim]) << "attacker " << row.attacker << " victim " << victim;
    }
  }
}

TEST_F(DamageRuleTest, SpawnersDyingAttackersAndInvincibleCharactersAreLeftAlone) {
  SmallField field;
  // In the table test above this pairing ends in a hit, so each refusal below comes from the one
  // condition set just before it. That is why each spawner flag is cleared again before the next
  // case.
  ProbeAsset* enemy = object(KXPObjectKindUnit, KXPDestroyTypeCollision);
  ProbeAsset* victim = object(KXPObjectKindCharacter, KXPDestroyTypeNone);
  victim->setSpawner(true);
  KXPObjectAsset::applyCollisionDamage(enemy, victim);
  EXPECT_FALSE(victim->isMarkedForDeath()) << "a spawner takes nothing";
  victim->setSpawner(false);
  enemy->setSpawner(true);
  KXPObjectAsset::applyCollisionDamage(enemy, victim);
  EXPECT_FALSE(victim->isMarkedForDeath()) << "and deals nothing";
  enemy->setSpawner(false);
  enemy->setState(KXPObjectStateDying);
  KXPObjectAsset::applyCollisionDamage(enemy, victim);
  EXPECT_FALSE(victim->isMarkedForDeath()) << "a dying attacker deals nothing";

  // A second attacker is needed because the first one is dying by now and would deal nothing
  // whatever the character's state.
  ProbeAsset* killer = object(KXPObjectKindUnit, KXPDestroyTypeCollision);
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  character->setInvincible(true);
  KXPObjectAsset::applyCollisionDamage(killer, character);
  EXPECT_FALSE(character->isMarkedForDeath());
  character->setInvincible(false);
  // The same hit on the same character now succeeds, which shows that invincibility alone stopped
  // the previous one.
  KXPObjectAsset::applyCollisionDamage(killer, character);
  EXPECT_TRUE(character->isMarkedForDeath());
  character->update(1.0f / 60.0f);
  EXPECT_EQ(character->state(), KXPObjectStateDying) << "its own update takes the mark";
}

TEST_F(DamageRuleTest, TheAmountComesFromTheDamageComponentOrFromTheCharactersInvincibility) {
  SmallField field;
  // A character without a damage component deals 99 while invincible, nothing otherwise.
  KXPObjectAssetCharacter* character = characterOn(field, characterAsset(), CCPoint(100.0f, 100.0f));
  ASSERT_NE(character, nullptr);
  // 200 points leave room for the whole amount: 200 - 99 = 101. With fewer than 99 points the
  // exact amount could not be read from the rest.
  ProbeAsset* enemy = object(KXPObjectKindUnit, KXPDestroyTypeCollision, 200);
  KXComponentHealth* health = enemy->healthComponent();
  ASSERT_NE(health, nullptr);
  // The roles are turned round here: the character is the attacker and the unit loses the points.
  KXPObjectAsset::applyCollisionDamage(character, enemy);
  EXPECT_EQ(health->health(), 200);
  character->setInvincible(true);
  KXPObjectAsset::applyCollisionDamage(character, enemy);
  EXPECT_EQ(health->health(), 101);

  // "Damage" is truncated: 0.9 deals nothing.
  const struct {
    float damage;
    // The victim starts with 3 points: 2.0 leaves 3 - 2 = 1, and 5.0 would leave -2 but the points
    // stop at 0.
    int left;
  } rows[] = {{0.9f, 3}, {2.0f, 1}, {5.0f, 0}};
  for (const auto& row : rows) {
    // Each row builds its own asset, so that one attacker never carries the damage components of
    // earlier rows.
    KXModelAssetObstacle* asset = boxObstacle(10.0f, 10.0f);
    auto* damage = made<KXModelComponentDamage>();
    setFloat(damage, KXModelComponentDamage::kDamage, row.damage);
    asset->addComponent(damage);
    ProbeAsset* attacker = ProbeAsset::create(placedUnit(asset, CCPointZero));
    attacker->setDestroyType(KXPDestroyTypeCollision);
    ProbeAsset* victim = object(KXPObjectKindCharacter, KXPDestroyTypeNone, 3);
    KXPObjectAsset::applyCollisionDamage(attacker, victim);
    EXPECT_EQ(victim->healthComponent()->health(), row.left) << row.damage;
    // Reaching zero starts the dying countdown in the health component at once, while the mark for
    // death is still absent.
    EXPECT_EQ(victim->healthComponent()->isDying(), row.left == 0) << row.damage;
    EXPECT_FALSE(victim->isMarkedForDeath()) << "the health component decides when";
  }
}

TEST_F(DamageRuleTest, AVictimLeftWithoutHealthDiesEvenWhenTheHitItselfIsRefused) {
  KXModelAssetObstacle* asset = boxObstacle(10.0f, 10.0f);
  auto* damage = made<KXModelComponentDamage>();
  damage->setDamage(1);
  // A delay this long keeps the victim invulnerable for the rest of the test, so the second hit is
  // certain to be refused.
  damage->setDamageDelay(60.0f);
  asset->addComponent(damage);
  ProbeAsset* attacker = ProbeAsset::create(placedUnit(asset, CCPointZero));
  attacker->setDestroyType(KXPDestroyTypeCollision);
  // One point against a damage of 1 means that the first hit already empties the health.
  ProbeAsset* victim = object(KXPObjectKindCharacter, KXPDestroyTypeNone, 1);
  KXComponentHealth* health = victim->healthComponent();
  KXPObjectAsset::applyCollisionDamage(attacker, victim);
  ASSERT_TRUE(health->isDying());
  // The countdown of "Death Delay" 0 ends at the next update; a refused second hit starts nothing new.
  health->update(0.0f);
  // A step of zero seconds is enough to finish a countdown of zero, and it uses up nothing of the
  // 60 second damage delay. The mark has now taken the place of the countdown, so a later isDying
  // can only come from the second hit.
  EXPECT_TRUE(victim->isMarkedForDeath());
  EXPECT_FALSE(health->isDying());
  KXPObjectAsset::applyCollisionDamage(attacker, victim);
  EXPECT_TRUE(health->isDying()) << "invulnerable, yet without health: the death starts again";
}
