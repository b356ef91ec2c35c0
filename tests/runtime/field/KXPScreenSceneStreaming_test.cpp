/*
 * Checks how level sections stream into a running field: which ones qualify at a distance, how a
 * queued section turns into objects block by block, how linkers become joints or attached texts,
 * and when objects left behind are removed. Where a test drives the queue itself, it passes a
 * section to addLevelSection() and then calls updateObjectCreationQueue(), whose answer tells
 * whether the section served by that call is finished. The last test instead leaves the streaming
 * to the frames and feeds it broken sections and extreme speeds.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelLinker.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/ui/KXPObjectText.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/runtime/support/FieldTestSupport.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace field_testing;
using runtime_testing::setBool;
using runtime_testing::setFloat;
using testing_support::LogCapture;

namespace {

class StreamingTest : public FieldTest {
 protected:
  // A section of no field: the tests queue it themselves, the streaming never picks it.
  KXModelLevelSection* loose(int children, float width = 1000.0f) {
    auto* made = dynamic_cast<KXModelLevelSection*>(controller().createModel(KXModelLevelSection::kClassName));
    setFloat(made, "Width", width);
    // Children stand 20 points apart, so child 5 is at x = 100; the position check for sections
    // queued together relies on this.
    for (int i = 0; i < children; ++i) unit(made, CCPoint(20.0f * static_cast<float>(i), 300.0f));
    return made;
  }
  static KXModel* childAt(const KXModelLevelSection* section, unsigned int index) {
    return static_cast<KXModel*>(section->children()->objectAtIndex(index));
  }
  // Adds up the runtime objects over the section's children. A child without an object, such as a
  // hidden one, adds nothing, so the sum can stay below the number of children.
  static size_t made(const KXPScreenScene* field, const KXModelLevelSection* section) {
    size_t count = 0;
    for (CCObject* child : *section->children()) count += objectsOf(field, static_cast<KXModel*>(child)).size();
    return count;
  }
  // A field of one still section (never streamed) and nothing moving.
  KXPScreenScene* quietField() {
    // The arguments are the width, the start and end of the distance range, and the flag of a
    // start section; an end of -1 leaves the range open.
    section(1000.0f, 0.0f, -1.0f, true);
    return play();
  }
};

}  // namespace

TEST_F(StreamingTest, EachCallMakesAtMostTwentyChildrenAndTheLinkersComeWithTheLastBlock) {
  KXPScreenScene* field = quietField();
  const struct Row {
    int children;
    std::vector<bool> answers;
    std::vector<size_t> made;
  } rows[] = {
      {45, {false, false, true}, {20, 40, 45}},
      {40, {false, false, true}, {20, 40, 40}},
      {5, {true}, {5}},
      {0, {true}, {0}},
  };
  // A section is finished by the call that finds fewer than twenty children left. With 45 the
  // calls make 20, 20 and 5; with 40 the second call makes the last object but still answers
  // false, and a third call, making none, finishes the section.
  for (const Row& row : rows) {
    KXModelLevelSection* block = loose(row.children);
    // The linker ties the first child to the last one, so its joint cannot exist before the final
    // child has been made.
    if (row.children > 1) linker(block, childAt(block, 0), childAt(block, static_cast<unsigned int>(row.children - 1)));
    // All rows share one field and the joints of earlier rows remain, so only the difference
    // counts.
    const int joints = jointCount(field);
    field->addLevelSection(block, 0.0f);
    for (size_t call = 0; call < row.answers.size(); ++call) {
      EXPECT_EQ(field->updateObjectCreationQueue(), row.answers[call]) << row.children << " children, call " << call;
      EXPECT_EQ(made(field, block), row.made[call]) << row.children << " children, call " << call;
      const bool last = call + 1 == row.answers.size();
      EXPECT_EQ(jointCount(field) - joints, last && row.children > 1 ? 1 : 0) << row.children << ", call " << call;
    }
    EXPECT_EQ(field->creationQueueLength(), 0u);
  }
}

TEST_F(StreamingTest, SectionsQueuedTogetherTakeTurnsAndHiddenChildrenCountTowardsTheBlock) {
  KXPScreenScene* field = quietField();
  KXModelLevelSection* first = loose(45);
  KXModelLevelSection* second = loose(25);
  // The first five hidden children use up places in the block: the second section's first turn
  // covers children 0 to 19 but makes only 15 objects.
  for (unsigned int i = 0; i < 5; ++i) setBool(childAt(second, i), "Hidden", true);
  field->addLevelSection(first, 0.0f);
  field->addLevelSection(second, 1000.0f);
  const struct Call {
    bool answer;
    size_t first;
    size_t second;
  } calls[] = {{false, 20, 0}, {false, 20, 15}, {false, 40, 15}, {true, 40, 20}, {true, 45, 20}};
  // The turns go first, second, first, second, first. The fourth call covers the second section's
  // last five children and answers true although the first section still has five to make, so true
  // means that one section is done, not that the queue is empty.
  for (const Call& call : calls) {
    EXPECT_EQ(field->updateObjectCreationQueue(), call.answer);
    EXPECT_EQ(made(field, first), call.first);
    EXPECT_EQ(made(field, second), call.second);
  }
  EXPECT_TRUE(field->updateObjectCreationQueue()) << "an empty queue";
  // The second section's objects sit at its distance along the gameplay direction.
  EXPECT_FLOAT_EQ(objectOf(field, childAt(second, 5))->getPositionX(), 1000.0f + 100.0f);
}

TEST_F(StreamingTest, WhichSectionsQualifyAtADistance) {
  // The ranges are 0 to 2000 for early, 3000 onwards for late and 9000 to 9500 for solo. The sixth
  // argument, set for solo alone, makes it qualify at distances outside its own range too.
  KXModelLevelSection* start = section(500.0f, 0.0f, -1.0f, true);
  KXModelLevelSection* early = section(500.0f, 0.0f, 2000.0f);
  KXModelLevelSection* late = section(500.0f, 3000.0f);
  KXModelLevelSection* muted = section(500.0f, 0.0f, -1.0f, false, true);
  KXModelLevelSection* solo = section(500.0f, 9000.0f, 9500.0f, false, false, true);
  setFloat(late, "Play Cooldown", 2.7f);
  KXPScreenScene* field = play();
  (void)start;
  (void)muted;
  // Turns the indexes answered by the field into model pointers, so that the expectations can name
  // the sections.
  auto names = [&](const std::vector<int>& indexes) {
    std::vector<const KXModelLevelSection*> found;
    for (int index : indexes) {
      found.push_back(static_cast<const KXModelLevelSection*>(
          field->levelSections()->objectAtIndex(static_cast<unsigned int>(index))));
    }
    return found;
  };
  // The counters start from zero here, whatever play() has left in them, so that the first three
  // checks depend on the ranges alone.
  for (CCObject* entry : *field->levelSections()) static_cast<KXModelLevelSection*>(entry)->setCooldownCounter(0);
  using List = std::vector<const KXModelLevelSection*>;
  EXPECT_EQ(names(field->sectionsAtDistance(100.0f, true)), (List{early, solo})) << "init and muted never";
  EXPECT_EQ(names(field->sectionsAtDistance(2000.0f, true)), (List{solo})) << "the end is not in the range";
  EXPECT_EQ(names(field->sectionsAtDistance(50000.0f, true)), (List{late, solo})) << "end -1: open";
  early->setCooldownCounter(1);
  EXPECT_EQ(names(field->sectionsAtDistance(100.0f, true)), (List{solo}));
  // With false as second argument the cooldown is not looked at, so early comes back although its
  // counter is 1.
  EXPECT_EQ(names(field->sectionsAtDistance(100.0f, false)), (List{early, solo}));

  // Every candidate resting: the pick ignores the rest, and starts the picked one's.
  solo->setCooldownCounter(3);
  late->setCooldownCounter(1);
  KXModelLevelSection* picked = field->levelSectionAtDistance(50000.0f);
  // Late and solo both qualify at 50000 and either may be picked; the new counter is checked only
  // for late, whose cooldown of 2.7 was set above.
  ASSERT_TRUE(picked == late || picked == solo);
  if (picked == late) {
    EXPECT_EQ(late->cooldownCounter(), 2) << "2.7 truncated";
  }
  field->countDownSectionCooldowns();
  // Early does not qualify at 50000, so the pick left its counter at 1 and the countdown alone
  // brings it to 0.
  EXPECT_EQ(early->cooldownCounter(), 0);
}

TEST_F(StreamingTest, WhatLiesWhollyBehindOrBesideTheViewIsRemoved) {
  KXPScreenScene* field = quietField();
  KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  // The window is 1136 x 640; thresholds 300 behind and 550 beside. Objects are 100 x 100.
  const struct Row {
    const char* what;
    // At 0 degrees an object is 50 points either side of its position: at x = -360 its right edge
    // is -310, past the limit of -300, while at -260 the edge is -210 and it stays. At y = 1250
    // its lower edge is 1200, past 640 + 550 = 1190.
    float angle;
    // A negative threshold switches its test off, here as well as for the sides: with -1 an object
    // 5000 points behind stays.
    float back;
    float sides;
    CCPoint position;
    // Kind 0 is judged by place alone. Backgrounds, texts and groups stay wherever they are, while
    // for characters and power-ups the state decides as well.
    unsigned int kind;
    int state;
    bool removed;
  } rows[] = {
      {"wholly behind", 0.0f, 300.0f, 550.0f, CCPoint(-360.0f, 300.0f), 0, 0, true},
      {"reaching the back edge", 0.0f, 300.0f, 550.0f, CCPoint(-260.0f, 300.0f), 0, 0, false},
      {"below", 0.0f, 300.0f, 550.0f, CCPoint(500.0f, -610.0f), 0, 0, true},
      {"above", 0.0f, 300.0f, 550.0f, CCPoint(500.0f, 1250.0f), 0, 0, true},
      {"far ahead", 0.0f, 300.0f, 550.0f, CCPoint(50000.0f, 300.0f), 0, 0, false},
      {"behind, back test off", 0.0f, -1.0f, 550.0f, CCPoint(-5000.0f, 300.0f), 0, 0, false},
      {"below, side tests off", 0.0f, 300.0f, -1.0f, CCPoint(500.0f, -5000.0f), 0, 0, false},
      {"behind at 90 degrees: above", 90.0f, 300.0f, 550.0f, CCPoint(500.0f, 1250.0f), 0, 0, true},
      {"reaching the back at 90", 90.0f, 300.0f, 550.0f, CCPoint(500.0f, 1200.0f), 0, 0, false},
      {"beside at 90 degrees: left", 90.0f, 300.0f, 550.0f, CCPoint(-360.0f, 300.0f), 0, 0, true},
      {"a background", 0.0f, 300.0f, 550.0f, CCPoint(-5000.0f, 300.0f), KXPObjectKindBackground, 0, false},
      {"a live character", 0.0f, 300.0f, 550.0f, CCPoint(-5000.0f, 300.0f), KXPObjectKindCharacter, 0, false},
      {"a dying character", 0.0f, 300.0f, 550.0f, CCPoint(-5000.0f, 300.0f), KXPObjectKindCharacter, 4, true},
      {"a text", 0.0f, 300.0f, 550.0f, CCPoint(-5000.0f, 300.0f), KXPObjectKindText, 0, false},
      {"a group", 0.0f, 300.0f, 550.0f, CCPoint(-5000.0f, 300.0f), KXPObjectKindGroup, 0, false},
      {"a taken power-up", 0.0f, 300.0f, 550.0f, CCPoint(-5000.0f, 300.0f), KXPObjectKindPowerup, 1, false},
      {"a power-up not taken", 0.0f, 300.0f, 550.0f, CCPoint(-5000.0f, 300.0f), KXPObjectKindPowerup, 0, true},
  };
  for (const Row& row : rows) {
    setFloat(field->sceneModel(), "Game Direction", row.angle);
    setFloat(field->sceneModel(), "Back Deletion Threshold", row.back);
    setFloat(field->sceneModel(), "Sides Deletion Threshold", row.sides);
    // The row's direction and thresholds are written to the scene model; this call carries them
    // into the shared settings, so it has to come before the removal test.
    settings->applySceneSettings(field->sceneModel());
    KXPObject* object = KXPObject::create();
    object->setPosition(row.position);
    object->setKind(row.kind);
    object->setState(row.state);
    // The object must hang under the camera before the test, because its position is meant in the
    // camera's coordinates.
    field->gameFieldCamera()->addChild(object);
    object->setLayer(field->gameFieldCamera());
    field->removeObjectsBehind(object);
    EXPECT_EQ(object->state() == KXPObjectStateRemoved, row.removed) << row.what;
    // Removal is read from the state above; the node itself is taken out here in either case, so
    // no row leaves an object for the next.
    object->removeFromParent();
  }
  // The holder of a taken power-up stays while it holds it.
  KXPObject* holder = KXPObject::create();
  KXPObject* taken = KXPObject::create();
  taken->setKind(KXPObjectKindPowerup);
  taken->setState(KXPObjectStateMoving);
  holder->addChild(taken);
  // At this place an object of plain kind would be removed, so only the power-up it carries can
  // keep it.
  holder->setPosition(CCPoint(-5000.0f, 300.0f));
  field->gameFieldCamera()->addChild(holder);
  holder->setLayer(field->gameFieldCamera());
  field->removeObjectsBehind(holder);
  EXPECT_NE(holder->state(), KXPObjectStateRemoved);
}

TEST_F(StreamingTest, LinkersAttachTextsAndJoinAssetObjects) {
  KXPScreenScene* field = quietField();
  KXModelLevelSection* block = loose(0);
  KXModelObjectAssetUnit* post = unit(block, CCPoint(300.0f, 100.0f));
  auto* sign = dynamic_cast<KXModelObjectLabel*>(controller().createModel(KXModelObjectLabel::kClassName));
  block->addChild(sign);
  linker(block, post, sign);
  KXModelObjectAssetUnit* hub = unit(block, CCPoint(600.0f, 100.0f));
  KXModelObjectAssetUnit* idle = unit(block, CCPoint(600.0f, 100.0f), 100.0f, 10.0f, true);
  KXModelObjectAssetUnit* turning = unit(block, CCPoint(700.0f, 100.0f), 100.0f, 10.0f, true);
  KXModelObjectAssetUnit* driven = unit(block, CCPoint(800.0f, 100.0f), 100.0f, 10.0f, true);
  // The same hub carries three linked objects, which differ in the linker's speed and in whether a
  // button drives the motor.
  linker(block, hub, idle, 0.0f);
  linker(block, hub, turning, 3.0f);
  KXModelLinker* byButton = linker(block, hub, driven, 3.0f, 200.0f, true);
  // A power-up that did not appear takes its linked object along.
  auto* coin =
      dynamic_cast<KXModelObjectAssetPowerup*>(controller().createModel(KXModelObjectAssetPowerup::kClassName));
  block->addChild(coin);
  KXModelObjectAssetUnit* coinStand = unit(block, CCPoint(900.0f, 100.0f));
  linker(block, coin, coinStand);
  field->addLevelSection(block, 1000.0f);
  // Only one section is queued, so the first true means that all its objects and linkers have been
  // dealt with.
  while (!field->updateObjectCreationQueue()) {
  }

  // The text keeps its place on the screen and moves with the post from now on.
  KXPObject* postObject = objectOf(field, post);
  ASSERT_NE(postObject, nullptr);
  ASSERT_EQ(postObject->getChildrenCount(), 1u);
  auto* text = dynamic_cast<KXPObjectText*>(postObject->getChildren()->objectAtIndex(0));
  ASSERT_NE(text, nullptr);
  const float before = text->nodeToWorldTransform().tx;
  // The text was given no position, so it belongs at the section's distance of 1000 even though
  // its parent, the post, stands at 1300. Attaching it must therefore convert its place into the
  // post's coordinates.
  EXPECT_NEAR(before, field->gameFieldCamera()->nodeToWorldTransform().tx + 1000.0f, 0.01f);
  postObject->setPositionX(postObject->getPositionX() + 50.0f);
  EXPECT_NEAR(text->nodeToWorldTransform().tx - before, 50.0f, 0.01f);

  // One joint each for idle, turning and driven; the linkers of the text and of the coin add none.
  ASSERT_EQ(jointCount(field), 3);
  auto motorOf = [&](KXModel* model) -> b2RevoluteJoint* {
    for (b2Joint* joint = field->world()->GetJointList(); joint != nullptr; joint = joint->GetNext()) {
      // Matching on body B relies on the linked object being the joint's second body and the hub
      // its first. The cast holds as long as linkers make revolute joints only.
      if (joint->GetBodyB() == objectOf(field, model)->body()) return static_cast<b2RevoluteJoint*>(joint);
    }
    return nullptr;
  };
  ASSERT_NE(motorOf(idle), nullptr);
  EXPECT_FALSE(motorOf(idle)->IsMotorEnabled()) << "no speed, no motor";
  ASSERT_NE(motorOf(turning), nullptr);
  EXPECT_TRUE(motorOf(turning)->IsMotorEnabled());
  // The sign turns around on the way: a speed of 3 in the model is -3 in Box2D, where positive
  // means counterclockwise.
  EXPECT_FLOAT_EQ(motorOf(turning)->GetMotorSpeed(), -3.0f);
  ASSERT_NE(motorOf(driven), nullptr);
  EXPECT_TRUE(motorOf(driven)->IsMotorEnabled());
  // Only the button-driven motor is registered with the input controller; the turning one runs by
  // itself.
  EXPECT_EQ(field->inputController()->motorCount(), 1u);
  EXPECT_FLOAT_EQ(field->inputController()->motorSpeed(motorOf(driven), byButton), 0.0f) << "until a motor key";

  // The stand is an ordinary unit with nothing to keep it away except its link to the coin.
  EXPECT_TRUE(objectsOf(field, coinStand).empty());
}

TEST_F(StreamingTest, ASpawnedObjectTakesItsSpawnersPlaceAndDepth) {
  KXPScreenScene* field = quietField();
  CCNode* group = CCNode::create();
  // The group's depth of 5 is what the copy must pick up, since the spawner itself sits one level
  // deeper.
  field->gameFieldCamera()->addChild(group, 5);
  group->setPosition(CCPoint(100.0f, 50.0f));
  CCNode* spawner = CCNode::create();
  spawner->setPosition(CCPoint(20.0f, 10.0f));
  spawner->setRotation(120.0f);
  group->addChild(spawner);
  KXModelObjectAssetUnit* model = runtime_testing::placedUnit(runtime_testing::boxObstacle(40.0f, 40.0f), CCPoint());

  FieldUnit* copy = FieldUnit::create(model);
  copy->setZOrder(3);
  field->addSpawnedObject(copy, spawner);
  ASSERT_EQ(copy->getParent(), field->gameFieldCamera());
  EXPECT_EQ(copy->getZOrder(), 3 + 5);
  // The copy hangs directly under the camera, so the group's offset has to be added: 100 + 20 =
  // 120 and 50 + 10 = 60.
  EXPECT_TRUE(copy->getPosition().fuzzyEquals(CCPoint(120.0f, 60.0f), 0.01f));
  EXPECT_NEAR(copy->getRotation(), 120.0f, 0.01f);
  EXPECT_NE(copy->body(), nullptr);

  FieldUnit* loner = FieldUnit::create(model);
  field->addSpawnedObject(loner, nullptr);
  // Without a spawner there is no depth to take over, and the object goes to 1000.
  EXPECT_EQ(loner->getZOrder(), 1000);

  spawner->setPosition(CCPoint(NAN, 0.0f));
  FieldUnit* lost = FieldUnit::create(model);
  field->addSpawnedObject(lost, spawner);
  // A spawner whose position is not a number gives no usable place, so the copy is not added to
  // the field at all.
  EXPECT_EQ(lost->getParent(), nullptr);
}

TEST_F(StreamingTest, BrokenSectionsAndWildSpeedsKeepTheFieldRunningWithOneLineEach) {
  setFloat(field(), "Camera Smooth", 0.0f);
  section(1000.0f, 0.0f, -1.0f, true);
  // No width: it would be queued again in every step.
  KXModelLevelSection* flat = section(0.0f, 0.0f, -1.0f);
  KXModelObjectAssetUnit* elsewhere = unit(flat, CCPoint(100.0f, 20.0f));
  section(800.0f, 0.0f, -1.0f);  // empty
  // Linkers to an object of another section and from an object to itself.
  KXModelLevelSection* joined = section(800.0f, 0.0f, -1.0f);
  KXModelObjectAssetUnit* here = unit(joined, CCPoint(100.0f, 20.0f));
  // This linker can never be completed, because its second object belongs to the flat section,
  // which does not stream in.
  KXModelLinker* across = linker(joined, here, elsewhere, 1.0f);
  KXModelLinker* self = linker(joined, here, here, 1.0f);
  // Shapes Box2D refuses: one point, and a point that is no number.
  joined->addChild(
      runtime_testing::placedUnit(runtime_testing::obstacleWithShape({CCPoint(5, 5)}), CCPoint(200.0f, 20.0f)));
  joined->addChild(runtime_testing::placedUnit(
      runtime_testing::obstacleWithShape({CCPoint(0, 0), CCPoint(NAN, 0), CCPoint(0, 40)}), CCPoint(250.0f, 20.0f)));
  // An ordinary speed, a huge one, a backward one, standstill and one that is not a number.
  // Setting minimum and maximum alike pins the speed to the value.
  for (const float speed : {40.0f, 1.0e9f, -40.0f, 0.0f, NAN}) {
    setFloat(field(), "Game Speed Min", speed);
    setFloat(field(), "Game Speed Max", speed);
    // Going back to the menu first makes play() build a new field, which then starts with this
    // round's speed.
    navigator().switchTo("", "Menu", false);
    showNavigatorScene();
    // A new capture in each round, so the limit of one line per broken model applies to each play
    // and not to all five together.
    LogCapture log;
    KXPScreenScene* field = play();
    ASSERT_NE(field, nullptr) << speed;
    frames(300);
    EXPECT_LE(log.count("KXModelLevelSection " + std::to_string(flat->id()) + ": width"), 1u) << speed;
    EXPECT_LE(log.count("KXModelLinker " + std::to_string(across->id())), 1u) << speed;
    EXPECT_LE(log.count("KXModelLinker " + std::to_string(self->id())), 1u) << speed;
    // Neither of the two bad linkers may leave a joint behind.
    EXPECT_EQ(jointCount(field), 0) << speed;
    // The limits on the queue and on living units show that the work does not pile up over 300
    // frames, even when the distance grows by huge steps.
    EXPECT_LE(field->creationQueueLength(), 2u) << speed;
    EXPECT_LT(FieldUnit::alive, 60) << speed;
    EXPECT_TRUE(objectsOf(field, elsewhere).empty()) << "the flat section never streams in";
  }
}
