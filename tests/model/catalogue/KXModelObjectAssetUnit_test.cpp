/*
 * Exercises placed units: their attributes and presets, the obstacle asset behind them, and the
 * wake-up and spawner components attached to them. A unit answers questions about sounds and
 * animations from its obstacle, and questions about waking and spawning from its components, with
 * fixed fallbacks when either is absent. It keeps its spawner and wake-up component at hand, and
 * these must follow each change of the component list, whether that is made by the unit, by the
 * component or by cloning. Spawning is switched on before a rate or an action is set, because both
 * are stored in the spawner.
 */
#include "model/catalogue/KXModelObjectAssetUnit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "tests/model/catalogue/AssetTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace asset_testing;

namespace {

class UnitTest : public AssetDocumentTest {
 protected:
  // Goes through the controller's factory, as a document or an editor would, and gives null if the
  // result is not a unit.
  static KXModelObjectAssetUnit* newUnit() {
    return dynamic_cast<KXModelObjectAssetUnit*>(controller().createModel("KXModelObjectAssetUnit"));
  }
};

}  // namespace

TEST_F(UnitTest, ANewUnitIsAPlatformAndListsItsPresetBeforeItsName) {
  KXModelObjectAssetUnit* unit = newUnit();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->name(), "Untitled");
  EXPECT_EQ(unit->objectType(), "kPlatformObjectType");
  EXPECT_EQ(unit->movementType(), "kMovementLinear");
  EXPECT_EQ(unit->collisionType(), "kCharacterCollision");
  EXPECT_EQ(unit->destroyType(), "kDestroyNo");
  // The order matters beyond display: the preset test below fetches "Object Type" as attribute 0
  // and "Movement Type" as attribute 1.
  const std::vector<std::string> expected = {
      "Object Type",     "Movement Type",    "Name",       "Transform",      "Position",    "Rotation",
      "Scale",           "Hidden",           "Locked",     "Opacity",        "Asset",       "Movement",
      "Linear Velocity", "Angular Velocity", "Properties", "Collision Type", "Destroy Type"};
  // Must hold before the loop, which uses the attribute index on the expected list as well.
  ASSERT_EQ(unit->attributeCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < unit->attributeCount(); ++i) EXPECT_EQ(unit->attributeAt(i)->name(), expected[i]) << i;
  // Without components.
  EXPECT_EQ(unit->wakeupType(), "kNoWakeup");
  EXPECT_EQ(unit->wakeupDistance(), 0.0f);
  EXPECT_EQ(unit->sleepType(), "kNoSleep");
  EXPECT_EQ(unit->sleepDistance(), 0.0f);
  EXPECT_EQ(unit->spawnAction(), "");
  EXPECT_FALSE(unit->hasSpawner());
  EXPECT_EQ(unit->spawnInterval(), 1.0f);
  // Without a spawner there is nowhere to store these values. The calls are accepted and have no
  // effect, so the action still reads as empty.
  unit->setSpawnRate(3.0f);
  unit->setSpawnAction("kShootingSpawning");
  EXPECT_EQ(unit->spawnAction(), "");
  // Without an asset.
  EXPECT_EQ(unit->idleAnimation(), nullptr);
  EXPECT_EQ(unit->idleSound(), nullptr);
  EXPECT_EQ(unit->deathSound(), nullptr);
}

TEST_F(UnitTest, AUnitReadsItsValuesItsObstacleAndItsComponentsAndReadsBack) {
  // The links form a chain: unit 1 points to obstacle 2, which points to sound 3 and animation 4,
  // while components 5 and 6 hang on the unit itself. The unit's own entry names none of them.
  load({entry("KXModelObjectAssetUnit", 1,
              {{"Name", value("Saw")},
               {"Object Type", selected("kEnemyObjectType")},
               {"Movement Type", selected("kMovementPhysics")},
               {"Linear Velocity", dict({{"value", str("{3,-4}")}, {"variableValue", str("{1,0.5}")}})},
               {"Angular Velocity", dict({{"value", str("2")}, {"variableValue", str("0.25")}})},
               {"Collision Type", selected("kNoCollision")},
               {"Destroy Type", selected("kDestroyAllCollision")}}),
        entry("KXModelAssetObstacle", 2), entry("KXModelSound", 3), entry("KXModelAnimation", 4),
        entry("KXModelComponentWakeup", 5,
              {{"Wake Up", selected("kTimeBasedWakeup")},
               {"Wakeup Distance", value("400")},
               {"Sleep", selected("kDistanceBasedSleep")},
               {"Sleep Distance", value("900")}}),
        entry("KXModelComponentSpawner", 6,
              {{"Spawn Rate", value("2")}, {"Spawn Action", selected("kShootingSpawning")}})},
       {links(1, {{"Asset", link(2)}, {"components", array({str("5"), str("6")})}}),
        links(2, {{"Idle Sound", link(3)}, {"Death Sound", link(3)}, {"Defeated Animation", link(4)}})});
  KXModelObjectAssetUnit* unit = model<KXModelObjectAssetUnit>(1);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->name(), "Saw");
  EXPECT_EQ(unit->objectType(), "kEnemyObjectType");
  EXPECT_EQ(unit->movementType(), "kMovementPhysics");
  EXPECT_EQ(unit->collisionType(), "kNoCollision");
  EXPECT_EQ(unit->destroyType(), "kDestroyAllCollision");
  EXPECT_TRUE(unit->linearVelocity().equals(CCPoint(3.0f, -4.0f)));
  EXPECT_TRUE(unit->linearVelocityVariance().equals(CCPoint(1.0f, 0.5f)));
  EXPECT_EQ(unit->angularVelocity(), 2.0f);
  EXPECT_EQ(unit->angularVelocityVariance(), 0.25f);
  EXPECT_EQ(unit->obstacleAsset(), controller().modelById(2));
  // The unit has no sound links of its own; these answers come from obstacle 2. One sound may
  // serve two purposes, and the wake-up sound that was not linked stays null.
  EXPECT_EQ(unit->idleSound(), controller().modelById(3));
  EXPECT_EQ(unit->deathSound(), controller().modelById(3));
  EXPECT_EQ(unit->wakeUpSound(), nullptr);
  EXPECT_EQ(unit->defeatedAnimation(), controller().modelById(4));
  EXPECT_EQ(unit->wakeupType(), "kTimeBasedWakeup");
  // The distance is reported as stored even though this unit wakes by time.
  EXPECT_EQ(unit->wakeupDistance(), 400.0f);
  EXPECT_EQ(unit->sleepType(), "kDistanceBasedSleep");
  EXPECT_EQ(unit->sleepDistance(), 900.0f);
  EXPECT_TRUE(unit->hasSpawner());
  EXPECT_EQ(unit->spawnAction(), "kShootingSpawning");
  // The "Spawn Rate" of 2 is the interval itself and is not inverted to 0.5. With no spread given,
  // the draw returns exactly that value.
  EXPECT_EQ(unit->spawnInterval(), 2.0f);
  expectRoundTrip();
}

TEST_F(UnitTest, TheSpawnIntervalIsDrawnWithinTheRatesSpreadAtEachCall) {
  KXModelObjectAssetUnit* unit = newUnit();
  unit->setSpawning(true);
  ASSERT_TRUE(unit->hasSpawner());
  unit->setSpawnRate(0.5f);
  // The spread is set on the spawner's attribute directly. A rate of 0.5 with a spread of 0.25
  // allows intervals from 0.25 to 0.75, which are the bounds checked below.
  dynamic_cast<KXPAttributeFloat*>(unit->spawnerComponent()->attributeNamed("Spawn Rate"))
      ->setDefaultVariableValue(0.25f);
  // Single draws may repeat, so the test asks only that one of the 50 differs from the first. An
  // interval drawn once and then kept would fail.
  bool varied = false;
  const float first = unit->spawnInterval();
  for (int i = 0; i < 50; ++i) {
    const float interval = unit->spawnInterval();
    EXPECT_GE(interval, 0.25f);
    EXPECT_LE(interval, 0.75f);
    varied = varied || interval != first;
  }
  EXPECT_TRUE(varied);
}

TEST_F(UnitTest, TheKeptSpawnerFollowsTheComponentList) {
  KXModelObjectAssetUnit* unit = newUnit();
  unit->setSpawning(true);
  KXModelComponent* spawner = unit->spawnerComponent();
  ASSERT_NE(spawner, nullptr);
  // Switching spawning on creates the component, registers it and adds it to the list, all in one
  // call.
  EXPECT_TRUE(controller().isRegistered(spawner));
  EXPECT_EQ(unit->components().size(), 1u);
  unit->setSpawnAction("kShootingSpawning");
  EXPECT_EQ(unit->spawnAction(), "kShootingSpawning");

  // Removed through the compound, or moved to another one: forgotten.
  unit->removeComponent(spawner);
  // Removing only detaches the component. The same object is added again below, and the unit must
  // then recognise it as its spawner.
  EXPECT_FALSE(unit->hasSpawner());
  EXPECT_EQ(unit->spawnInterval(), 1.0f);
  unit->addComponent(spawner);
  EXPECT_EQ(unit->spawnerComponent(), spawner);
  KXModelObjectAssetUnit* other = newUnit();
  // The move is made from the component's side, without calling either unit. Both must notice: the
  // old one forgets the spawner and the new one keeps it.
  spawner->setParent(other);
  EXPECT_FALSE(unit->hasSpawner());
  EXPECT_EQ(other->spawnerComponent(), spawner);

  other->setSpawning(false);
  EXPECT_FALSE(other->hasSpawner());
  EXPECT_TRUE(other->components().empty());
  // Switching spawning off detaches the spawner, which can still be read here through the earlier
  // pointer.
  EXPECT_EQ(spawner->parent(), nullptr);

  // A wake-up component is kept the same way; other components are not kept.
  Wakeup* wakeup = new Wakeup();
  controller().addModel(wakeup, -1);
  unit->addComponent(wakeup);
  EXPECT_EQ(unit->wakeupComponent(), wakeup);
  // A new wake-up component reports the same type as having none, so only wakeupComponent() tells
  // the two cases apart.
  EXPECT_EQ(unit->wakeupType(), "kNoWakeup");
  unit->removeComponent(wakeup);
  EXPECT_EQ(unit->wakeupComponent(), nullptr);
}

TEST_F(UnitTest, SpawningNeedsTheSpawnerClass) {
  // With the factory gone the controller cannot make a spawner. Switching spawning on must then
  // leave the unit as it was and log one message.
  controller().removeFactory("KXModelComponentSpawner");
  testing_support::LogCapture log;
  KXModelObjectAssetUnit* unit = newUnit();
  unit->setSpawning(true);
  EXPECT_FALSE(unit->hasSpawner());
  EXPECT_EQ(log.count("no KXModelComponentSpawner to spawn with"), 1u);
}

TEST_F(UnitTest, ACopyOfAUnitKeepsItsOwnCopyOfTheSpawner) {
  KXModelObjectAssetUnit* unit = newUnit();
  KXModelAssetObstacle* obstacle = new KXModelAssetObstacle("Obstacle");
  controller().addModel(obstacle, -1);
  unit->setAsset(obstacle);
  unit->setSpawning(true);
  // Set after spawning was switched on, as the rate belongs to the spawner. The value differs from
  // 1, the interval of a unit without one, so the copy's rate can be recognised.
  unit->setSpawnRate(0.75f);
  unit->setLinearVelocity(CCPoint(5.0f, 0.0f));
  unit->setZDepth(7);

  KXModelObjectAssetUnit* copy = dynamic_cast<KXModelObjectAssetUnit*>(unit->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(controller().isRegistered(copy));
  ASSERT_NE(copy->spawnerComponent(), nullptr);
  EXPECT_NE(copy->spawnerComponent(), unit->spawnerComponent());
  // The copied spawner must belong to the copy. A parent still pointing at the original would tie
  // the two units together.
  EXPECT_EQ(copy->spawnerComponent()->parent(), copy);
  EXPECT_EQ(copy->spawnInterval(), 0.75f);
  // The obstacle is shared between the two units; only the components are duplicated.
  EXPECT_EQ(copy->asset(), obstacle);
  EXPECT_TRUE(copy->linearVelocity().equals(CCPoint(5.0f, 0.0f)));
  EXPECT_EQ(copy->zDepth(), 7);
  // The new spawner must not land in the original's list, which still holds one component.
  EXPECT_EQ(unit->components().size(), 1u);
}

TEST_F(UnitTest, ChoosingAnObjectTypeAppliesItsPreset) {
  struct Row {
    const char* objectType;
    const char* collision;
    const char* destroy;
    const char* movement;
    CCPoint velocity;
  };
  // A recognisable velocity that stands for "left alone" in the table. Only the two bullet types
  // replace it, with 20 to the left or to the right.
  const CCPoint entered(7.0f, 8.0f);
  const Row rows[] = {
      {"kDecorationObjectType", "kNoCollision", "kDestroyNo", "kMovementLinear", entered},
      {"kPlatformObjectType", "kCharacterCollision", "kDestroyNo", "kMovementLinear", entered},
      {"kPhysicsObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", entered},
      {"kEnemyObjectType", "kCharacterCollision", "kDestroyCollision", "kMovementLinear", entered},
      {"kBulletObjectType", "kNoCollision", "kDestroyCollision", "kMovementLinear", CCPoint(-20.0f, 0.0f)},
      {"kBulletCharacterObjectType", "kNoCollision", "kDestroyEnemyCollision", "kMovementLinear", CCPoint(20.0f, 0.0f)},
      {"kWheelObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", entered},
  };
  KXModelObjectAssetUnit* unit = newUnit();
  KXPAttributeEnum* objectType = dynamic_cast<KXPAttributeEnum*>(unit->attributeAt(0));
  KXPAttributeFloat* angular = dynamic_cast<KXPAttributeFloat*>(unit->attributeNamed("Angular Velocity"));
  ASSERT_NE(objectType, nullptr);
  for (const Row& row : rows) {
    // One unit serves all rows, so both velocities are entered again each time. Otherwise a
    // bullet's velocity would still be there in the wheel row.
    unit->setLinearVelocity(entered);
    angular->setValue(3.0f);
    objectType->setValue(row.objectType);
    // The preset is checked after this notification, which names the object type as the attribute
    // that changed.
    unit->attributeChanged(objectType);
    EXPECT_EQ(unit->collisionType(), row.collision) << row.objectType;
    EXPECT_EQ(unit->destroyType(), row.destroy) << row.objectType;
    EXPECT_EQ(unit->movementType(), row.movement) << row.objectType;
    EXPECT_TRUE(unit->linearVelocity().equals(row.velocity)) << row.objectType;
    // The angular velocity follows the linear one: a preset that sets a velocity also stops the
    // rotation. A bullet ends at 0, while a wheel keeps the entered 3.
    EXPECT_EQ(unit->angularVelocity(), row.velocity.equals(entered) ? 3.0f : 0.0f) << row.objectType;
  }
  // Another key changes nothing.
  unit->setCollisionType("kCharacterCollision");
  objectType->setValue("kSomethingElse");
  unit->attributeChanged(objectType);
  EXPECT_EQ(unit->collisionType(), "kCharacterCollision");
  // This value is left over from the wheel, the last row of the table. Another row at the end
  // could change what is expected here.
  EXPECT_EQ(unit->movementType(), "kMovementPhysics");

  // A new movement type shows the velocities.
  KXPAttribute* linear = unit->attributeNamed("Linear Velocity");
  // Hidden first, so that the notification has something visible to change.
  linear->hide();
  // Attribute 1 is the movement type. Its value is not touched; being told of a change is enough
  // to show the velocity.
  unit->attributeChanged(unit->attributeAt(1));
  EXPECT_TRUE(linear->isVisible());
}

TEST_F(UnitTest, AUnitPlacesOnlyObstacles) {
  KXModelAssetCharacter* character = new KXModelAssetCharacter("Hero");
  controller().addModel(character, -1);
  testing_support::LogCapture log;
  KXModelObjectAssetUnit* unit = newUnit();
  // A character is an asset too, but not an obstacle. The unit drops the link and logs it once, so
  // asset() stays null.
  unit->setAsset(character);
  EXPECT_EQ(unit->asset(), nullptr);
  EXPECT_EQ(log.count("is not an obstacle asset; unlinked"), 1u);
}
