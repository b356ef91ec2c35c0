/*
 * Builds units from catalogue models on a small Box2D field and steps them frame by frame, to pin
 * down how placement, waking, movement, contacts, damage and sounds behave. A test makes an
 * obstacle asset, wraps it in a placement with an object type's preset, overrides single
 * attributes or adds a wake-up component, and only then creates and places the unit, which reads
 * these while it is made and woken. Node positions are in points and body values in metres, at 20
 * points to the metre. Linear velocities count in points per thirty-second of a second for units
 * that move on their own, but in metres per second for physics units.
 */
#include "runtime/objects/KXPObjectAssetUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelComponentWakeup.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSound.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/runtime/support/SoundTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace runtime_testing;
using Unit = KXModelObjectAssetUnit;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// In metres per second squared: at 20 points to the metre a free body gains 1000 points a second
// in each second. Fields made without this argument are used where only a unit's own velocity
// should move it.
const b2Vec2 kGravity(0.0f, -50.0f);

// Supplies the steps from asset to placed unit. The order matters: preset first, then overrides
// and components, then on(), because changing a model later does not replay the steps of the
// unit's creation.
class UnitTest : public FieldObjectTest {
 protected:

  // A one-image animation that lasts long enough not to end during a test.
  static KXModelAnimation* longAnimation() {
    KXModelAnimation* animation = imageAnimation();
    animation->setDuration(10.0f);
    return animation;
  }
  // A w x h box obstacle with a one-image idle animation.
  static KXModelAssetObstacle* obstacle(float width = 40.0f, float height = 40.0f) {
    KXModelAssetObstacle* asset = boxObstacle(width, height);
    asset->setIdleAnimation(longAnimation());
    return asset;
  }
  // A placement of the obstacle with the object type's preset.
  static Unit* unitModel(KXModelAssetObstacle* asset, const std::string& objectType, const CCPoint& position) {
    Unit* model = placedUnit(asset, position);
    setKey(model, "Object Type", objectType);
    // As the editor chooses it: the preset follows.
    model->attributeChanged(model->attributeNamed("Object Type"));
    return model;
  }
  // The factory's unit, placed on the field as the creation queue places it.
  static KXPObjectAssetUnit* on(SmallField& field, Unit* model) {
    // The result is null when the factory makes nothing or makes another class, and then nothing
    // is placed. Tests therefore assert the pointer before they use it.
    auto* unit = dynamic_cast<KXPObjectAssetUnit*>(KXPObjectAsset::create(model));
    if (unit != nullptr) field.place(unit);
    return unit;
  }
  // Must be called before on(), since the unit takes its distances from the component. Without the
  // last two arguments the unit has a rule for waking and none for sleeping.
  static KXModelComponentWakeup* wakeup(Unit* model, const std::string& wakeUp, float wakeupDistance,
                                        const std::string& sleep = KXModelComponentWakeup::kNoWakeup,
                                        float sleepDistance = 0.0f) {
    auto* component = made<KXModelComponentWakeup>();
    setKey(component, KXModelComponentWakeup::kWakeUp, wakeUp);
    setFloat(component, KXModelComponentWakeup::kWakeupDistance, wakeupDistance);
    setKey(component, KXModelComponentWakeup::kSleep, sleep);
    setFloat(component, KXModelComponentWakeup::kSleepDistance, sleepDistance);
    model->addComponent(component);
    return component;
  }
  static void frames(SmallField& field, int count) {
    // Every frame has the same fixed length, so frame counts convert exactly to seconds: 60 frames
    // are one.
    for (int i = 0; i < count; ++i) field.frame(kStep);
  }
  static CCPoint inPoints(const b2Body* body) { return toPoints(body->GetPosition()); }
};

}  // namespace

// ---- bodies and movement

TEST_F(UnitTest, StaticGroundHoldsADynamicBox) {
  SmallField field(kGravity);
  KXPObjectAssetUnit* ground =
      on(field, unitModel(obstacle(400.0f, 20.0f), Unit::kPlatformObjectType, CCPoint(200.0f, 50.0f)));
  KXPObjectAssetUnit* box =
      on(field, unitModel(obstacle(20.0f, 20.0f), Unit::kPhysicsObjectType, CCPoint(200.0f, 150.0f)));
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(ground->body(), nullptr);
  ASSERT_NE(box->body(), nullptr);
  EXPECT_EQ(ground->kind(), static_cast<unsigned int>(KXPObjectKindUnit));
  EXPECT_EQ(ground->objectType(), KXPObjectTypePlatform);
  // Both woke at once (the characters are nowhere, so near) and took their moving types.
  EXPECT_EQ(ground->body()->GetType(), b2_kinematicBody) << "a platform moves by its own velocity, here none";
  EXPECT_EQ(box->body()->GetType(), b2_dynamicBody);
  EXPECT_TRUE(ground->body()->IsFixedRotation());

  // The box falls 80 points, from 150 to 70, which takes about 0.4 seconds or 24 frames; the rest
  // of the two seconds lets it come to rest. Its final height is the ground's centre 50 plus half
  // the ground's 20 and half its own 20.
  frames(field, 120);
  EXPECT_NEAR(box->getPositionY(), 70.0f, 1.0f) << "resting on the ground's top";
  EXPECT_NEAR(box->body()->GetLinearVelocity().y, 0.0f, 0.05f);
  EXPECT_NEAR(ground->getPositionY(), 50.0f, 1e-3f) << "the ground stays";
  // The solver moves the body, and the node is set from it afterwards; a difference here would
  // mean drawing the unit where it does not collide.
  EXPECT_NEAR(box->getPositionX(), inPoints(box->body()).x, 1e-3f) << "the node follows its body";
}

TEST_F(UnitTest, AFixedUnitMovesAtItsOwnVelocityInPointsPerThirtySecondOfASecond) {
  SmallField field;
  Unit* sliding = unitModel(obstacle(), Unit::kPlatformObjectType, CCPoint(100.0f, 100.0f));
  sliding->setLinearVelocity(CCPoint(10.0f, 0.0f));
  Unit* turning = unitModel(obstacle(), Unit::kPlatformObjectType, CCPoint(100.0f, 300.0f));
  // Angular velocity uses the same time unit as the linear one: 32 / 32 = 1 radian a second.
  setFloat(turning, "Angular Velocity", 32.0f);
  KXPObjectAssetUnit* platform = on(field, sliding);
  KXPObjectAssetUnit* wheel = on(field, turning);
  ASSERT_NE(platform, nullptr);
  ASSERT_NE(wheel, nullptr);
  frames(field, 61);
  // It woke when placed and has moved since the first frame: 60 steps, one second.
  EXPECT_NEAR(platform->body()->GetLinearVelocity().x, 16.0f, 1e-3f) << "10 x 32 points a second, in metres";
  EXPECT_NEAR(platform->getPositionX(), 100.0f + 320.0f, 0.5f);
  // One step more than the position shows: the update that wakes the unit already adds its 320 /
  // 60 points, before the body has moved.
  EXPECT_NEAR(platform->travelled(), 320.0f + 320.0f / 60.0f, 0.5f) << "counted from the waking update on";
  EXPECT_NEAR(wheel->body()->GetAngle(), 1.0f, 1e-3f) << "32 thirty-seconds of a radian a second";
}

TEST_F(UnitTest, TheBodyTypeAndTheStartOfTheMovementFollowMovementAndDestroyTypes) {
  // Box2D makes no contact between two bodies of which neither is dynamic. Linear movers that die
  // on touching enemies or anything therefore get a dynamic body, marked as a bullet so that fast
  // ones do not tunnel through thin shapes. The other linear movers stay kinematic, and a movement
  // type that is not known leaves the body static.
  const struct {
    const char* movement;
    const char* destroy;
    b2BodyType type;
    bool bullet;
  } rows[] = {
      {Unit::kMovementLinear, Unit::kDestroyNo, b2_kinematicBody, false},
      {Unit::kMovementLinear, Unit::kDestroyCollision, b2_kinematicBody, false},
      {Unit::kMovementLinear, Unit::kDestroyEnemyCollision, b2_dynamicBody, true},
      {Unit::kMovementLinear, Unit::kDestroyAllCollision, b2_dynamicBody, true},
      {Unit::kMovementPhysics, Unit::kDestroyNo, b2_dynamicBody, false},
      {"kMovementOther", Unit::kDestroyNo, b2_staticBody, false},
  };
  for (const auto& row : rows) {
    SmallField field(kGravity);
    Unit* model = unitModel(obstacle(), Unit::kEnemyObjectType, CCPoint(100.0f, 100.0f));
    setKey(model, "Movement Type", row.movement);
    setKey(model, "Destroy Type", row.destroy);
    // Does by hand what on() does in one go, so that the body can be read after its creation,
    // after the waking and after the first update.
    auto* unit = dynamic_cast<KXPObjectAssetUnit*>(KXPObjectAsset::create(model));
    ASSERT_NE(unit, nullptr);
    field.camera()->addChild(unit);
    unit->setLayer(field.camera());
    unit->createPhysicsBody(&field.physics(), true);
    ASSERT_NE(unit->body(), nullptr) << row.movement << " " << row.destroy;
    EXPECT_EQ(unit->body()->GetType(), b2_staticBody) << "static until it wakes up";
    unit->activate();
    EXPECT_EQ(unit->body()->GetType(), b2_staticBody) << "the type comes with the next update";
    // A step of zero seconds applies the pending body type without moving anything.
    unit->update(0.0f);
    EXPECT_EQ(unit->body()->GetType(), row.type) << row.movement << " " << row.destroy;
    EXPECT_EQ(unit->body()->IsBullet(), row.bullet) << row.movement << " " << row.destroy;
    // The literals are compared by content, since equal text need not have equal addresses.
    // Gravity matters here because this field has some: a dynamic body with linear movement would
    // otherwise sink off its course.
    if (row.type != b2_staticBody && row.movement == std::string(Unit::kMovementLinear)) {
      EXPECT_EQ(unit->body()->GetGravityScale(), 0.0f) << "its own velocity drives it";
    }
  }
}

TEST_F(UnitTest, APhysicsUnitGetsItsPushAndSpinOnlyWhenItStartsMoving) {
  SmallField field;
  Unit* model = unitModel(obstacle(), Unit::kPhysicsObjectType, CCPoint(100.0f, 100.0f));
  // Nodes turn clockwise in degrees and bodies counter-clockwise in radians, so -90 becomes a body
  // angle of +pi/2. That turns the push of (3, 0) into (0, 3).
  model->setRotation(-90.0f);  // a quarter turn counter-clockwise
  model->setLinearVelocity(CCPoint(3.0f, 0.0f));
  setFloat(model, "Angular Velocity", 2.0f);
  auto* unit = dynamic_cast<KXPObjectAssetUnit*>(KXPObjectAsset::create(model));
  ASSERT_NE(unit, nullptr);
  // Read between creation and placement: the model's values are already set, yet the unit does not
  // report them until it starts to move.
  EXPECT_EQ(unit->angularVelocity(), 0.0f) << "nothing at construction";
  EXPECT_FALSE(unit->hasLinearMovement());
  field.place(unit);
  // Metres and radians per second as they stand, turned by the body's angle.
  EXPECT_NEAR(unit->body()->GetLinearVelocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(unit->body()->GetLinearVelocity().y, 3.0f, 1e-4f);
  EXPECT_NEAR(unit->body()->GetAngularVelocity(), 2.0f, 1e-4f);
}

TEST_F(UnitTest, ADistanceWokenUnitWaitsForTheCharactersAndATouchWokenOneForTheirTouch) {
  SmallField field(kGravity);
  // Reaches from x = -500 to 1500 with its top at y = 10, so the runner has ground at each place
  // it is teleported to.
  platformOn(field, CCPoint(500.0f, 0.0f), 2000.0f, 20.0f);
  KXPObjectAssetCharacter* runner = characterOn(field, characterAsset(), CCPoint(0.0f, 31.0f));
  ASSERT_NE(runner, nullptr);

  Unit* far = unitModel(obstacle(), Unit::kPhysicsObjectType, CCPoint(1000.0f, 30.0f));
  wakeup(far, KXModelComponentWakeup::kTimeBasedWakeup, 300.0f);
  KXPObjectAssetUnit* distant = on(field, far);
  Unit* crateModel = unitModel(obstacle(), Unit::kPhysicsObjectType, CCPoint(40.0f, 31.0f));
  // The distance of 0 passed here is not used as it stands: a unit that wakes by touch gets -3000,
  // which no real distance can fall below, so nearness alone does not wake it.
  wakeup(crateModel, KXModelComponentWakeup::kCollisionBasedWakeup, 0.0f);
  KXPObjectAssetUnit* crate = on(field, crateModel);
  ASSERT_NE(distant, nullptr);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(distant->activationDistance(), 300.0f);
  EXPECT_EQ(crate->activationDistance(), -3000.0f);

  frames(field, 5);
  EXPECT_FALSE(distant->isActivated()) << "1000 points away";
  EXPECT_FALSE(crate->isActivated()) << "near, but not touched";
  // Still static, so gravity does not pull on it and the runner cannot push it before it wakes.
  EXPECT_EQ(crate->body()->GetType(), b2_staticBody);

  // From 1000 points away to 250, inside the limit of 300. The runner also leaves the crate
  // behind, so the crate's waking can only come from the second teleport.
  runner->teleport(CCPoint(750.0f, 31.0f));
  frames(field, 3);
  EXPECT_TRUE(distant->isActivated()) << "250 points away";
  EXPECT_EQ(distant->body()->GetType(), b2_dynamicBody);

  runner->teleport(CCPoint(10.0f, 31.0f));  // against the crate
  frames(field, 3);
  EXPECT_TRUE(crate->isActivated());
  EXPECT_EQ(crate->body()->GetType(), b2_dynamicBody);
}

TEST_F(UnitTest, ADistanceSleeperStopsAfterItsDistance) {
  SmallField field;
  Unit* model = unitModel(obstacle(), Unit::kEnemyObjectType, CCPoint(100.0f, 100.0f));
  model->setLinearVelocity(CCPoint(10.0f, 0.0f));
  // No wake-up rule, so the unit starts moving when placed and only the sleep distance is tested.
  wakeup(model, KXModelComponentWakeup::kNoWakeup, 0.0f, KXModelComponentWakeup::kDistanceBasedSleep, 100.0f);
  KXPObjectAssetUnit* moth = on(field, model);
  ASSERT_NE(moth, nullptr);
  EXPECT_EQ(moth->sleepDistance(), 100.0f);
  // At 320 / 60, about 5.3 points a frame, the 100 points are passed in the 19th frame. The
  // remaining frames would carry it more than 200 points further if it did not stop.
  frames(field, 60);
  EXPECT_TRUE(moth->isStopped());
  EXPECT_EQ(moth->body()->GetLinearVelocity().x, 0.0f);
  // 320 points a second: it stops at the first frame past 100 points.
  EXPECT_NEAR(moth->getPositionX(), 200.0f + 320.0f / 60.0f, 6.0f);
}

// ---- one-way platforms

TEST_F(UnitTest, AOneWayPlatformLetsABodyUpThroughItAndHoldsItFromAbove) {
  SmallField field(kGravity);
  KXModelAssetObstacle* plank = obstacle(200.0f, 10.0f);
  // Points out of the side that holds: bodies that come from above are stopped, those from below
  // pass.
  plank->collisionShape()->setOneWayCollisionVector(CCPoint(0.0f, 1.0f));
  KXPObjectAssetUnit* platform = on(field, unitModel(plank, Unit::kPlatformObjectType, CCPoint(100.0f, 200.0f)));
  Unit* boxModel = unitModel(obstacle(20.0f, 20.0f), Unit::kPhysicsObjectType, CCPoint(100.0f, 100.0f));
  // 30 metres a second are 600 points a second. Against a pull of 1000 points per second squared
  // the box rises 600 x 600 / 2000 = 180 points, to about 280, and passes the plank at 200 on the
  // way.
  boxModel->setLinearVelocity(CCPoint(0.0f, 30.0f));  // metres per second, upwards
  KXPObjectAssetUnit* box = on(field, boxModel);
  ASSERT_NE(platform, nullptr);
  ASSERT_NE(box, nullptr);

  bool passed = false;
  float highest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    field.frame(kStep);
    // Remembered across frames, because the box is on the list only while it touches the plank,
    // and the list is empty again by the end of the test.
    passed = passed || (!platform->passingModels().empty() && platform->passingModels().front() == boxModel);
    highest = std::max(highest, box->getPositionY());
  }
  EXPECT_TRUE(passed) << "the box was known to pass";
  EXPECT_GT(highest, 230.0f) << "it rose above the platform";
  frames(field, 120);
  // Plank centre 200, plus half its 10, plus half the box's 20.
  EXPECT_NEAR(box->getPositionY(), 215.0f, 1.0f) << "it fell back onto the top and stays there";
  EXPECT_TRUE(platform->passingModels().empty()) << "the passing ended with its contact";
  EXPECT_TRUE(platform->isContactEnabled());
}

TEST_F(UnitTest, AOneWayPlatformTurnedUpsideDownLetsABodyFallThrough) {
  // The contact normal is taken into the platform's own frame: its one-way vector turns with it.
  SmallField field(kGravity);
  KXModelAssetObstacle* plank = obstacle(200.0f, 10.0f);
  plank->collisionShape()->setOneWayCollisionVector(CCPoint(0.0f, 1.0f));
  Unit* flipped = unitModel(plank, Unit::kPlatformObjectType, CCPoint(100.0f, 200.0f));
  // The vector (0, 1) of the shape now points down in the world, so the holding side is the
  // underside.
  flipped->setRotation(180.0f);
  KXPObjectAssetUnit* platform = on(field, flipped);
  KXPObjectAssetUnit* box =
      on(field, unitModel(obstacle(20.0f, 20.0f), Unit::kPhysicsObjectType, CCPoint(100.0f, 240.0f)));
  ASSERT_NE(platform, nullptr);
  ASSERT_NE(box, nullptr);
  // Free fall over 40 frames covers more than 200 points. A plank that held would stop the box at
  // 215, so the limit of 150 separates the two outcomes clearly.
  frames(field, 40);
  EXPECT_LT(box->getPositionY(), 150.0f) << "from above it passes";
  EXPECT_TRUE(platform->passingModels().empty());
}

TEST_F(UnitTest, TheOneWayTestComparesAtan2AnglesWithoutWrappingAtPi) {
  SmallField field;
  KXModelAssetObstacle* plank = obstacle();
  KXPObjectAssetUnit* platform = on(field, unitModel(plank, Unit::kPlatformObjectType, CCPoint(0.0f, 0.0f)));
  // Needs a body, because a zero normal makes the test fall back on this unit's velocity.
  Unit* otherModel = unitModel(obstacle(), Unit::kPhysicsObjectType, CCPoint(0.0f, 100.0f));
  KXPObjectAssetUnit* other = on(field, otherModel);
  ASSERT_NE(platform, nullptr);
  ASSERT_NE(other, nullptr);
  // A contact is solid while the angles of vector and normal differ by at most 90 degrees, the
  // limit included. The angles are subtracted as they come: pi - 3 = 0.14 is solid, pi + 3 = 6.14
  // passes, although both normals lie equally near the vector. Without a one-way vector, or with
  // NaN in it, the contact is solid.
  const struct {
    CCPoint oneWay;
    b2Vec2 normal;
    b2Vec2 otherVelocity;  // metres per second, read when the normal is zero
    bool solid;
  } rows[] = {
      {CCPoint(0.0f, 0.0f), b2Vec2(0.0f, -1.0f), b2Vec2(0.0f, 0.0f), true},   // no one-way vector
      {CCPoint(0.0f, 1.0f), b2Vec2(0.0f, 1.0f), b2Vec2(0.0f, 0.0f), true},    // from above
      {CCPoint(0.0f, 1.0f), b2Vec2(0.0f, -1.0f), b2Vec2(0.0f, 0.0f), false},  // from below
      {CCPoint(0.0f, 1.0f), b2Vec2(1.0f, 0.0f), b2Vec2(0.0f, 0.0f), true},    // exactly 90 degrees off
      // Deliberate: angle pi against 3 radians is solid, against -3 radians (as near) it passes.
      {CCPoint(-1.0f, 0.0f), b2Vec2(std::cos(3.0f), std::sin(3.0f)), b2Vec2(0.0f, 0.0f), true},
      {CCPoint(-1.0f, 0.0f), b2Vec2(std::cos(-3.0f), std::sin(-3.0f)), b2Vec2(0.0f, 0.0f), false},
      // Without a normal, where the other comes from: moving up, it comes from below.
      {CCPoint(0.0f, 1.0f), b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 5.0f), false},
      {CCPoint(0.0f, 1.0f), b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, -5.0f), true},
      {CCPoint(NAN, 1.0f), b2Vec2(0.0f, -1.0f), b2Vec2(0.0f, 0.0f), true},
  };
  for (const auto& row : rows) {
    // Changed on the asset after the platform was made: the vector is read from the shape at each
    // test and is not kept by the unit.
    plank->collisionShape()->setOneWayCollisionVector(row.oneWay);
    other->body()->SetLinearVelocity(row.otherVelocity);
    EXPECT_EQ(platform->acceptsContact(other, row.normal), row.solid)
        << "vector (" << row.oneWay.x << ", " << row.oneWay.y << ") normal (" << row.normal.x << ", " << row.normal.y
        << ")";
  }
}

// ---- dying and damage

TEST_F(UnitTest, AnEnemyAndAPlayersBulletKillEachOtherOnTouch) {
  SmallField field;
  KXModelAssetObstacle* gloom = obstacle();
  KXModelAnimation* defeated = longAnimation();
  // Played at twice its speed, half a second takes 15 frames, so the 20 frames run below see its
  // end.
  defeated->setDuration(0.5f);
  attributeOf<KXPAttributeAnimation>(gloom, "Defeated Animation")->setAnimation(defeated);
  KXPObjectAssetUnit* enemy = on(field, unitModel(gloom, Unit::kEnemyObjectType, CCPoint(300.0f, 100.0f)));
  Unit* shot = unitModel(obstacle(10.0f, 10.0f), Unit::kBulletCharacterObjectType, CCPoint(100.0f, 100.0f));
  KXPObjectAssetUnit* bullet = on(field, shot);
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->mainFixture()->IsSensor()) << "a bullet collides with nothing";
  // The enemy's body is kinematic, so the bullet's must be dynamic for Box2D to report their touch
  // at all.
  EXPECT_EQ(bullet->body()->GetType(), b2_dynamicBody);
  // Both are read after they have been removed; without these references the field could free them
  // first.
  enemy->retain();
  bullet->retain();

  int frame = 0;
  // Leaves at the first frame in which the enemy is no longer idle, while its defeated animation
  // is still running.
  while (frame < 60 && enemy->state() == KXPObjectStateIdle) {
    field.frame(kStep);
    ++frame;
  }
  EXPECT_LT(frame, 60) << "20 x 32 points a second cover 190 points in 18 frames";
  EXPECT_EQ(enemy->state(), KXPObjectStateDying);
  EXPECT_EQ(bullet->state(), KXPObjectStateRemoved) << "without a defeated animation, removed at once";
  EXPECT_EQ(enemy->idlePlayback()->getParent(), nullptr);
  EXPECT_EQ(enemy->defeatedPlayback()->getParent(), enemy);
  // The fixture becomes a sensor in the frame after the death, not in the contact itself.
  field.frame(kStep);
  EXPECT_TRUE(enemy->mainFixture()->IsSensor()) << "a dying unit no longer stops anything";
  frames(field, 20);
  EXPECT_EQ(enemy->state(), KXPObjectStateRemoved) << "its defeated animation ended (at twice its speed)";
  EXPECT_EQ(enemy->defeatedPlayback()->getParent(), nullptr);

  // A second death mark does not bring the death back.
  enemy->setState(KXPObjectStateDying);
  // Removed is final. Going back to dying would play the defeated animation and the death's
  // effects a second time.
  EXPECT_EQ(enemy->state(), KXPObjectStateRemoved);
  enemy->release();
  bullet->release();
}

TEST_F(UnitTest, UnitPlaybacksRunAtTwiceTheirSpeed) {
  // Deliberate: the playback is a child, updated with the unit, and the unit updates it once more.
  SmallField field;
  KXPObjectAssetUnit* lamp = on(field, unitModel(obstacle(), Unit::kDecorationObjectType, CCPoint(50.0f, 50.0f)));
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(lamp->idlePlayback(), nullptr);
  // Taken after placement and subtracted below, so time that passed while the unit was placed does
  // not count.
  const float before = lamp->idlePlayback()->time();
  frames(field, 6);
  // Six frames, each adding the step twice, make twelve steps.
  EXPECT_NEAR(lamp->idlePlayback()->time() - before, 12.0f * kStep, 1e-4f);
}

TEST_F(UnitTest, TheBoundsAreCentredOnTheUnitAtItsScale) {
  SmallField field;
  Unit* model = unitModel(obstacle(), Unit::kDecorationObjectType, CCPoint(50.0f, 60.0f));
  // The negative factor mirrors the unit. The bounds must use its absolute value, or their height
  // would turn negative.
  model->setScale(CCPoint(2.0f, -1.0f));
  KXPObjectAssetUnit* unit = on(field, model);
  ASSERT_NE(unit, nullptr);
  // The unscaled size of the image, from which the expected bounds are worked out.
  const CCSize size = unit->idlePlayback()->boundingRect().size;
  ASSERT_GT(size.width, 0.0f);
  const CCRect bounds = unit->boundsInLayer();
  EXPECT_FLOAT_EQ(bounds.size.width, size.width * 2.0f);
  EXPECT_FLOAT_EQ(bounds.size.height, size.height);
  EXPECT_FLOAT_EQ(bounds.getMidX(), 50.0f);
  EXPECT_FLOAT_EQ(bounds.getMidY(), 60.0f);
  EXPECT_TRUE(unit->blocksLight() == false) << "a decoration does not collide";
}

TEST_F(UnitTest, QueuedChangesReplaceEachOtherPerSlotAndMoveTheBody) {
  SmallField field;
  KXPObjectAssetUnit* unit = on(field, unitModel(obstacle(), Unit::kPlatformObjectType, CCPoint(100.0f, 50.0f)));
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(unit->body(), nullptr);
  unit->queuePositionX(5.0f, KXPObjectAssetUnit::kQueueAdd);
  // Each slot holds one change and the later call replaces the earlier: 100 x 3 = 300. Had both
  // been applied in turn, the result would be (100 + 5) x 3 = 315.
  unit->queuePositionX(3.0f, KXPObjectAssetUnit::kQueueMultiply);  // the later one counts
  unit->queuePositionY(7.0f, KXPObjectAssetUnit::kQueueReplace);
  unit->queueRotation(90.0f, KXPObjectAssetUnit::kQueueAdd);
  // Applies the queue to the body without letting time pass; the node still has its old position
  // until the next update.
  unit->update(0.0f);
  EXPECT_NEAR(inPoints(unit->body()).x, 300.0f, 1e-3f);
  EXPECT_NEAR(inPoints(unit->body()).y, 7.0f, 1e-3f);
  // 90 degrees clockwise on the node are -pi/2 on the body.
  EXPECT_NEAR(unit->body()->GetAngle(), -1.5707963f, 1e-5f);
  // Shows that applying empties the slots: a multiplication left over would take 300 to 900.
  unit->update(0.0f);
  EXPECT_NEAR(unit->getPositionX(), 300.0f, 1e-3f) << "the node followed, and nothing was applied twice";
  unit->queuePositionX(50.0f, KXPObjectAssetUnit::kQueueReplace);
  unit->update(0.0f);
  EXPECT_NEAR(inPoints(unit->body()).x, 50.0f, 1e-3f) << "a change queued after an apply is applied in turn";
}

// ---- bad input

TEST_F(UnitTest, UnitsThatCannotHaveABodyGetNoneAndSayWhyOncePerModel) {
  SmallField field;
  KXModelAssetObstacle* noIdle = boxObstacle(20.0f, 20.0f);
  KXModelAssetObstacle* noShape = obstacleWithShape({});
  noShape->setIdleAnimation(longAnimation());
  KXModelAssetObstacle* twoPoints = obstacleWithShape({CCPoint(-10.0f, 0.0f), CCPoint(10.0f, 0.0f)});
  twoPoints->setIdleAnimation(longAnimation());
  // Four points, but three of them lie within 0.15 points of each other. What remains is in effect
  // two corners, which enclose no area, as in the case above.
  KXModelAssetObstacle* nearPoints =
      obstacleWithShape({CCPoint(0.0f, 0.0f), CCPoint(0.1f, 0.0f), CCPoint(0.0f, 0.1f), CCPoint(10.0f, 10.0f)});
  nearPoints->setIdleAnimation(longAnimation());
  const struct {
    KXModelAssetObstacle* asset;
    const char* log;
  } rows[] = {
      {noIdle, "has no \"Idle Animation\"; the unit shows nothing and has no body"},
      {noShape, "has no collision shape; the unit has no body"},
      {twoPoints, "makes no fixture at scale (1.000000, 1.000000)"},
      {nearPoints, "makes no fixture at scale (1.000000, 1.000000)"},
  };
  for (const auto& row : rows) {
    // A fresh capture for each row, so one row's report cannot count for another with the same
    // text.
    testing_support::LogCapture log;
    Unit* model = unitModel(row.asset, Unit::kPlatformObjectType, CCPoint(10.0f, 10.0f));
    // Three units from one model with a single report between them: the report is tied to the
    // model, as spawned copies would otherwise flood the log.
    for (int copy = 0; copy < 3; ++copy) {
      KXPObjectAssetUnit* unit = on(field, model);
      ASSERT_NE(unit, nullptr) << row.log;
      EXPECT_EQ(unit->body(), nullptr) << row.log;
    }
    // Units without a body must get through ordinary updates too, and these may not add another
    // report.
    frames(field, 2);
    EXPECT_EQ(log.count(row.log), 1u) << row.log;
  }
}

// ---- sounds

namespace {

using UnitSoundTest = runtime_testing::WithSounds<UnitTest>;

}  // namespace

TEST_F(UnitSoundTest, AUnitStopsOnlyItsOwnWakeUpSoundAndPlaysItsDeathSound) {
  SmallField field;
  // Both units share this asset and with it the same sounds, so only the id each keeps of its own
  // playback tells them apart.
  KXModelAssetObstacle* moth = obstacle();
  attributeOf<KXPAttributeSound>(moth, "WakeUp Sound")->setSound(sound());
  attributeOf<KXPAttributeSound>(moth, "Death Sound")->setSound(sound());
  Unit* wakingModel = unitModel(moth, Unit::kEnemyObjectType, CCPoint(100.0f, 100.0f));
  // There are no characters on this field, which counts as near, so the unit wakes and plays the
  // sound while it is being placed.
  wakeup(wakingModel, KXModelComponentWakeup::kTimeBasedWakeup, 5000.0f);
  KXPObjectAssetUnit* waking = on(field, wakingModel);
  // Without a wake-up rule the sound does not play, and its id stays -1.
  KXPObjectAssetUnit* quiet = on(field, unitModel(moth, Unit::kEnemyObjectType, CCPoint(200.0f, 100.0f)));
  ASSERT_NE(waking, nullptr);
  ASSERT_NE(quiet, nullptr);
  // Copied now, because the unit's own id is back at -1 once it has stopped the sound, and the
  // playback must still be looked up afterwards.
  const int wakeUp = waking->wakeUpSoundId();
  ASSERT_GE(wakeUp, 0);
  EXPECT_EQ(quiet->wakeUpSoundId(), -1);

  quiet->setState(KXPObjectStateDying);
  // The asset has no defeated animation, so setting the dying state ends in removal within the
  // same call, after the death sound has started.
  EXPECT_EQ(quiet->state(), KXPObjectStateRemoved);
  EXPECT_GE(quiet->deathSoundId(), 0);
  EXPECT_EQ(AudioEngine::getState(wakeUp), AudioEngine::AudioState::PLAYING) << "not the quiet one's to stop";
  // Removal without dying stops the wake-up sound as well, this time by the unit that started it.
  waking->setState(KXPObjectStateRemoved);
  EXPECT_NE(AudioEngine::getState(wakeUp), AudioEngine::AudioState::PLAYING);
  EXPECT_EQ(waking->wakeUpSoundId(), -1);
}
