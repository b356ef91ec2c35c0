/*
 * Plays a small field frame by frame and checks what each frame does to the world, the view, the
 * score and the objects. Every test first sets up sections, units and settings in the model, then
 * calls play() to get a running field and frames() to advance it. Settings written to the model
 * therefore come before play(), while later changes go to the running field or the shared gameplay
 * settings. Expected values are worked out from the number of frames, mostly at 20 points to the
 * metre.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXPAttributePoint.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXScoreTables.h"
#include "tests/runtime/support/FieldTestSupport.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace field_testing;
using runtime_testing::attributeOf;
using runtime_testing::setFloat;
using testing_support::LogCapture;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class FieldFrameTest : public FieldTest {
 protected:
  void weightless() { attributeOf<KXPAttributePoint>(field(), "Gravity")->setValue(CCPoint(0.0f, 0.0f)); }
  // The camera scrolls this many points a frame and, without characters to follow, only scrolls.
  void scrolling(float speed) {
    setFloat(field(), "Game Speed Min", speed);
    setFloat(field(), "Game Speed Max", speed);
    setFloat(field(), "Camera Smooth", 0.0f);
  }
  // An object of the model, made by the factory, placed on the field's camera with its body.
  static FieldUnit* placed(KXPScreenScene* field, KXModelObjectAssetUnit* model, unsigned int kind) {
    // The kind is set before the object joins the camera, and the body comes last, once the object
    // has a parent and a layer.
    auto* object = FieldUnit::create(model);
    object->setKind(kind);
    field->gameFieldCamera()->addChild(object);
    object->setLayer(field->gameFieldCamera());
    object->createPhysicsBody(field, false);
    return object;
  }
  // Belongs to no section, so the field doesn't create it by itself and the test decides when it
  // appears.
  static KXModelObjectAssetUnit* loose(const CCPoint& position) {
    return runtime_testing::placedUnit(runtime_testing::boxObstacle(40.0f, 40.0f), position);
  }
};

}  // namespace

TEST_F(FieldFrameTest, EveryFrameMakesOneWorldStepOfASixtiethWhateverItsLength) {
  weightless();
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  KXModelObjectAssetUnit* box = unit(start, CCPoint(100.0f, 300.0f), 40.0f, 40.0f, true);
  const struct Row {
    float dt;
    float timeScale;
  } rows[] = {{1.0f / 30.0f, 1.0f}, {kStep, 1.0f}, {1.0f / 120.0f, 1.0f}, {kStep, 0.5f}, {1.0f / 30.0f, 0.5f}};
  // The distance depends on the number of frames and the time scale, not on the frame length: 30
  // frames at 2 points make 60 whether they last a 30th or a 120th of a second, and 30 points at
  // time scale 0.5.
  for (const Row& row : rows) {
    setFloat(field(), "Time Warp", row.timeScale);
    // Going through the menu makes play() start a new field, which takes up the time scale just
    // written to the model.
    navigator().switchTo("", "Menu", false);
    showNavigatorScene();
    KXPScreenScene* field = play();
    auto* object = dynamic_cast<FieldUnit*>(objectOf(field, box));
    ASSERT_NE(object, nullptr);
    // 6 m/s: 2 points a step of a sixtieth at time scale 1.
    object->body()->SetLinearVelocity(b2Vec2(6.0f, 0.0f));
    const float before = object->body()->GetPosition().x * kPointsPerMetre;
    const int updates = object->updates;
    frames(30, row.dt);
    EXPECT_NEAR(object->body()->GetPosition().x * kPointsPerMetre - before, 60.0f * row.timeScale, 0.01f)
        << row.dt << " s frames at time scale " << row.timeScale;
    EXPECT_EQ(object->updates - updates, 30) << "one fixed step a frame";
    // This holds in the rows at half time scale too: the scale shortens how far the body goes, not
    // the time handed to the object's update.
    EXPECT_FLOAT_EQ(object->lastDt, kStep) << "the fixed step is always a sixtieth";

    // Paused or over: no step.
    const float held = object->body()->GetPosition().x;
    field->setPaused(true);
    frames(5, row.dt);
    field->setPaused(false);
    field->setGameOver(true);
    frames(5, row.dt);
    EXPECT_FLOAT_EQ(object->body()->GetPosition().x, held);
  }
}

TEST_F(FieldFrameTest, AFlashFadesOverItsDurationAndAShakeEndsWhereItStopped) {
  section(1000.0f, 0.0f, -1.0f, true);
  KXPScreenScene* field = play();
  field->flash(0.5f);
  frames(1);
  EXPECT_EQ(field->flashLayer()->getOpacity(), 255);
  // The first frame shows the flash at full strength, and these 15 use up half of the 0.5 s: 255
  // times 0.5 is 127.5, hence the tolerance of 1.
  frames(15);
  EXPECT_NEAR(field->flashLayer()->getOpacity(), 127, 1) << "a quarter of a second left";
  field->flash(0.5f);
  frames(1);
  EXPECT_EQ(field->flashLayer()->getOpacity(), 255) << "a new flash starts over";
  // Thirty frames make up the half second, and one more makes sure that rounding leaves nothing of
  // the flash.
  frames(31);
  EXPECT_EQ(field->flashLayer()->getOpacity(), 0);
  // A duration that is no number must not light the layer or leave it with an undefined opacity.
  field->flash(NAN);
  frames(1);
  EXPECT_EQ(field->flashLayer()->getOpacity(), 0);

  field->shake(2.0f);
  bool moved = false;
  // 130 frames are a little over the two seconds, so the loop also covers the frames after the
  // shake has run out.
  for (int i = 0; i < 130; ++i) {
    // Read before the frame, because the frame itself uses up some of the time.
    const float left = field->shakeTime();
    frames(1);
    // The limit stays at 70 points while more than a second is left and then shrinks with the
    // time: 35 points at half a second, nothing but the rounding margin at zero.
    const float bound = 70.0f * std::clamp(left, 0.0f, 1.0f) + 0.01f;
    EXPECT_LE(std::fabs(field->getPositionX()), bound) << left;
    EXPECT_LE(std::fabs(field->getPositionY()), bound) << left;
    moved = moved || field->getPositionX() != 0.0f;
  }
  // Without this, a field that stood still would pass all the bounds above.
  EXPECT_TRUE(moved);
  field->shake(0.0f);
  EXPECT_TRUE(field->getPosition().equals(CCPointZero));
}

TEST_F(FieldFrameTest, TheMagnetPullsNearPowerupsWithBodiesTowardsTheCharacters) {
  weightless();
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  character(start, CCPoint(100.0f, 100.0f));
  KXPScreenScene* field = play();
  field->setMagnetActive(true);
  const struct Row {
    const char* what;
    float distance;
    unsigned int kind;
    bool body;
    float after;  // distance from the characters after one step
  } rows[] = {
      {"at 200", 200.0f, KXPObjectKindPowerup, true, 175.0f},
      {"at 400", 400.0f, KXPObjectKindPowerup, true, 400.0f},
      {"without body", 200.0f, KXPObjectKindPowerup, false, 200.0f},
      {"a spawned copy of a power-up", 200.0f, KXPObjectKindPowerup | KXPObjectKindSpawnedCopy, true, 200.0f},
  };
  // The power-up sits at the characters' height, so the distance is along x alone. At 200 points
  // one step brings it 25 nearer, while at 400 it is out of reach. The spawned-copy bit is enough
  // to exempt a power-up, although its power-up bit is set as well.
  for (const Row& row : rows) {
    FieldUnit* powerup = placed(field, loose(CCPoint(100.0f + row.distance, 100.0f)), row.kind);
    if (!row.body) powerup->destroyPhysicsBody();
    frames(1);
    // With a body the world's position counts; the row without one has only the node's position to
    // go by.
    const float x =
        powerup->body() != nullptr ? powerup->body()->GetPosition().x * kPointsPerMetre : powerup->getPositionX();
    EXPECT_NEAR(x - 100.0f, row.after, 0.05f) << row.what;
    // Taken off so that each row is measured with a single power-up in the field.
    powerup->removeFromParent();
  }
}

TEST_F(FieldFrameTest, WithoutALiveCharacterTheCountdownSpendsALifeThenEndsTheGame) {
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  character(start, CCPoint(100.0f, 100.0f));
  setFloat(characterAsset(), "Game Over Delay", 0.5f);
  auto* health = dynamic_cast<KXModelComponentHealth*>(controller().createModel("KXModelComponentHealth"));
  characterAsset()->addComponent(health);
  // The lives are kept in the model's component, not in the runner, so they carry over when the
  // restart makes a new one.
  health->setRemainingLives(2);
  KXPScreenScene* field = play();
  EXPECT_FLOAT_EQ(field->gameOverCountdown(), 0.5f);

  for (int loss = 1; loss <= 2; ++loss) {
    ASSERT_EQ(field->inputController()->characters().size(), 1u) << loss;
    // Fetched anew for each loss, since the restart in between replaced the runner.
    field->inputController()->characters().front()->characterObject()->setState(KXPObjectStateDying);
    // Twenty frames are a third of a second, short of the 0.5 s delay; the 15 that follow bring it
    // to 35 frames, past the 30 it takes.
    frames(20);
    EXPECT_FLOAT_EQ(field->speedDecrement(), 0.1f);
    EXPECT_FALSE(field->isGameOver()) << "the countdown runs for half a second";
    frames(15);
    if (loss == 1) {
      // The restart came with the next frame: lives 1, a new runner.
      EXPECT_EQ(health->remainingLives(), 1);
      EXPECT_FALSE(field->isGameOver());
      EXPECT_FLOAT_EQ(field->speedDecrement(), 0.0f);
      EXPECT_TRUE(field->inputController()->isAnyCharacterAlive());
    } else {
      EXPECT_EQ(health->remainingLives(), 0);
      EXPECT_TRUE(field->isGameOver());
      ASSERT_NE(field->overlay(), nullptr);
      EXPECT_FALSE(field->overlay()->buttonsEnabled());
    }
  }
}

TEST_F(FieldFrameTest, TheAdvancingCameraScoresStreamsSectionsInAndRemovesWhatFellBehind) {
  scrolling(10.0f);
  KXModelLevelSection* meadow = section(1000.0f);
  KXModelObjectAssetUnit* stone = unit(meadow, CCPoint(100.0f, 20.0f));
  KXPScreenScene* field = play();
  EXPECT_FLOAT_EQ(field->nextSectionStart(), 2000.0f) << "the start and one streamed at 1000";
  // The distance travelled isn't zero at the start, so the test compares differences.
  const float travelled = field->travelled();
  frames(100);
  // 10 points a frame along the gameplay direction.
  EXPECT_NEAR(field->gameFieldCamera()->getPositionX(), -1000.0f, 1.0f);
  EXPECT_NEAR(field->travelled() - travelled, 1000.0f, 1.0f);
  // The same distance goes to the field's own record and to the one under the empty key.
  EXPECT_NEAR(scoreRecordForKey("Field").distance.current, 1000.0f, 1.0f);
  EXPECT_NEAR(scoreRecordForKey("").distance.current, 1000.0f, 1.0f);
  EXPECT_FLOAT_EQ(field->nextSectionStart(), 3000.0f) << "one section more at 2000";
  // The first stone (at 100) fell behind the view and went with its body; those at 1100 and 2100 stay.
  std::vector<float> stones;
  for (KXPObject* object : objectsOf(field, stone)) stones.push_back(object->getPositionX());
  EXPECT_EQ(stones, (std::vector<float>{1100.0f, 2100.0f}));
  EXPECT_EQ(bodyCount(field), 2);
  EXPECT_EQ(FieldUnit::alive, 2);

  // Backwards: nothing is scored and the distance travelled shrinks.
  KXPGameplaySettings::sharedInstance()->setGameSpeedMin(-10.0f);
  KXPGameplaySettings::sharedInstance()->setGameSpeedMax(-10.0f);
  KXPGameplaySettings::sharedInstance()->setGameSpeed(-10.0f);
  const float score = scoreRecordForKey("Field").distance.current;
  const float before = field->travelled();
  frames(10);
  EXPECT_FLOAT_EQ(scoreRecordForKey("Field").distance.current, score);
  EXPECT_NEAR(field->travelled() - before, -100.0f, 1.0f);
}

TEST_F(FieldFrameTest, ATeleportedObjectComesOutAtItsDestinationWithItsVelocity) {
  weightless();
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  KXModelObjectAssetUnit* box = unit(start, CCPoint(100.0f, 300.0f), 40.0f, 40.0f, true);
  KXPScreenScene* field = play();
  const struct Row {
    float rotation;
    CCPoint scale;
  } rows[] = {{30.0f, CCPoint(2.0f, 1.0f)}, {120.0f, CCPoint(2.0f, 1.0f)}, {-150.0f, CCPoint(1.0f, 1.0f)}};
  // Each row teleports the copy left by the row before, so the destination's turn and scale must
  // replace the old ones: after 30 degrees the second row expects 120, not 150. An arctangent of a
  // plain ratio would confuse 120 with -60 and -150 with 30.
  for (const Row& row : rows) {
    KXPObject* object = objectOf(field, box);
    ASSERT_NE(object, nullptr);
    object->body()->SetLinearVelocity(b2Vec2(3.0f, -1.0f));
    object->body()->SetLinearDamping(0.25f);
    CCNode* gate = CCNode::create();
    gate->setPosition(CCPoint(600.0f, 200.0f));
    gate->setRotation(row.rotation);
    gate->setScaleX(row.scale.x);
    gate->setScaleY(row.scale.y);
    field->gameFieldCamera()->addChild(gate);
    field->queueTeleport(object, gate);
    // The object is marked as removed right after it is queued, so the copy has to be made from
    // what the queue holds or can still reach in the next frame.
    object->setState(KXPObjectStateRemoved);
    frames(1);
    EXPECT_EQ(field->teleportQueueLength(), 0u);
    const std::vector<KXPObject*> copies = objectsOf(field, box);
    ASSERT_EQ(copies.size(), 1u) << row.rotation;
    KXPObject* copy = copies.front();
    EXPECT_NE(copy, object);
    EXPECT_NEAR(copy->getRotation(), row.rotation, 0.01f) << "the destination's turn in every quadrant";
    EXPECT_NEAR(copy->getScaleX(), row.scale.x, 1e-4f);
    ASSERT_NE(copy->body(), nullptr);
    // A step at 3 m/s would carry the copy one point further, so the tolerance of 0.1 also shows
    // that it hasn't moved on yet.
    EXPECT_NEAR(copy->body()->GetPosition().x * kPointsPerMetre, 600.0f, 0.1f);
    EXPECT_FLOAT_EQ(copy->body()->GetLinearDamping(), 0.25f);
    // The velocity keeps its direction in the world and isn't turned with the gate. The tolerance
    // leaves room for a step's damping.
    EXPECT_NEAR(copy->body()->GetLinearVelocity().x, 3.0f, 0.1f);
    gate->removeFromParent();
  }
}
