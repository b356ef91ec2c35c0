// KXPObjectAssetUnit on a running game field: spawners, and a runner on ground and spikes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "runtime/objects/KXPObjectAssetUnit.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/runtime/support/FieldTestSupport.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace field_testing;
using Unit = KXModelObjectAssetUnit;

namespace {

// Runs units in a playing field: SetUp registers the makers, the helpers put models into a level
// section before play() starts it, and the tests then step frames and look at the objects that
// belong to a model. A spawner's output is measured by counting those objects before and after a
// frame.
class UnitFieldTest : public FieldTest {
 protected:
  void SetUp() override {
    // Goes first, so that the two replacements below have the last word over whatever makers are
    // registered by then.
    FieldTest::SetUp();
    // The factory's own units and characters, not the field tests' stand-ins.
    KXPObjectAssetFactory::replaceMaker(Unit::kClassName, [](KXModelObjectAsset* model) -> KXPObjectAsset* {
      return KXPObjectAssetUnit::create(dynamic_cast<Unit*>(model));
    });
    KXPObjectAssetFactory::replaceMaker(
        KXModelObjectAssetCharacter::kClassName, [](KXModelObjectAsset* model) -> KXPObjectAsset* {
          return KXPObjectAssetCharacter::create(dynamic_cast<KXModelObjectAssetCharacter*>(model));
        });
  }
  void TearDown() override {
    FieldTest::TearDown();
    // The settings are shared by the whole process and the runner test selects a character in
    // them; without the purge that selection would reach the next test. It comes after the field
    // is torn down.
    KXPSettingsController::purgeSharedInstance();
  }

  // A unit of a w x h box obstacle with a one-image idle animation, with the object type's preset, in
  // the section.
  static Unit* realUnit(KXModelLevelSection* section, const std::string& objectType, const CCPoint& position,
                        float width = 40.0f, float height = 40.0f) {
    KXModelAssetObstacle* asset = runtime_testing::boxObstacle(width, height);
    KXModelAnimation* idle = runtime_testing::imageAnimation();
    idle->setDuration(10.0f);
    asset->setIdleAnimation(idle);
    Unit* model = runtime_testing::placedUnit(asset, position);
    runtime_testing::setKey(model, "Object Type", objectType);
    // Setting the key is followed by the change notice by hand, and this applies the preset.
    // Whatever a caller sets on the returned model, such as a velocity or spawning, must come
    // later, or the preset could overwrite it.
    model->attributeChanged(model->attributeNamed("Object Type"));
    section->addChild(model);
    return model;
  }
  // A spawner of enemies that fly left (or stand), in the section.
  static Unit* spawner(KXModelLevelSection* start, const std::string& action, float rate,
                       const CCPoint& velocity = CCPoint(-4.0f, 0.0f)) {
    Unit* model = realUnit(start, Unit::kEnemyObjectType, CCPoint(400.0f, 300.0f));
    model->setLinearVelocity(velocity);
    model->setSpawning(true);
    model->setSpawnAction(action);
    // The value is the time between two copies in seconds, not copies per second: 0.5 means one
    // every 30 frames.
    model->setSpawnRate(rate);
    return model;
  }
  // The model's objects on the camera that a spawner made.
  static std::vector<KXPObject*> copiesOf(const KXPScreenScene* field, const KXModel* model) {
    std::vector<KXPObject*> copies;
    for (KXPObject* object : objectsOf(field, model)) {
      // The spawner and its copies come from the same model, so only this kind bit tells them
      // apart.
      if ((object->kind() & KXPObjectKindSpawnedCopy) != 0) copies.push_back(object);
    }
    return copies;
  }
  // Frames until the count of copies changes (at most limit); answers the frames it took.
  static int framesUntilACopy(const KXPScreenScene* field, const KXModel* model, int limit) {
    const size_t before = copiesOf(field, model).size();
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      // Any change of the count ends the wait, a copy that disappears too; callers need copies
      // that stay on the field meanwhile.
      if (copiesOf(field, model).size() != before) return frame;
    }
    // One more than the limit, so that a check against the limit fails when no copy came.
    return limit + 1;
  }
};

}  // namespace

TEST_F(UnitFieldTest, APermanentSpawnerMakesACopyAtEachIntervalThatNeverSpawnsAndEndsOffScreen) {
  Unit* model = spawner(section(3000.0f, 0.0f, -1.0f, true), "kPermanentSpawning", 0.5f);
  KXPScreenScene* field = play();
  ASSERT_NE(field, nullptr);
  auto* source = dynamic_cast<KXPObjectAssetUnit*>(objectOf(field, model));
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isSpawner());
  EXPECT_FALSE(source->idlePlayback()->isVisible()) << "a spawner shows nothing";
  ASSERT_NE(source->body(), nullptr);
  // A sensor reports touches but pushes nothing away, so the hidden spawner is no obstacle.
  EXPECT_TRUE(source->body()->GetFixtureList()->IsSensor());

  const size_t first = copiesOf(field, model).size();
  EXPECT_LE(first, 1u) << "at most the one of the level start";
  EXPECT_LE(framesUntilACopy(field, model, 40), 40);
  // The wait before this one begins somewhere inside an interval and only lines the count up with
  // a copy. This one spans a whole interval: 0.5 x 60 = 30 frames, with one frame of tolerance.
  const int gap = framesUntilACopy(field, model, 40);
  EXPECT_GE(gap, 30) << "half a second at 60 frames a second";
  EXPECT_LE(gap, 31);

  const std::vector<KXPObject*> copies = copiesOf(field, model);
  // One copy for each of the two waits, and none has left the field in between.
  ASSERT_EQ(copies.size(), first + 2);
  auto* copy = dynamic_cast<KXPObjectAssetUnit*>(copies.back());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind(), static_cast<unsigned int>(KXPObjectKindUnit | KXPObjectKindSpawnedCopy));
  EXPECT_FALSE(copy->isSpawner());
  EXPECT_TRUE(copy->isActivated());
  // The tolerance also tells which copy this is: the newest has flown a few points at most, while
  // the one made half a second earlier is about 64 points further left.
  EXPECT_NEAR(copy->getPositionX(), 400.0f, 8.0f) << "made where the spawner is";
  EXPECT_EQ(copy->body()->GetType(), b2_kinematicBody) << "on its way";
  // The field lets go of the copy in the next frame; the extra reference keeps it readable for the
  // parent check.
  copy->retain();
  // Hiding the copy stands for leaving the screen. The state changes within this call, while the
  // parent is checked one frame later.
  copy->setVisible(false);
  EXPECT_EQ(copy->state(), KXPObjectStateRemoved) << "off the screen: gone, without dying";
  frames(1);
  EXPECT_EQ(copy->getParent(), nullptr);
  copy->release();
}

TEST_F(UnitFieldTest, AShootingSpawnerSpawnsAtThePressAndAtItsIntervalWhileTheActionIsHeld) {
  KXModelLevelSection* start = section(3000.0f, 0.0f, -1.0f, true);
  Unit* resetting = spawner(start, "kShootingSpawning", 0.25f, CCPointZero);
  Unit* waiting = spawner(start, "kNonResetShootingSpawning", 0.25f, CCPointZero);
  KXPScreenScene* field = play();
  ASSERT_NE(field, nullptr);
  KXPInputController* input = field->inputController();
  // The frames (from the first press on) in which each made a copy.
  std::vector<int> made[2];
  int frame = 0;
  auto run = [&](int count) {
    for (int i = 0; i < count; ++i) {
      // Both counts are taken before the shared frame, so one run records the two spawners under
      // identical input.
      const size_t before[2] = {copiesOf(field, resetting).size(), copiesOf(field, waiting).size()};
      frames(1);
      ++frame;
      if (copiesOf(field, resetting).size() != before[0]) made[0].push_back(frame);
      if (copiesOf(field, waiting).size() != before[1]) made[1].push_back(frame);
    }
  };
  run(5);
  EXPECT_TRUE(made[0].empty() && made[1].empty()) << "nothing before the shoot action";
  // Counting restarts here, so the first frame after the press is number 1.
  frame = 0;
  input->actionPressed(KXInputActionShoot, nullptr);
  // Long enough for the copies of frame 1 and frame 16 or 17, too short for another one at 31.
  run(20);
  input->actionReleased(KXInputActionShoot, nullptr);
  run(5);
  // Pressed again in the middle of the cooldown.
  input->actionPressed(KXInputActionShoot, nullptr);
  // This press acts in frame 26, inside the cooldown that began at 16 or 17. The resetting spawner
  // fires at once, the waiting one between 31 and 33. The release after frame 40 comes just before
  // the resetting one would be due again at 41, so both end with three copies.
  run(15);
  input->actionReleased(KXInputActionShoot, nullptr);
  run(40);

  for (const std::vector<int>& spawns : made) {
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_EQ(spawns[0], 1) << "at the press";
    EXPECT_GE(spawns[1] - spawns[0], 15) << "a quarter of a second later, while held";
    EXPECT_LE(spawns[1] - spawns[0], 16);
  }
  EXPECT_EQ(made[0][2], 26) << "a press resets the cooldown: at once";
  EXPECT_GE(made[1][2], made[1][1] + 15) << "without the reset, the running cooldown first";
  EXPECT_LE(made[1][2], made[1][1] + 16);
}

TEST_F(UnitFieldTest, ASpawnIntervalThatIsNotAboveZeroSpawnsOnceAFrameAndIsReportedOnce) {
  // Capturing starts before the field exists, so a report made while the level starts is counted
  // as well.
  testing_support::LogCapture log;
  Unit* model = spawner(section(3000.0f, 0.0f, -1.0f, true), "kPermanentSpawning", 0.0f, CCPointZero);
  KXPScreenScene* field = play();
  ASSERT_NE(field, nullptr);
  frames(2);
  const size_t before = copiesOf(field, model).size();
  frames(10);
  // Ten frames give exactly ten copies: a zero interval neither stops the spawning nor makes
  // several copies in one frame.
  EXPECT_EQ(copiesOf(field, model).size(), before + 10);
  EXPECT_EQ(log.count("spawn interval 0.000000 is not above 0; it spawns at most once a frame"), 1u);
}

TEST_F(UnitFieldTest, ARunnerRunsOnTheGroundAndDiesOnTheSpikesOfThePit) {
  KXModelAssetCharacter* runner = runtime_testing::characterAsset(40.0f, 40.0f);
  runtime_testing::setGameplayPoint(runner, "Max Speed", CCPoint(6.0f, 0.0f));
  // The selection is an index among the models of the runner's class, and it is made before play()
  // starts the level.
  KXPSettingsController::sharedInstance()->setSelectedCharacter(controller().indexInClass(runner));
  KXModelLevelSection* start = section(3000.0f, 0.0f, -1.0f, true);
  // The ground's top is at 20 + 20 = 40, so a runner 40 high stands with its centre at 60. It
  // starts one point above and settles during the first 30 frames.
  start->addChild(runtime_testing::placedCharacter(runner, CCPoint(100.0f, 61.0f)));
  realUnit(start, Unit::kPlatformObjectType, CCPoint(150.0f, 20.0f), 300.0f, 40.0f);
  // The ground ends at x = 150 + 150 = 300, where the spikes begin (800 - 500). Their top is at
  // -130, so the runner must fall well below the ground to touch them.
  Unit* spikes = realUnit(start, Unit::kEnemyObjectType, CCPoint(800.0f, -150.0f), 1000.0f, 40.0f);

  KXPScreenScene* field = play();
  ASSERT_NE(field, nullptr);
  frames(30);
  ASSERT_EQ(field->inputController()->characters().size(), 1u);
  auto* character =
      dynamic_cast<KXPObjectAssetCharacter*>(field->inputController()->characters().front()->characterObject());
  ASSERT_NE(character, nullptr);
  EXPECT_TRUE(character->isGrounded()) << "standing on the ground unit";
  EXPECT_NEAR(character->getPositionY(), 60.0f, 1.5f);
  auto* pit = dynamic_cast<KXPObjectAssetUnit*>(objectOf(field, spikes));
  ASSERT_NE(pit, nullptr);
  EXPECT_EQ(pit->destroyType(), KXPDestroyTypeCollision);

  // Keeps the runner readable for the checks below, even if the field drops it after its death.
  character->retain();
  field->inputController()->actionPressed(KXInputActionMoveRight, nullptr);
  int frame = 0;
  // Stops at the first dying frame, so the position read afterwards is the place of death. The
  // limit of 300 frames, five seconds, keeps a runner that never dies from hanging the test.
  for (; frame < 300 && character->state() != KXPObjectStateDying; ++frame) frames(1);
  EXPECT_LT(frame, 300);
  EXPECT_EQ(character->state(), KXPObjectStateDying) << "the spikes killed it";
  EXPECT_GT(character->getPositionX(), 300.0f) << "past the end of the ground";
  EXPECT_LT(character->getPositionY(), 0.0f) << "down in the pit";
  EXPECT_EQ(pit->state(), KXPObjectStateIdle) << "the runner deals nothing while not invincible";
  character->release();
}
