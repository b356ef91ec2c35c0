/*
 * Checks how an asset object turns its catalogue model into a node with a Box2D body, and how it
 * then moves, wakes, dies, swaps its main fixture and plays an idle sound. The usual path builds a
 * model unit, creates a ProbeAsset from it, sets what shapes the body, places it on a SmallField
 * and steps it by hand with update. Lengths reach Box2D at 20 points per metre, with y flipped in
 * shapes but not in positions, so expected body values are already converted. Objects come
 * autoreleased: step(0.0f) drains the pool, and a test that needs an object beyond that must
 * retain it.
 */
#include "runtime/objects/KXPObjectAsset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelCircle.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXPAttributeShape.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/runtime/support/RuntimeFakes.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/runtime/support/SoundTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace runtime_testing;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class AssetObjectTest : public RuntimeTest {
 protected:
  // A plain asset object of a box obstacle, not yet on a field.
  static ProbeAsset* boxObject(const CCPoint& position, float width = 40.0f, float height = 20.0f,
                               const std::string& name = "") {
    return ProbeAsset::create(placedUnit(boxObstacle(width, height), position), name);
  }
  // Corners in metres, as Box2D stores them. A shape that is no polygon gives an empty list, so
  // hasVertex answers false for a circle instead of reading the wrong type.
  static std::vector<b2Vec2> vertices(const b2Fixture* fixture) {
    const auto* polygon = dynamic_cast<const b2PolygonShape*>(fixture->GetShape());
    if (polygon == nullptr) return {};
    return std::vector<b2Vec2>(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
  }
  // Searches the whole list instead of a fixed index, because Box2D builds a convex hull from the
  // points and may store the corners in another order than the model gave them.
  static bool hasVertex(const b2Fixture* fixture, float x, float y) {
    for (const b2Vec2& v : vertices(fixture)) {
      if (std::fabs(v.x - x) < 1e-4f && std::fabs(v.y - y) < 1e-4f) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(AssetObjectTest, TakesItsTransformFromTheModelAndABodyAtTheDocumentsPlace) {
  SmallField field;
  // A right triangle: the y axis flips on the way into the world, positions do not.
  KXModelAssetObstacle* asset = obstacleWithShape({CCPoint(0, 0), CCPoint(40, 0), CCPoint(0, 20)});
  // Place (100, 60) becomes (5, 3) metres. The corner at x 40 is doubled by the scale to 80
  // points, or 4 m; the corner at y 20 keeps scale 1 and becomes -1 m after the flip.
  ProbeAsset* object = ProbeAsset::create(placedUnit(asset, CCPoint(100, 60), 30.0f, CCPoint(2.0f, 1.0f)));
  object->setCollisionType(KXPCollisionTypeCharacter);
  EXPECT_TRUE(object->getPosition().equals(CCPoint(100, 60)));
  EXPECT_FLOAT_EQ(object->getRotation(), 30.0f);
  EXPECT_FLOAT_EQ(object->getScaleX(), 2.0f);
  EXPECT_TRUE(object->components().empty()) << "no component kind is built yet";

  // Set before the body is made, since the new fixture is expected to carry this 0.4 as its
  // friction.
  KXPGameplaySettings::sharedInstance()->setFriction(0.4f);
  field.place(object, false);
  b2Body* body = object->body();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_staticBody);
  EXPECT_NEAR(body->GetPosition().x, 5.0f, 1e-5f);
  EXPECT_NEAR(body->GetPosition().y, 3.0f, 1e-5f);
  EXPECT_NEAR(body->GetAngle(), -0.5235988f, 1e-5f) << "node rotation is clockwise, body angles are not";
  EXPECT_FALSE(body->IsSleepingAllowed());
  EXPECT_EQ(bodyOwner(body), object);
  b2Fixture* fixture = body->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  EXPECT_EQ(fixture, object->mainFixture());
  EXPECT_EQ(fixtureOwner(fixture), object);
  EXPECT_FALSE(fixture->IsSensor());
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.1f);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.4f);
  EXPECT_TRUE(hasVertex(fixture, 4.0f, 0.0f)) << "x 40 at scale 2";
  EXPECT_TRUE(hasVertex(fixture, 0.0f, -1.0f)) << "y 20 flipped";

  // The node follows its body from then on.
  object->update(kStep);
  EXPECT_NEAR(object->getPosition().x, 100.0f, 1e-3f);
  EXPECT_NEAR(object->getRotation(), 30.0f, 1e-3f);
}

// Each row gets a fresh field and object, and the setters run before place because the body is
// decided there. Collision 0 normally gives a sensor; the body is left out when linear movement is
// on and the caller also allows an object without one. A zero scale on either axis or an empty
// point list gives no body, whatever the collision type in those rows.
TEST_F(AssetObjectTest, BodyCreationTable) {
  const std::vector<CCPoint> box{CCPoint(-10, -10), CCPoint(10, -10), CCPoint(10, 10), CCPoint(-10, 10)};
  const struct Row {
    const char* what;
    std::vector<CCPoint> points;
    CCPoint scale;
    int collision;
    bool linearMovement;
    bool allowBodiless;
    bool body;
    bool sensor;
    const char* logged;  // a line that must be written once, or null for none
  } rows[] = {
      {"solid box", box, CCPoint(1, 1), 1, false, true, true, false, nullptr},
      {"no collision is a sensor", box, CCPoint(1, 1), 0, false, true, true, true, nullptr},
      {"still decoration, bodiless allowed", box, CCPoint(1, 1), 0, true, true, false, false, nullptr},
      {"still decoration, bodiless refused", box, CCPoint(1, 1), 0, true, false, true, true, nullptr},
      {"zero scale x", box, CCPoint(0, 1), 1, false, true, false, false, nullptr},
      {"zero scale y", box, CCPoint(1, 0), 1, false, true, false, false, nullptr},
      {"no points", {}, CCPoint(1, 1), 1, false, true, false, false, nullptr},
      {"near duplicate corners",
       {CCPoint(0, 0), CCPoint(0.5f, 0), CCPoint(0, 20)},
       CCPoint(1, 1),
       1,
       false,
       true,
       false,
       false,
       "makes no fixture"},
      {"collinear points become their bounding box",
       {CCPoint(0, 0), CCPoint(20, 0), CCPoint(40, 0)},
       CCPoint(1, 1),
       1,
       false,
       true,
       true,
       false,
       "bounding box"},
      {"ten points keep eight",
       {CCPoint(0, 0), CCPoint(20, 0), CCPoint(40, 5), CCPoint(60, 15), CCPoint(70, 30), CCPoint(60, 45),
        CCPoint(40, 55), CCPoint(20, 60), CCPoint(0, 60), CCPoint(-10, 30)},
       CCPoint(1, 1),
       1,
       false,
       true,
       true,
       false,
       "first 8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testing_support::LogCapture log;
    SmallField field;
    ProbeAsset* object = ProbeAsset::create(placedUnit(obstacleWithShape(row.points), CCPoint(0, 0), 0.0f, row.scale));
    object->setCollisionType(row.collision);
    object->setLinearMovement(row.linearMovement);
    field.place(object, row.allowBodiless);
    // Asserts instead of expecting, because the next checks reach through mainFixture, which has
    // nothing to offer when a body is missing.
    ASSERT_EQ(object->body() != nullptr, row.body);
    if (row.body) {
      EXPECT_EQ(object->mainFixture()->IsSensor(), row.sensor);
      EXPECT_LE(vertices(object->mainFixture()).size(), 8u);
    }
    if (row.logged != nullptr) {
      EXPECT_EQ(log.count(row.logged), 1u) << log.text();
    }
  }

  // An object placing no asset, and a position a document cannot give a body.
  SmallField field;
  ProbeAsset* bare = ProbeAsset::create(made<KXModelObjectAssetUnit>());
  field.place(bare, false);
  EXPECT_EQ(bare->body(), nullptr);
  testing_support::LogCapture log;
  // A NaN coordinate must be caught before it reaches Box2D, which asserts that a body's position
  // is finite. One log line and no body are the expected answer.
  ProbeAsset* lost = boxObject(CCPoint(std::nanf(""), 0.0f));
  field.place(lost, false);
  EXPECT_EQ(lost->body(), nullptr);
  EXPECT_EQ(log.count("is not finite; no body"), 1u) << log.text();
}

// The first point is the centre and the second lies on the rim. The radius is 30 points, times
// scale 2 gives 60, or 3 m. The centre (10, 20) becomes (20, 40) points, or (1, -2) m after the
// flip.
TEST_F(AssetObjectTest, ACircleShapeGivesACircleBodyScaledByX) {
  SmallField field;
  KXModelAssetObstacle* asset = boxObstacle(1, 1);
  auto* circle = new KXModelCircle();
  circle->addPoint(CCPoint(10, 20));
  circle->addPoint(CCPoint(40, 20));
  asset->collisionShapeAttribute()->setShape(circle);
  // Gives up the reference that came with new, now that the attribute has the shape.
  circle->release();
  ProbeAsset* object = ProbeAsset::create(placedUnit(asset, CCPoint(0, 0), 0.0f, CCPoint(2, 2)));
  field.place(object, false);
  ASSERT_NE(object->body(), nullptr);
  const auto* shape = dynamic_cast<const b2CircleShape*>(object->mainFixture()->GetShape());
  ASSERT_NE(shape, nullptr);
  EXPECT_FLOAT_EQ(shape->m_radius, 3.0f);
  EXPECT_FLOAT_EQ(shape->m_p.x, 1.0f);
  EXPECT_FLOAT_EQ(shape->m_p.y, -2.0f);
}

// One unit of own velocity is a point per 1/32 s, so 10 means 320 points or 16 m a second. The
// velocity scale slows the body to 15.68 m/s, but the distance counted towards sleep leaves it
// out: 320 / 60 is 5.33 points a frame.
TEST_F(AssetObjectTest, OwnMovementTurnsWithTheNodeCountsDistanceAndSleepsAfterIt) {
  SmallField field;
  KXPGameplaySettings::sharedInstance()->setVelocityScale(0.98f);
  ProbeAsset* object = boxObject(CCPoint(0, 0));
  object->setRotation(90.0f);
  object->setLinearMovement(true);
  object->setLinearVelocity(CCPoint(10, 0));
  // With this sleep type the object stops once its travelled distance has passed sleepAfter, here
  // 12 points. The count runs 5.33, 10.67, 16, so the update after that is the one that stops it.
  object->setSleepType(KXPSleepTypeDistance);
  object->sleepAfter = 12.0f;
  field.place(object, false);
  object->setBodyType(b2_kinematicBody);
  ASSERT_EQ(object->body()->GetType(), b2_kinematicBody);
  EXPECT_EQ(object->activations, 1) << "an object next to the characters wakes up at once";

  object->setRotation(90.0f);
  object->update(kStep);
  const b2Vec2 velocity = object->body()->GetLinearVelocity();
  EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
  EXPECT_NEAR(velocity.y, -16.0f * 0.98f, 1e-3f) << "(10, 0) per 1/32 s turned a quarter clockwise, then scaled";
  EXPECT_NEAR(object->travelled(), 10.0f * kStep * 32.0f, 1e-4f);

  // 12 points take three frames of 5.33; the fourth finds the distance passed.
  for (int i = 0; i < 3; ++i) object->update(kStep);
  EXPECT_TRUE(object->isStopped());
  EXPECT_EQ(object->body()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
  const float travelled = object->travelled();
  // A stopped object must not go on counting, or its distance would grow while it stands still.
  object->update(kStep);
  EXPECT_FLOAT_EQ(object->travelled(), travelled);
}

// The limit lies between 999 and 1001 points ahead. Only the distance along +x matters: the y of
// 200 changes nothing, and an object 3000 points behind counts as near because its distance is
// negative.
TEST_F(AssetObjectTest, WakesUpByDistanceAlongTheGameplayDirection) {
  // The characters' centre is (0, 0) without a controller; the direction is +x.
  const struct {
    float x;
    bool wakes;
  } rows[] = {{-3000.0f, true}, {0.0f, true}, {999.0f, true}, {1001.0f, false}, {5000.0f, false}};
  SmallField field;
  for (const auto& row : rows) {
    ProbeAsset* object = boxObject(CCPoint(row.x, 200.0f));
    field.place(object, false);
    EXPECT_EQ(object->activations > 0, row.wakes) << row.x;
  }
  // The 40 points of height are left out of the result. A straight-line distance would give about
  // 302.7 and lose the sign.
  ProbeAsset* behind = boxObject(CCPoint(-300.0f, 40.0f));
  EXPECT_NEAR(behind->distanceToCharacters(), -300.0f, 1e-2f) << "behind the characters is negative";
}

// The object hangs from a rotated holder, so layer, attachment and body are set by hand here
// instead of through field.place. Holder (200, 100) plus the turned offset (0, -20) is (200, 80),
// or (10, 4) metres.
TEST_F(AssetObjectTest, AnAttachedObjectMovesItsBodyToItsPlaceInTheLayer) {
  SmallField field;
  CCNode* holder = CCNode::create();
  holder->setPosition(CCPoint(200, 100));
  holder->setRotation(90.0f);
  // The camera is moved off the origin to show that its own position stays out of the sum.
  // Counting it would put the body at x 7.5 instead of 10.
  field.camera()->setPosition(CCPoint(-50, 0));
  field.camera()->addChild(holder);
  ProbeAsset* object = boxObject(CCPoint(20, 0));
  holder->addChild(object);
  object->setLayer(field.camera());
  object->setAttachedToParent(true);
  object->createPhysicsBody(&field.physics(), false);
  object->update(kStep);
  // 20 points along x, turned a quarter clockwise: 20 points down from the holder.
  EXPECT_NEAR(object->body()->GetPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(object->body()->GetPosition().y, 4.0f, 1e-4f);
  EXPECT_NEAR(object->body()->GetAngle(), -1.5707964f, 1e-4f);
  EXPECT_TRUE(object->getPosition().equals(CCPoint(20, 0))) << "the node stays where its holder put it";
}

// Walks the callback list through its life: a contact runs the contact record alone, the removed
// state runs the removal record and empties the list, and later removals find nothing to call.
TEST_F(AssetObjectTest, RemovalCallbacksRunOnceAndForgetTargetsThatDied) {
  ProbeAsset* owner = boxObject(CCPoint(0, 0));
  owner->retain();
  ProbeAsset* target = boxObject(CCPoint(0, 0));
  owner->addCallback(KXPAssetCallbackRemoval, target, asset_callback_selector(ProbeAsset::removed));
  owner->addCallback(KXPAssetCallbackBeginContact, target, asset_callback_selector(ProbeAsset::touched));
  // A record without a target must be survived when the removal callbacks run.
  owner->addCallback(KXPAssetCallbackRemoval, nullptr, asset_callback_selector(ProbeAsset::removed));
  owner->beginContact(target, nullptr, false);
  EXPECT_EQ(target->touches, 1);
  EXPECT_EQ(target->removals, 0);

  owner->setState(KXPObjectStateRemoved);
  EXPECT_EQ(target->removals, 1);
  EXPECT_EQ(owner->callbackCount(), 0u);
  // Removing from a list that is already empty has to be harmless, and entering the removed state
  // again must not bring the callback back.
  owner->removeCallbacks(target);
  owner->setState(KXPObjectStateRemoved);
  EXPECT_EQ(target->removals, 1) << "exactly once";

  // A target that dies first leaves the list: the owner's removal at its end calls nobody.
  ProbeAsset* shortLived = boxObject(CCPoint(0, 0));
  shortLived->retain();
  ProbeAsset* other = boxObject(CCPoint(0, 0));
  other->retain();
  other->addCallback(KXPAssetCallbackRemoval, shortLived, asset_callback_selector(ProbeAsset::removed));
  // The same target is registered twice on purpose. removeCallbacks takes one record away, and the
  // target's death has to clear the one still left.
  other->addCallback(KXPAssetCallbackRemoval, shortLived, asset_callback_selector(ProbeAsset::removed));
  other->removeCallbacks(shortLived);
  EXPECT_EQ(other->callbackCount(), 1u) << "only the first record of the target goes";
  shortLived->release();
  step(0.0f);  // the autorelease pool lets it go
  EXPECT_EQ(other->callbackCount(), 0u);
  other->release();  // under ASan a call into the dead target would show here
  owner->release();
}

// The target is retained so that its count can be read after the pool has drained. The owner is
// not, so draining destroys it without the removed state ever being set, and its pointer must not
// be used after the step.
TEST_F(AssetObjectTest, TheDestructorRunsTheRemovalCallbacksOfAnObjectNeverRemoved) {
  ProbeAsset* target = boxObject(CCPoint(0, 0));
  target->retain();
  ProbeAsset* owner = boxObject(CCPoint(0, 0));
  owner->addCallback(KXPAssetCallbackRemoval, target, asset_callback_selector(ProbeAsset::removed));
  step(0.0f);  // the owner's last reference goes with the autorelease pool
  EXPECT_EQ(target->removals, 1);
  target->release();
}

// The first callback changes the list while beginContact is still going through it. A loop working
// on a stale copy of the records would still reach the victim, which by then may have been
// destroyed by whoever unregistered it.
TEST_F(AssetObjectTest, ACallbackThatRemovesALaterRecordStopsItFromRunning) {
  struct Remover : cc::CCObject {
    KXPObjectAsset* owner = nullptr;
    CCObject* victim = nullptr;
    void run(KXPObjectAsset*, KXPObjectAsset*) { owner->removeCallbacks(victim); }
  };
  Remover remover;
  ProbeAsset* owner = boxObject(CCPoint(0, 0));
  ProbeAsset* victim = boxObject(CCPoint(0, 0));
  remover.owner = owner;
  remover.victim = victim;
  owner->addCallback(KXPAssetCallbackBeginContact, &remover, asset_callback_selector(Remover::run));
  owner->addCallback(KXPAssetCallbackBeginContact, victim, asset_callback_selector(ProbeAsset::touched));
  owner->beginContact(victim, nullptr, false);
  EXPECT_EQ(victim->touches, 0);
}

// markForDeath only leaves a mark; the next update turns it into the dying state and clears it.
// The child was never marked and has to get the state from its parent.
TEST_F(AssetObjectTest, APendingDeathBecomesTheDyingStateAndDyingReachesChildObjects) {
  SmallField field;
  ProbeAsset* bodiless = ProbeAsset::create(made<KXModelObjectAssetUnit>());
  ProbeAsset* child = boxObject(CCPoint(0, 0));
  bodiless->addChild(child);
  field.place(bodiless);
  bodiless->markForDeath();
  bodiless->update(kStep);
  EXPECT_EQ(bodiless->state(), KXPObjectStateDying) << "an object without body still dies";
  EXPECT_EQ(child->state(), KXPObjectStateDying);
  EXPECT_FALSE(bodiless->isMarkedForDeath());
}

// The lowest key wins, and among nodes of one key the last added. When the current node goes, the
// search for a successor covers keys 1 to 4, so a node under 7 stays a hidden child even when
// nothing else is left.
TEST_F(AssetObjectTest, LayerNodesShowTheLowestKeyAndFallBackToKeysOneToFour) {
  auto* animation = made<KXModelAnimation>();
  animation->setDuration(10.0f);
  auto playback = [animation] {
    KXPAnimationObject* node = KXPAnimationObject::create(animation, nullptr, true);
    // One second into a duration of ten keeps the clock well short of the end, so a time of 0
    // later can only come from a restart.
    node->update(1.0f);  // its clock away from the start, so a restart shows
    return node;
  };
  ProbeAsset* object = boxObject(CCPoint(0, 0));
  KXPAnimationObject* two = playback();
  KXPAnimationObject* one = playback();
  KXPAnimationObject* seven = playback();
  KXPAnimationObject* twoAgain = playback();
  object->addLayerNode(2, two);
  EXPECT_EQ(object->currentLayerNode(), two);
  EXPECT_FLOAT_EQ(two->time(), 0.0f) << "a node that becomes current starts over";
  object->addLayerNode(7, seven);
  EXPECT_FALSE(seven->isVisible()) << "a higher key waits hidden";
  object->addLayerNode(2, twoAgain);
  EXPECT_EQ(object->currentLayerNode(), twoAgain) << "an equal key takes the place";
  EXPECT_FALSE(two->isVisible());
  object->addLayerNode(1, one);
  EXPECT_EQ(object->currentLayerNode(), one);
  EXPECT_EQ(one->getParent(), object);
  object->addLayerNode(1, one);
  EXPECT_EQ(object->getChildrenCount(), 4u) << "a node already under its key is not added again";

  // Both waiting nodes get a clock other than zero, so the check below shows that the returning
  // node starts over and does not carry on.
  two->update(1.0f);
  twoAgain->update(1.0f);
  object->removeLayerNode(1, one);
  EXPECT_EQ(one->getParent(), nullptr);
  EXPECT_EQ(object->currentLayerNode(), twoAgain) << "the last one added under key 2";
  EXPECT_FLOAT_EQ(twoAgain->time(), 0.0f);
  EXPECT_TRUE(twoAgain->isVisible());
  // Hiding the object must reach its current layer node, which is a node with a visibility of its
  // own.
  object->setVisible(false);
  EXPECT_FALSE(twoAgain->isVisible());
  object->setVisible(true);
  object->removeLayerNode(2, twoAgain);
  object->removeLayerNode(2, two);
  EXPECT_EQ(object->currentLayerNode(), nullptr) << "key 7 never comes back";
  EXPECT_FALSE(seven->isVisible());
  object->removeLayerNode(7, one);  // not stored under that key: nothing
  EXPECT_EQ(seven->getParent(), object);

  // Overlays: shown on top and started over.
  KXPAnimationObject* overlay = playback();
  overlay->setVisible(false);
  object->addOverlayNode(overlay);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_FLOAT_EQ(overlay->time(), 0.0f);
  object->removeOverlayNode(overlay);
  EXPECT_EQ(overlay->getParent(), nullptr);
}

// The swapper is known by the address it passes, which is why two plain ints serve as tokens and
// their values never matter. A restore takes effect just for the address that made the latest
// swap.
TEST_F(AssetObjectTest, TheMainFixtureSwapBelongsToTheLastSwapper) {
  SmallField field;
  ProbeAsset* object = boxObject(CCPoint(0, 0), 40, 20);
  object->setCollisionType(KXPCollisionTypeCharacter);
  field.place(object, false);
  // Filter and friction are changed on the live fixture first, so the checks can tell a fixture
  // that carried its settings over from one built afresh out of the model.
  b2Filter filter;
  filter.categoryBits = 2;
  filter.groupIndex = -1;
  object->mainFixture()->SetFilterData(filter);
  object->mainFixture()->SetFriction(0.7f);
  KXModelAssetObstacle* wide = boxObstacle(100, 10);
  KXModelAssetObstacle* tall = boxObstacle(10, 100);
  int first = 0;
  int second = 0;

  // Boxes lie around their centre, so 100 by 10 points has corners at 50 and 5 points, or 2.5 and
  // 0.25 m. The tall box swaps these, and the object's own 40 by 20 gives 1.0 and 0.5.
  ASSERT_TRUE(object->swapMainFixture(&first, wide->collisionShape()));
  EXPECT_TRUE(hasVertex(object->mainFixture(), 2.5f, 0.25f));
  EXPECT_FLOAT_EQ(object->mainFixture()->GetFriction(), 0.7f) << "only the shape changes";
  EXPECT_EQ(object->mainFixture()->GetFilterData().groupIndex, -1);
  ASSERT_TRUE(object->swapMainFixture(&second, tall->collisionShape()));
  object->restoreMainFixture(&first);
  EXPECT_TRUE(hasVertex(object->mainFixture(), 0.25f, 2.5f)) << "the earlier swapper cannot undo a later swap";

  object->restoreMainFixture(&second);
  EXPECT_TRUE(hasVertex(object->mainFixture(), 1.0f, 0.5f)) << "back to the model's shape";
  EXPECT_EQ(object->mainFixture()->GetFilterData().groupIndex, -1);
  EXPECT_FLOAT_EQ(object->mainFixture()->GetDensity(), 0.1f);
  EXPECT_EQ(object->body()->GetFixtureList()->GetNext(), nullptr) << "one fixture at every moment";
  // A box without any size cannot make a fixture, so the swap is refused.
  EXPECT_FALSE(object->swapMainFixture(&first, boxObstacle(0, 0)->collisionShape()));
}

// A b2World frees its bodies when it is destroyed, so an object that outlives it would hold a
// dangling pointer. The inner scope ends the field first, and the object must have lost both body
// and host by then.
TEST_F(AssetObjectTest, ObjectsDyingAfterTheWorldNeverTouchIt) {
  ProbeAsset* survivor = boxObject(CCPoint(0, 0));
  survivor->retain();
  {
    SmallField field;
    field.place(survivor, false);
    ASSERT_NE(survivor->body(), nullptr);
  }
  EXPECT_EQ(survivor->body(), nullptr) << "the field destroyed it through its object";
  EXPECT_EQ(survivor->physicsHost(), nullptr);
  // Drops the test's own reference. The pool still has one, so the destructor runs later, when the
  // world is long gone.
  survivor->release();
}

// ---- the idle sound

namespace {

class AssetSoundTest : public runtime_testing::WithSounds<AssetObjectTest> {
 protected:
  // An object of an obstacle with that idle sound on the field at x.
  ProbeAsset* soundingObject(SmallField& field, KXModelSound* idle, float x) {
    KXModelAssetObstacle* asset = boxObstacle(10, 10);
    setIdleSound(asset, idle);
    ProbeAsset* object = ProbeAsset::create(placedUnit(asset, CCPoint(x, 320.0f)));
    field.place(object, false);
    return object;
  }
};

}  // namespace

// Volume falls in a straight line from 1 at the centre to 0 at 868 points. Half of that, 434,
// gives 0.5 on either side, and 869 is just past the end, where no loop may run.
TEST_F(AssetSoundTest, TheIdleSoundsVolumeFollowsTheDistanceToTheWindowCentre) {
  // The window is 1136 wide: the range is 300 + 568 points.
  const struct {
    float x;
    float volume;  // -1: not playing
  } rows[] = {{568.0f, 1.0f}, {568.0f + 434.0f, 0.5f}, {568.0f - 434.0f, 0.5f}, {568.0f + 869.0f, -1.0f}};
  SmallField field;
  KXModelSound* idle = sound();
  for (const auto& row : rows) {
    ProbeAsset* object = soundingObject(field, idle, row.x);
    object->updateLoopSound(kStep);
    if (row.volume < 0.0f) {
      EXPECT_EQ(object->loopSoundId(), -1) << row.x;
    } else {
      ASSERT_GE(object->loopSoundId(), 0) << row.x;
      EXPECT_NEAR(AudioEngine::getVolume(object->loopSoundId()), row.volume, 1e-3f) << row.x;
    }
  }
}

// Both objects share one sound model, so each has to keep its own playback id. The ids are copied
// beforehand, because an object sets its own back to -1 when it stops. An ERROR state stands here
// for a playback that is gone.
TEST_F(AssetSoundTest, LeavingTheIdleStateStopsOnlyThisObjectsLoop) {
  SmallField field;
  KXModelSound* idle = sound();
  ProbeAsset* first = soundingObject(field, idle, 568.0f);
  ProbeAsset* second = soundingObject(field, idle, 600.0f);
  const int firstId = first->loopSoundId();
  const int secondId = second->loopSoundId();
  ASSERT_GE(firstId, 0);
  ASSERT_GE(secondId, 0);
  // The sound model remembers the later playback; the first object must still stop its own.
  first->setState(KXPObjectStateMoving);
  EXPECT_EQ(first->loopSoundId(), -1);
  EXPECT_EQ(AudioEngine::getState(firstId), AudioEngine::AudioState::ERROR);
  EXPECT_EQ(AudioEngine::getState(secondId), AudioEngine::AudioState::PLAYING);
  first->update(kStep);
  EXPECT_EQ(first->loopSoundId(), -1) << "no new start outside the idle state";
  second->setState(KXPObjectStateMoving);
  EXPECT_EQ(AudioEngine::getState(secondId), AudioEngine::AudioState::ERROR);
}

// The volume drops by the elapsed seconds: 1 to 0.75 to 0.25, and the last half second would take
// it below zero, so the loop stops. The loop must be running before the dead character is
// registered, since a silent object does not start while nobody lives.
TEST_F(AssetSoundTest, WithNoLiveCharacterTheLoopFadesByOneASecondAndStops) {
  SmallField field;
  KXModelSound* idle = sound();
  ProbeAsset* object = soundingObject(field, idle, 568.0f);
  const int id = object->loopSoundId();
  ASSERT_GE(id, 0);
  FakeCharacter* dead = FakeCharacter::create();
  dead->setState(KXPObjectStateDying);
  (new KXPInputController())->addCharacter(dead);  // the shared one, purged at the end
  object->updateLoopSound(0.25f);
  EXPECT_NEAR(AudioEngine::getVolume(id), 0.75f, 1e-4f);
  object->updateLoopSound(0.5f);
  EXPECT_NEAR(AudioEngine::getVolume(id), 0.25f, 1e-4f);
  object->updateLoopSound(0.5f);
  EXPECT_EQ(object->loopSoundId(), -1);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
  // A silent object does not start while nobody lives, wherever it stands.
  ProbeAsset* late = soundingObject(field, idle, 568.0f);
  EXPECT_EQ(late->loopSoundId(), -1);
  // The controller is shared, so leaving it in place would carry the dead character into later
  // tests.
  KXPInputController::purgeSharedInstance();
}

// Leaving the parent drops the field's reference and the step drops the pool's, so the destructor
// runs here. The id is kept in a local because the object cannot be asked afterwards.
TEST_F(AssetSoundTest, TheDestructorStopsTheLoopWithoutItsModel) {
  SmallField field;
  KXModelSound* idle = sound();
  ProbeAsset* object = soundingObject(field, idle, 568.0f);
  const int id = object->loopSoundId();
  ASSERT_GE(id, 0);
  object->removeFromParentAndCleanup(true);
  step(0.0f);  // its last reference goes with the autorelease pool
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}
