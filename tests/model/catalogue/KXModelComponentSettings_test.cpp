// The setting components: health and its remaining lives, damage, spawner, wake-up, and the forced
// movement and deletion thresholds that a game-field scene reads from them.

#include <gtest/gtest.h>

#include <climits>

#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelComponentDeletionThreshold.h"
#include "model/catalogue/KXModelComponentForcedMovement.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelComponentSpawner.h"
#include "model/catalogue/KXModelComponentWakeup.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace catalogue_testing;
using namespace model_testing;

namespace {

// The fixture adds nothing to CatalogueTest. Deriving it gives these tests a suite name of their
// own, and gtest builds a new fixture object for each test.
class SettingComponentTest : public CatalogueTest {
 protected:
};

}  // namespace

// Checks the defaults on a newly created model first, then runs a table of stored texts through
// the loader. Each text is stored under both Lives and Health, so one expected number covers both
// conversions and the remaining count, which must start equal to lives.
TEST_F(SettingComponentTest, HealthCountsItsLivesFromTheDocumentTruncatedAndSaturated) {
  const KXModelComponentHealth* fresh =
      dynamic_cast<KXModelComponentHealth*>(controller().createModel("KXModelComponentHealth"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->health(), 1);
  EXPECT_EQ(fresh->lives(), 1);
  EXPECT_EQ(fresh->remainingLives(), 1);
  EXPECT_EQ(fresh->deathDelay(), 0.0f);

  struct Row {
    const char* lives;
    int expected;
  };
  // Fractions are cut toward zero: 3.9 gives 3, and -2.5 gives -2 where rounding down would give
  // -3. A magnitude of 1e20 does not fit an int, so the result is clamped to the nearest limit; a
  // plain cast of such a value would be undefined behaviour.
  const Row rows[] = {{"3", 3}, {"3.9", 3}, {"-2.5", -2}, {"1e20", INT_MAX}, {"-1e20", INT_MIN}, {"", 1}};
  // Each row is loaded under a new id, from 100 upward, so the lookup by id finds this row's model
  // and not one left by an earlier pass.
  unsigned int id = 100;
  for (const Row& row : rows) {
    load({entry("KXModelComponentHealth", id, {{"Lives", value(row.lives)}, {"Health", value(row.lives)}})});
    const KXModelComponentHealth* health = model<KXModelComponentHealth>(id);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->lives(), row.expected) << row.lives;
    EXPECT_EQ(health->health(), row.expected) << row.lives;
    EXPECT_EQ(health->remainingLives(), row.expected) << row.lives;
    ++id;
  }
}

// A copy counts its lives as a model read from a document does, not from 1.
TEST_F(SettingComponentTest, AHealthCloneStartsWithItsOwnLives) {
  load({entry("KXModelComponentHealth", 1, {{"Lives", value("3")}})});
  KXModelComponentHealth* health = model<KXModelComponentHealth>(1);
  // Lowers the running count of the source to 1 while its stored lives stay 3. The copy must then
  // report 3, which shows that clone() takes the count from lives and not from the source's
  // current state.
  health->setRemainingLives(1);
  const KXModelComponentHealth* copy = dynamic_cast<const KXModelComponentHealth*>(health->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->lives(), 3);
  EXPECT_EQ(copy->remainingLives(), 3);
  EXPECT_EQ(health->remainingLives(), 1);
}

TEST_F(SettingComponentTest, DamageReadsTruncatedAndItsSettersStoreWhatTheyAreGiven) {
  // Damage is an integer, so 2.7 becomes 2, while the delay stays a float. 0.5 and 1.5 are exact
  // in binary, which lets the checks compare with plain equality.
  load({entry("KXModelComponentDamage", 1, {{"Damage", value("2.7")}, {"Damage delay", value("0.5")}})});
  KXModelComponentDamage* damage = model<KXModelComponentDamage>(1);
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->damage(), 2);
  EXPECT_EQ(damage->damageDelay(), 0.5f);
  damage->setDamage(4);
  damage->setDamageDelay(1.5f);
  EXPECT_EQ(damage->damage(), 4);
  EXPECT_EQ(damage->damageDelay(), 1.5f);
}

TEST_F(SettingComponentTest, ASpawnerSpawnsPermanentlyEverySecondUntilSetOtherwise) {
  KXModelComponentSpawner* spawner =
      dynamic_cast<KXModelComponentSpawner*>(controller().createModel("KXModelComponentSpawner"));
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->spawnAction(), "kPermanentSpawning");
  EXPECT_EQ(spawner->spawnRate(), 1.0f);
  // The attribute object returned here is the storage behind spawnRate(): after setSpawnRate(2.5f)
  // the check below reads 2.5 from the attribute itself.
  EXPECT_EQ(spawner->spawnRateAttribute()->flags(), 1);
  spawner->setSpawnRate(2.5f);
  spawner->setSpawnAction("kNonResetShootingSpawning");
  EXPECT_EQ(spawner->spawnRateAttribute()->value(), 2.5f);
  EXPECT_EQ(spawner->spawnAction(), "kNonResetShootingSpawning");
}

TEST_F(SettingComponentTest, WakeUpDistancesAreShownForTheModesThatUseThem) {
  // The two flags are the expected visibility of Wakeup Distance and Sleep Distance once the entry
  // has been loaded.
  struct Row {
    const char* wakeUp;
    const char* sleep;
    bool wakeupShown;
    bool sleepShown;
  };
  // Each distance depends on its own selection. In the last row collision-based waking hides the
  // wake-up distance while distance-based sleep shows the sleep distance, so neither flag can be
  // derived from the other.
  const Row rows[] = {
      {"kNoWakeup", "kNoWakeup", false, false},
      {"kTimeBasedWakeup", "kNoWakeup", true, false},
      {"kCollisionBasedWakeup", "kDistanceBasedSleep", false, true},
  };
  unsigned int id = 1;
  for (const Row& row : rows) {
    // The editor stores the distances hidden; the mode decides.
    load({entry("KXModelComponentWakeup", id,
                {{"Wake Up", selected(row.wakeUp)},
                 {"Sleep", selected(row.sleep)},
                 {"Wakeup Distance", dict({{"value", str("90")}, {"visible", str("0")}})}})});
    KXModelComponentWakeup* wakeup = model<KXModelComponentWakeup>(id);
    ASSERT_NE(wakeup, nullptr);
    EXPECT_EQ(wakeup->wakeUp(), row.wakeUp);
    // The value is read even where the attribute ends up hidden; visibility does not affect what
    // wakeupDistance() returns.
    EXPECT_EQ(wakeup->wakeupDistance(), 90.0f);
    // In the second row the stored visible mark is 0 but the attribute must be shown, so
    // visibility has to be set from the mode after the stored mark has been read.
    EXPECT_EQ(wakeup->attributeNamed("Wakeup Distance")->isVisible(), row.wakeupShown) << row.wakeUp;
    EXPECT_EQ(wakeup->attributeNamed("Sleep Distance")->isVisible(), row.sleepShown) << row.sleep;
    ++id;
  }
  // Changing the mode hides the distance again.
  KXModelComponentWakeup* wakeup = model<KXModelComponentWakeup>(2);
  // Model 2 comes from the time-based row, the one row whose wake-up distance was shown, so hiding
  // it here is a real change. The changed attribute is handed to attributeChanged() before
  // visibility is checked.
  KXPAttributeEnum* mode = dynamic_cast<KXPAttributeEnum*>(wakeup->attributeNamed("Wake Up"));
  mode->setValue("kCollisionBasedWakeup");
  wakeup->attributeChanged(mode);
  EXPECT_FALSE(wakeup->attributeNamed("Wakeup Distance")->isVisible());
}

TEST_F(SettingComponentTest, AGameFieldReadsItsSpeedsAndThresholdsFromItsComponents) {
  // "Force Min" is not the stored spelling: that value is not read.
  load({entry("KXModelScreenScene", 1),
        entry("KXModelComponentForcedMovement", 2,
              {{"Force Min", value("6")}, {"Force Max", value("12")}, {"Force Increase", value("0.5")}}),
        entry("KXModelComponentDeletionThreshold", 3, {{"Back Deletion Threshold", value("120")}}),
        entry("KXModelComponentForcedMovement", 4, {{"Froce Min", value("6")}}),
        // Older scenes kept their values themselves; they move into new components.
        entry("KXModelScreenScene", 5, {{"Game Speed Min", value("2")}, {"Sides Deletion Threshold", value("700")}})},
       {dict({{"id", str("1")}, {"children", array({})}, {"components", array({str("2"), str("3")})}}),
        dict({{"id", str("5")}, {"children", array({})}})});
  // Scene 1 takes its values from components 2 and 3, which its children entry lists by id. The
  // minimum is 3 and not 6 because the misspelled key was ignored, and the sides threshold is 550
  // because component 3 stores just the back one.
  const KXModelScreenScene* scene = model<KXModelScreenScene>(1);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->gameSpeedMin(), 3.0f);
  EXPECT_EQ(scene->gameSpeedMax(), 12.0f);
  EXPECT_EQ(scene->speedIncrease(), 0.5f);
  EXPECT_EQ(scene->backDeletionThreshold(), 120.0f);
  EXPECT_EQ(scene->sidesDeletionThreshold(), 550.0f);
  // Component 4 belongs to no scene and is read directly, to show that the stored spelling is the
  // one that works.
  EXPECT_EQ(model<KXModelComponentForcedMovement>(4)->forceMin(), 6.0f);

  // Scene 5 lists no components, yet both must exist after loading. The stored 2 and 700 turn up
  // in them, and values the entry lacks read as 0 for the maximum force and 300 for the back
  // threshold.
  KXModelScreenScene* older = model<KXModelScreenScene>(5);
  const KXModelComponentForcedMovement* forced =
      dynamic_cast<const KXModelComponentForcedMovement*>(older->forcedMovementComponent());
  const KXModelComponentDeletionThreshold* threshold =
      dynamic_cast<const KXModelComponentDeletionThreshold*>(older->deletionThresholdComponent());
  ASSERT_NE(forced, nullptr);
  ASSERT_NE(threshold, nullptr);
  EXPECT_EQ(forced->forceMin(), 2.0f);
  EXPECT_EQ(forced->forceMax(), 0.0f);
  EXPECT_EQ(threshold->sidesThreshold(), 700.0f);
  EXPECT_EQ(threshold->backThreshold(), 300.0f);
  EXPECT_EQ(older->sidesDeletionThreshold(), 700.0f);

  // The setters reach the scene through the component.
  KXModelComponentForcedMovement* kept = model<KXModelComponentForcedMovement>(2);
  // The scene last reported 3 and 12. It must now report 4 and 8 without another load, so it
  // cannot be holding copies of the component values taken at load time.
  kept->setForceMin(4.0f);
  kept->setForceMax(8.0f);
  model<KXModelComponentDeletionThreshold>(3)->setSidesThreshold(600.0f);
  model<KXModelComponentDeletionThreshold>(3)->setBackThreshold(150.0f);
  EXPECT_EQ(scene->gameSpeedMin(), 4.0f);
  EXPECT_EQ(scene->gameSpeedMax(), 8.0f);
  EXPECT_EQ(scene->sidesDeletionThreshold(), 600.0f);
  EXPECT_EQ(scene->backDeletionThreshold(), 150.0f);
}
