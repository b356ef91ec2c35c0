/*
 * Starts, restarts and leaves a field and checks what each start builds and what it leaves behind.
 * The tests describe sections in the model, enter the field with play() and look at the bodies,
 * joints, characters and queues that result. Checkpoints and scores live in records keyed by the
 * field's name, outside the scene, so they can be written before a start and read after a restart.
 * Tests that need a new scene go by way of the menu, where the director lets the old one go.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/director/CCDirector.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXModelLinker.h"
#include "runtime/field/GLESDebugDraw.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXScoreTables.h"
#include "tests/runtime/support/FieldTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace field_testing;
using runtime_testing::setFloat;
using testing_support::LogCapture;

namespace {

class FieldSetUpTest : public FieldTest {
 protected:
  // A ground, a falling box and a plank turning on a hub, in one section 2000 points wide.
  void buildMeadow() {
    meadow = section(2000.0f);
    ground = unit(meadow, CCPoint(500.0f, 20.0f), 1000.0f, 40.0f);
    box = unit(meadow, CCPoint(300.0f, 200.0f), 40.0f, 40.0f, true);
    hub = unit(meadow, CCPoint(700.0f, 150.0f), 20.0f, 20.0f);
    plank = unit(meadow, CCPoint(700.0f, 150.0f), 200.0f, 10.0f, true);
    // The first object named becomes body A of the joint and the second body B. The plank shares
    // the hub's centre, so it turns about its own middle.
    motor = linker(meadow, hub, plank, 2.0f, 500.0f);
  }

  KXModelLevelSection* meadow = nullptr;
  KXModelObjectAssetUnit* ground = nullptr;
  KXModelObjectAssetUnit* box = nullptr;
  KXModelObjectAssetUnit* hub = nullptr;
  KXModelObjectAssetUnit* plank = nullptr;
  KXModelLinker* motor = nullptr;
};

}  // namespace

TEST_F(FieldSetUpTest, TheStartSectionsBodiesTakeTheDocumentsShapesAndPlaces) {
  buildMeadow();
  KXPScreenScene* field = play();
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->world(), nullptr);
  ASSERT_NE(field->overlay(), nullptr);
  EXPECT_EQ(field->overlay()->screenKey(), "HUD");

  KXPObject* groundObject = objectOf(field, ground);
  ASSERT_NE(groundObject, nullptr);
  b2Body* groundBody = groundObject->body();
  ASSERT_NE(groundBody, nullptr);
  EXPECT_EQ(groundBody->GetType(), b2_staticBody);
  // 500 points at 20 to the metre are 25 m, and the height of 20 points is 1 m: the body sits at
  // the unit's centre.
  EXPECT_NEAR(groundBody->GetPosition().x, 25.0f, 1e-4f);
  EXPECT_NEAR(groundBody->GetPosition().y, 1.0f, 1e-4f);
  // Box2D's bounding box includes the thin skin around a polygon, so it comes out slightly larger
  // than the 50 by 2 metres of the shape.
  b2AABB extent = groundBody->GetFixtureList()->GetAABB(0);
  EXPECT_NEAR(extent.upperBound.x - extent.lowerBound.x, 50.0f, 0.05f) << "1000 points";
  EXPECT_NEAR(extent.upperBound.y - extent.lowerBound.y, 2.0f, 0.05f) << "40 points";
  // The tag carries the id of the model, which is how an object can be traced back to its unit.
  EXPECT_EQ(groundObject->getTag(), static_cast<int>(ground->id()));
  EXPECT_EQ(groundObject->layer(), field->gameFieldCamera());

  KXPObject* boxObject = objectOf(field, box);
  ASSERT_NE(boxObject, nullptr);
  ASSERT_NE(boxObject->body(), nullptr);
  EXPECT_EQ(boxObject->body()->GetType(), b2_dynamicBody);

  // The linker between two asset objects without own movement is a revolute joint with its motor.
  ASSERT_EQ(jointCount(field), 1);
  // The cast relies on there being exactly one joint, and the type is checked right after it.
  auto* joint = static_cast<b2RevoluteJoint*>(field->world()->GetJointList());
  EXPECT_EQ(joint->GetType(), e_revoluteJoint);
  EXPECT_EQ(joint->GetBodyA(), objectOf(field, hub)->body());
  EXPECT_EQ(joint->GetBodyB(), objectOf(field, plank)->body());
  EXPECT_TRUE(joint->IsMotorEnabled());
  // The model's speed of 2 arrives with its sign turned, as Box2D counts anticlockwise rotation as
  // positive.
  EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -2.0f);
  EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
  EXPECT_NEAR(joint->GetAnchorA().x, 35.0f, 1e-4f);

  // The box falls onto the ground and rests on it: it stops 40 points up (its centre at 60).
  frames(180);
  EXPECT_NEAR(boxObject->getPositionY(), 60.0f, 1.5f);
  EXPECT_NEAR(boxObject->getPositionX(), 300.0f, 1.0f);
}

TEST_F(FieldSetUpTest, ALevelStartFromNothingPicksTheFirstSectionAndOtherSectionsCharactersStayOut) {
  // The first section is never streamed in again, the second only far away.
  KXModelLevelSection* first = section(1000.0f, 0.0f, -1.0f, true);
  KXModelObjectAssetCharacter* runner = character(first, CCPoint(200.0f, 100.0f));
  KXModelLevelSection* second = section(1000.0f, 5000.0f);
  KXModelObjectAssetCharacter* stranger = character(second, CCPoint(200.0f, 100.0f));
  KXPScreenScene* field = play();
  // No section was selected beforehand, so the start has to choose one and store its id with the
  // navigator.
  EXPECT_EQ(navigator().selectedLevelSectionId(), static_cast<int>(first->id()));
  ASSERT_EQ(field->inputController()->characters().size(), 1u);
  EXPECT_EQ(field->inputController()->characters().front()->characterObject()->getTag(),
            static_cast<int>(runner->id()));

  // A character made from a section the level did not start in is let go at once.
  const CCPoint far = KXPGameplaySettings::sharedInstance()->gameplayDirection() * 5000.0f;
  // The null result and the unchanged count belong together: the refused character must not stay
  // registered with the input controller either.
  EXPECT_EQ(field->createQueuedObject(stranger, static_cast<int>(second->id()), far, true), nullptr);
  EXPECT_EQ(field->inputController()->characters().size(), 1u);
}

TEST_F(FieldSetUpTest, APickedSectionWithoutCharacterGetsTheInitSectionsCharacters) {
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  KXModelObjectAssetCharacter* runner = character(start, CCPoint(150.0f, 80.0f));
  KXModelLevelSection* hollow = section(1500.0f);
  unit(hollow, CCPoint(100.0f, 20.0f));
  field();
  // Selecting the hollow makes the level start there, although the start section is the one that
  // holds the runner.
  navigator().setSelectedLevelSectionId(static_cast<int>(hollow->id()));
  KXPScreenScene* field = play();
  ASSERT_EQ(field->inputController()->characters().size(), 1u);
  KXPObject* made = field->inputController()->characters().front()->characterObject();
  EXPECT_EQ(made->getTag(), static_cast<int>(runner->id()));
  EXPECT_TRUE(made->getPosition().fuzzyEquals(CCPoint(150.0f, 80.0f), 0.01f)) << "its own place, no offset";
  // Only the hollow takes up room: the start section lends its character but not its 1000 points,
  // or this would be 2500.
  EXPECT_FLOAT_EQ(field->nextSectionStart(), 1500.0f);
}

TEST_F(FieldSetUpTest, RestartsTakeTheScoresBackEachTheirWay) {
  buildMeadow();
  KXPScreenScene* field = play();
  struct Row {
    const char* what;
    bool restartLevel;  // else the field's restart button
    int globalCoins;    // after
  };
  // The field has gained 20 coins since its snapshot (30 less 10). After restartLevel the global
  // count is 100 less those 20, so 80; the button puts it back to its own snapshot of 90.
  for (const Row& row : {Row{"restartLevel", true, 80}, Row{"restart button", false, 90}}) {
    KXScoreRecord& global = scoreRecordForKey("");
    KXScoreRecord& world = scoreRecordForKey("Field");
    // Written anew for each row, because the restart before it has cleared the field's counts and
    // its checkpoint.
    world.coins.current = 30;
    world.coins.snapshotValue().current = 10;
    global.coins.current = 100;
    global.coins.snapshotValue().current = 90;
    checkpointForKey("Field").position = CCPoint(400.0f, 60.0f);
    if (row.restartLevel) {
      field->restartLevel(false);
    } else {
      field->restartButtonPressed(nullptr);
    }
    EXPECT_EQ(global.coins.current, row.globalCoins) << row.what;
    EXPECT_EQ(world.coins.current, 0) << row.what;
    EXPECT_EQ(world.coins.snapshot()->current, 0) << row.what;
    EXPECT_FLOAT_EQ(checkpointForKey("Field").position.x, 0.0f) << row.what;
    // A section id of -1 stands for no checkpoint, together with a position at the origin.
    EXPECT_EQ(checkpointForKey("Field").sectionId, -1) << row.what;
  }
}

TEST_F(FieldSetUpTest, AHundredRestartsLeaveAsManyObjectsBodiesAndJointsAsTheFirstStart) {
  buildMeadow();
  KXPScreenScene* field = play();
  frames(10);
  // The counts are taken after ten frames, so that the first start has settled before it serves as
  // the measure.
  const unsigned int objects = field->gameFieldCamera()->getChildrenCount();
  const int bodies = bodyCount(field);
  const int joints = jointCount(field);
  const int units = FieldUnit::alive;
  // The ground, the box, the hub and the plank.
  EXPECT_EQ(bodies, 4);
  for (int i = 0; i < 100; ++i) {
    field->restartLevel(false);
    // The frames between restarts let queued creations and removals run; anything left over each
    // time would add up to a hundredfold.
    frames(2);
  }
  EXPECT_EQ(field->gameFieldCamera()->getChildrenCount(), objects);
  EXPECT_EQ(bodyCount(field), bodies);
  EXPECT_EQ(jointCount(field), joints);
  EXPECT_EQ(FieldUnit::alive, units);
  EXPECT_EQ(field->creationQueueLength(), 0u);
}

TEST_F(FieldSetUpTest, AnObjectHeldPastItsFieldHasLostItsBodyWithTheWorld) {
  buildMeadow();
  KXPScreenScene* field = play();
  KXPObject* kept = objectOf(field, box);
  ASSERT_NE(kept, nullptr);
  // This reference keeps the object alive after its field is gone; without it the checks below
  // would read freed memory.
  kept->retain();
  ASSERT_NE(kept->body(), nullptr);
  // To the menu: the director lets the field go at the swap.
  navigator().switchTo("", "Menu", false);
  showNavigatorScene();
  frames(2);
  // Destroying a Box2D world frees its bodies, so a pointer kept by the object would dangle. The
  // update that follows must cope with having no body.
  EXPECT_EQ(kept->body(), nullptr);
  kept->update(1.0f / 60.0f);
  kept->release();
}

TEST_F(FieldSetUpTest, FiftyTripsBetweenTheMenuAndTheFieldLeaveNoObjectBehind) {
  buildMeadow();
  for (int i = 0; i < 50; ++i) {
    ASSERT_NE(play(), nullptr);
    frames(3);
    navigator().switchTo("", "Menu", false);
    showNavigatorScene();
    frames(2);
    // Checked on every trip rather than at the end, so that a failure names the first trip that
    // left something behind.
    EXPECT_EQ(FieldUnit::alive, 0) << "trip " << i;
  }
}

TEST_F(FieldSetUpTest, ACheckpointBringsTheViewAndTheCharactersBackToItsPlace) {
  // The start (never streamed), the bridge (picked before 950) and the hollow (picked from 950 on).
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  character(start, CCPoint(100.0f, 100.0f));
  KXModelLevelSection* bridge = section(500.0f, 0.0f, 950.0f);
  KXModelObjectAssetUnit* board = unit(bridge, CCPoint(450.0f, 20.0f));
  KXModelLevelSection* hollow = section(3000.0f, 950.0f);
  KXModelObjectAssetUnit* rock = unit(hollow, CCPoint(100.0f, 20.0f));
  // The start section ends at 1000, which is past 950, so the hollow is picked there and its 3000
  // points bring the next start to 4000.
  KXPScreenScene* field = play();
  EXPECT_FLOAT_EQ(field->nextSectionStart(), 4000.0f) << "the hollow streamed in at 1000";
  EXPECT_FLOAT_EQ(field->sectionStartDistance(hollow), 1000.0f);

  field->setCheckpoint(CCPoint(1300.0f, 100.0f), static_cast<int>(hollow->id()));
  const KXCheckpointRecord& checkpoint = checkpointForKey("Field");
  EXPECT_FLOAT_EQ(checkpoint.sectionDistance, 1000.0f);
  EXPECT_EQ(checkpoint.sectionId, static_cast<int>(hollow->id()));
  // Along the gameplay direction from where the characters start: 1200 points on.
  EXPECT_NEAR(checkpoint.cameraOffset.x, -1200.0f, 0.5f);
  EXPECT_NEAR(checkpoint.cameraOffset.y, 0.0f, 0.5f);

  // This start reads the record just written, so the camera, the characters and the sections all
  // have to agree with it.
  field->startLevel();
  EXPECT_NEAR(field->gameFieldCamera()->getPositionX(), -1200.0f, 0.5f);
  // The camera's offset of 1200 counts as distance travelled, on top of a base of 1400.
  EXPECT_NEAR(field->travelled(), 1400.0f + 1200.0f, 1.0f);
  ASSERT_EQ(field->inputController()->characters().size(), 1u);
  EXPECT_NEAR(field->inputController()->characters().front()->characterObject()->getPositionX(), 1300.0f, 0.5f);
  // The section before the checkpoint's ends where the hollow begins, and the sections go on after it.
  const std::vector<KXPObject*> planks = objectsOf(field, board);
  ASSERT_EQ(planks.size(), 1u);
  // The bridge is 500 long and must end at 1000, so it begins at 500 and its board at 450 stands
  // at 950. The rock stands at 1000 plus 100.
  EXPECT_NEAR(planks.front()->getPositionX(), 950.0f, 0.5f);
  const std::vector<KXPObject*> rocks = objectsOf(field, rock);
  ASSERT_EQ(rocks.size(), 1u);
  EXPECT_NEAR(rocks.front()->getPositionX(), 1100.0f, 0.5f);
  EXPECT_FLOAT_EQ(field->nextSectionStart(), 4000.0f);
}

TEST_F(FieldSetUpTest, CheckpointsThatNameNothingOrHoldNoNumbersKeepTheFieldRunning) {
  KXModelLevelSection* start = section(1000.0f);
  unit(start, CCPoint(100.0f, 20.0f));
  field();
  const struct Row {
    const char* what;
    KXCheckpointRecord checkpoint;
    // How many log lines about the checkpoint are expected in total over both starts of a row.
    size_t lines;
  } rows[] = {
      {"a section id of nothing", {CCPoint(500.0f, 50.0f), CCPoint(-400.0f, 0.0f), 3000.0f, 987654}, 1},
      {"no number", {CCPoint(NAN, 50.0f), CCPoint(-400.0f, 0.0f), 3000.0f, static_cast<int>(start->id())}, 1},
      {"at the origin: none", {CCPoint(0.0f, 0.0f), CCPoint(-400.0f, 0.0f), 3000.0f, 987654}, 0},
  };
  // The origin counts as no checkpoint, so the last row logs nothing although its section id is
  // just as unknown as the first row's.
  for (const Row& row : rows) {
    checkpointForKey("Field") = row.checkpoint;
    LogCapture log;
    KXPScreenScene* field = play();
    ASSERT_NE(field, nullptr) << row.what;
    frames(30);
    field->restartButtonPressed(nullptr);
    // The restart button has cleared the record, so it is written again to put the same checkpoint
    // before startLevel().
    checkpointForKey("Field") = row.checkpoint;
    field->startLevel();
    frames(30);
    // The ordinary start: one section of 1000 and another streamed in behind it. The distance of
    // 3000 in the record must have no effect.
    EXPECT_FLOAT_EQ(field->nextSectionStart(), 2000.0f) << row.what;
    EXPECT_EQ(log.count("the checkpoint"), row.lines) << row.what << "\n" << log.text();
    navigator().switchTo("", "Menu", false);
    showNavigatorScene();
  }
}

TEST_F(FieldSetUpTest, LivesLeftRestartTheLevelAndTheLastOneEndsTheGame) {
  KXModelLevelSection* start = section(1000.0f);
  character(start, CCPoint(100.0f, 100.0f));
  auto* health = dynamic_cast<KXModelComponentHealth*>(controller().createModel("KXModelComponentHealth"));
  characterAsset()->addComponent(health);
  KXPScreenScene* field = play();
  const struct Row {
    int lives;
    bool restart;
    bool over;
    int livesAfter;
  } rows[] = {{3, true, false, 2}, {1, false, true, 0}, {0, false, true, 0}};
  // With 3 lives one is spent and a restart is asked for; with 1 the last is spent and the game
  // ends; with 0 it ends and the count doesn't drop below zero.
  for (const Row& row : rows) {
    // Clears what the row before left, since ending a game that is already over does nothing.
    field->setGameOver(false);
    frames(1);
    health->setRemainingLives(row.lives);
    field->setGameOver(true);
    // At this point the restart is only requested; no frame has run since the lives were counted.
    EXPECT_EQ(field->isRestartRequested(), row.restart) << row.lives;
    EXPECT_EQ(field->isGameOver(), row.over) << row.lives;
    EXPECT_EQ(health->remainingLives(), row.livesAfter) << row.lives;
    if (row.over) {
      ASSERT_NE(field->overlay(), nullptr);
      EXPECT_FALSE(field->overlay()->buttonsEnabled());
      // Already over: nothing more.
      field->setGameOver(true);
      EXPECT_TRUE(field->isGameOver());
    }
    frames(1);
  }
}

TEST_F(FieldSetUpTest, TheGeneralSettingsTurnThePhysicsDrawOn) {
  auto* settings = dynamic_cast<KXModelGeneralSettings*>(controller().createModel(KXModelGeneralSettings::kClassName));
  ASSERT_EQ(KXModelGeneralSettings::current(), settings);
  for (const bool on : {false, true}) {
    // The key is removed first, so the row for off tests a missing value and not a stored zero.
    settings->platformSpecificValues()->removeObjectForKey(KXPScreenScene::kPhysicsDebugDrawKey);
    if (on) settings->platformSpecificValues()->setObject(CCString::create("1"), KXPScreenScene::kPhysicsDebugDrawKey);
    // A new field each time: by way of the menu.
    navigator().switchTo("", "Menu", false);
    showNavigatorScene();
    KXPScreenScene* field = play();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->drawsPhysics(), on);
    // The flags are the same in both rows: whether the physics is drawn is decided by
    // drawsPhysics(), not by clearing them.
    EXPECT_EQ(field->debugDraw()->GetFlags(), b2Draw::e_shapeBit | b2Draw::e_jointBit);
  }
}
