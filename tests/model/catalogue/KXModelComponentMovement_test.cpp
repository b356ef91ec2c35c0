// The component base and the movement components: their factory rows, what a new one does, the older
// start flag, the inspector rules, clones and the option lists of their events.

#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/base/CCDictionary.h"
#include "model/catalogue/KXComponentEvent.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelComponentDeletionThreshold.h"
#include "model/catalogue/KXModelComponentForcedMovement.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelComponentIsoJump.h"
#include "model/catalogue/KXModelComponentMotor.h"
#include "model/catalogue/KXModelComponentMove.h"
#include "model/catalogue/KXModelComponentRotationMapper.h"
#include "model/catalogue/KXModelComponentSlide.h"
#include "model/catalogue/KXModelComponentSpawner.h"
#include "model/catalogue/KXModelComponentWakeup.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// Shared by the component tests: made() builds a component from its type alone, and savedValues()
// turns a model into texts that can be compared with those of its clone.
class ComponentTest : public CatalogueTest {
 protected:
  // A new registered component of the class.
  template <class Component>
  static Component& made() {
    // Relies on the class's kClassName being a factory row that yields exactly this type or one
    // derived from it, since the result of the cast is dereferenced at once.
    return *dynamic_cast<Component*>(controller().createModel(Component::kClassName));
  }
  // Each attribute's saved value without the ids of the models it holds inline.
  static std::vector<std::string> savedValues(const KXModel* model) {
    std::vector<std::string> values;
    // Goes by index, so the texts stand in attribute order and two models match only if their
    // attributes come in the same order.
    for (int i = 0; i < model->attributeCount(); ++i) {
      CCDictionary* saved = model->attributeAt(i)->saveValue();
      // An inline shape is a model with an id of its own, and a clone gets a new shape. Without
      // this removal, a correct copy would differ from its source in that id alone.
      saved->removeObjectForKey("id");
      values.push_back(xmlOf(saved));
    }
    return values;
  }
};

// A stand-in for a button, holding the group and the enumeration that buttons both name "Action".
class ControlButton : public KXModel {
 public:
  // The class name is passed in and handed to KXModel, so the object is listed under a button's
  // class without being of that C++ type. Code that collects controls has to go by className() for
  // this to work.
  ControlButton(const char* className, const std::string& name, const std::string& action) : KXModel(className, name) {
    // The group is added before the enumeration, so a search by name alone meets the group first.
    // Reading the action needs a search by name and kind.
    addAttributeOfKind<KXPAttributeGroup>("Action");
    addAttributeOfKind<KXPAttributeEnum>("Action")->setValue(action);
  }
};

}  // namespace

// Makes one component of each class and checks the state all of them share at birth.
TEST_F(ComponentTest, EveryComponentClassHasItsFactoryRowAndAnEmptyName) {
  const char* const classes[] = {KXModelComponentDamage::kClassName,
                                 KXModelComponentHealth::kClassName,
                                 KXModelComponentIsoJump::kClassName,
                                 KXModelComponentMotor::kClassName,
                                 KXModelComponentMove::kClassName,
                                 KXModelComponentRotationMapper::kClassName,
                                 KXModelComponentSlide::kClassName,
                                 KXModelComponentSpawner::kClassName,
                                 KXModelComponentWakeup::kClassName,
                                 KXModelComponentForcedMovement::kClassName,
                                 KXModelComponentDeletionThreshold::kClassName};
  for (const char* className : classes) {
    KXModel* made = controller().createModel(className);
    ASSERT_NE(dynamic_cast<KXModelComponent*>(made), nullptr) << className;
    EXPECT_EQ(made->className(), className);
    EXPECT_EQ(made->name(), "");
    // Each class is made once in this test, so the first model of the class must be the one just
    // created.
    EXPECT_EQ(controller().firstModelOfClass(className), made);
    // The cast was proved by the assertion above. A component has no parent until an object takes
    // it into its components.
    EXPECT_EQ(static_cast<KXModelComponent*>(made)->parent(), nullptr);
  }
}

// Pins the defaults of a new move, motor and isometric jump. Documents that leave an attribute out
// rely on them, so changing one changes how such documents behave.
TEST_F(ComponentTest, ANewMoveChangesNoVelocityAndHoldsItsOwnEmptyShape) {
  KXModelComponentMove* move = dynamic_cast<KXModelComponentMove*>(controller().createModel("KXModelComponentMove"));
  ASSERT_NE(move, nullptr);
  // Having a velocity is a separate question from its number: a new move sets none on either axis
  // and no rotation, which is not the same as setting them to zero.
  EXPECT_FALSE(move->hasLinearVelocityX());
  EXPECT_FALSE(move->hasLinearVelocityY());
  EXPECT_FALSE(move->hasAngularVelocity());
  EXPECT_EQ(move->mathematicalOperation(), "kReplace");
  EXPECT_EQ(move->event(), "kEventNone");
  // The move marks "no asset" with -1 while the motor further down uses None. The two keys are not
  // interchangeable.
  EXPECT_EQ(move->affectedAsset(), "-1");
  EXPECT_FALSE(move->affectedAssetAttribute()->isVisible());
  EXPECT_EQ(move->timeout(), 0.0f);
  EXPECT_EQ(move->animation(), nullptr);
  EXPECT_EQ(move->sound(), nullptr);
  const KXModelPolygon* shape = dynamic_cast<const KXModelPolygon*>(move->collisionShape());
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->isEmpty());
  // The shape belongs to its attribute and is saved within it, so the controller must not know it.
  EXPECT_FALSE(controller().isRegistered(shape));

  KXModelComponentMotor* motor =
      dynamic_cast<KXModelComponentMotor*>(controller().createModel("KXModelComponentMotor"));
  ASSERT_NE(motor, nullptr);
  // The neutral multipliers are 1, which leaves a velocity as it is; 0 would cancel it.
  EXPECT_TRUE(motor->linearMultiplier().equals(CCPoint(1.0f, 1.0f)));
  EXPECT_EQ(motor->angularMultiplier(), 1.0f);
  EXPECT_EQ(motor->affectedAsset(), "None");
  EXPECT_EQ(motor->linearVelocityAttribute()->flags(), 1);
  EXPECT_EQ(motor->angularVelocityAttribute()->flags(), 1);

  KXModelComponentIsoJump* jump =
      dynamic_cast<KXModelComponentIsoJump*>(controller().createModel("KXModelComponentIsoJump"));
  ASSERT_NE(jump, nullptr);
  EXPECT_TRUE(jump->jumpVelocity().equals(CCPoint(0.0f, 50.0f)));
  EXPECT_TRUE(jump->jumpGravity().equals(CCPoint(0.0f, 100.0f)));
  EXPECT_EQ(jump->jumpDuration(), 0.75f);
  EXPECT_EQ(jump->jumpTimeout(), 0.25f);
  EXPECT_EQ(jump->jumpCount(), 1.0f);
  // Each component creates its own shape, so editing one cannot alter another.
  EXPECT_NE(jump->collisionShape(), move->collisionShape());
  // Fixes both the spelling and the position of this attribute. Inserting another one before it,
  // or correcting the name, fails here.
  EXPECT_EQ(jump->attributeNamed("Syncronize Animation"), jump->attributeAt(10));
}

// Covers the flag "Activate On Start" that stood in for an event. It counts only if it is a
// dictionary whose value is 1 and the event is absent or kEventNone; an event that was chosen wins
// over it.
TEST_F(ComponentTest, TheOlderStartFlagTurnsOnlyANoEventMoveIntoAStartMove) {
  struct Row {
    std::string legacy;  // the value dictionary under "Activate On Start", or a plain text
    std::string event;   // "" for none in the entry
    const char* expected;
  };
  // The flag with 1 gives kEventStart, but beside kEventButton it changes nothing. The values 0
  // and yes do not switch it on, and neither does a 1 written as plain text instead of a value
  // dictionary.
  const Row rows[] = {
      {value("1"), "", "kEventStart"},
      {value("1"), "kEventNone", "kEventStart"},
      {value("0"), "", "kEventNone"},
      {value("yes"), "", "kEventNone"},
      {value("1"), "kEventButton", "kEventButton"},
      {str("1"), "", "kEventNone"},
      {"", "kEventCollision", "kEventCollision"},
  };
  unsigned int id = 1;
  for (const Row& row : rows) {
    std::string text = entry("KXModelComponentMove", id);
    // Cuts the closing tag, seven characters, off the finished entry so that more keys can be
    // appended inside it. The tag is put back in the call to load().
    text.resize(text.size() - std::string("</dict>").size());
    // Written ahead of the event, and left out altogether for an empty text, so that a missing key
    // is tested and not an empty one.
    if (!row.legacy.empty()) text += "<key>Activate On Start</key>" + row.legacy;
    if (!row.event.empty()) text += "<key>Event</key>" + selected(row.event);
    load({text + "</dict>"});
    const KXModelComponentMove* move = model<KXModelComponentMove>(id);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->event(), row.expected) << row.legacy << " " << row.event;
    // Every row has an id of its own, 1 to 7, so the lookup cannot return the move of an earlier
    // row.
    ++id;
  }
}

TEST_F(ComponentTest, AffectedAssetsAndMultipliersAreOfferedOnlyToTheEventsThatUseThem) {
  struct Row {
    const char* event;
    bool moveAffected;
    bool motorMultipliers;
    bool motorAffected;
  };
  // Multipliers are offered for every event but kEventNone, including the key of a named control.
  // The affected asset is offered for a collision alone, in the move and the motor alike.
  const Row rows[] = {
      {"kEventNone", false, false, false},
      {"kEventButton", false, true, false},
      {"kEventCollision", true, true, true},
      {"kButton-Jump-0", false, true, false},
  };
  KXModelComponentMove& move = made<KXModelComponentMove>();
  KXModelComponentMotor& motor = made<KXModelComponentMotor>();
  for (const Row& row : rows) {
    move.eventAttribute()->setValue(row.event);
    // The change is announced explicitly, with the attribute concerned, so the check does not
    // depend on setValue() doing so. Visibility is worked out from the event in this call.
    move.attributeChanged(move.eventAttribute());
    EXPECT_EQ(move.affectedAssetAttribute()->isVisible(), row.moveAffected) << row.event;
    motor.eventAttribute()->setValue(row.event);
    motor.attributeChanged(motor.eventAttribute());
    EXPECT_EQ(motor.attributeNamed("Linear Multiplier")->isVisible(), row.motorMultipliers) << row.event;
    EXPECT_EQ(motor.attributeNamed("Angular Multiplier")->isVisible(), row.motorMultipliers) << row.event;
    EXPECT_EQ(motor.attributeNamed("Affected asset")->isVisible(), row.motorAffected) << row.event;
  }
  // Other attributes change nothing.
  move.attributeChanged(move.linearVelocityAttribute());
  // The last row left the move on kButton-Jump-0, where the affected asset is hidden, and a change
  // of velocity must leave it that way.
  EXPECT_FALSE(move.affectedAssetAttribute()->isVisible());
}

// Motor, slide and rotation mapper too: a copy of their owner must keep components its runtime can read.
TEST_F(ComponentTest, EveryComponentClonesIntoARegisteredModelOfItsClassWithItsValues) {
  // The components take the ids 1 to 11 without a gap, which the loop below counts on; the
  // animation and the sound stand apart at 50 and 51. Most entries carry a value that differs from
  // the default, so a clone that was merely newly created would not match.
  load({entry("KXModelAnimation", 50), entry("KXModelSound", 51),
        entry("KXModelComponentMove", 1,
              {{"Linear Velocity", dict({{"value", str("{2,3}")}})},
               {"Event", selected("kEventCollision")},
               {"Collision Shape",
                dict({{"shapeType", str("1")}, {"points", array({str("{0,0}"), str("{4,0}"), str("{0,4}")})}})}}),
        entry("KXModelComponentMotor", 2,
              {{"Angular Velocity", value("12")}, {"Linear Multiplier", dict({{"value", str("{2,0.5}")}})}}),
        entry("KXModelComponentIsoJump", 3, {{"Jump Count", value("2")}, {"Continuous Jump", value("1")}}),
        entry("KXModelComponentSlide", 4, {{"Event", selected("kEventButton")}}),
        entry("KXModelComponentRotationMapper", 5),
        entry("KXModelComponentHealth", 6, {{"Lives", value("3")}, {"Health", value("5")}}),
        entry("KXModelComponentDamage", 7, {{"Damage", value("4")}}),
        entry("KXModelComponentSpawner", 8, {{"Spawn Action", selected("kJumpingSpawning")}}),
        entry("KXModelComponentWakeup", 9, {{"Wake Up", selected("kTimeBasedWakeup")}}),
        entry("KXModelComponentForcedMovement", 10, {{"Froce Min", value("5")}}),
        entry("KXModelComponentDeletionThreshold", 11, {{"Sides Deletion Threshold", value("640")}})},
       {dict({{"id", str("3")},
              {"Animation", dict({{"value", str("50")}})},
              {"Jump Sound", dict({{"value", str("51")}})}}),
        dict({{"id", str("5")}, {"Animation", dict({{"value", str("50")}})}})});
  for (unsigned int id = 1; id <= 11; ++id) {
    const KXModel* source = controller().modelById(id);
    ASSERT_NE(source, nullptr) << id;
    KXModel* copy = source->clone();
    // Compares the real types behind the two KXModel pointers. A class without a clone of its own
    // could return a plain base object with the right className(), and the name check alone would
    // let it through.
    EXPECT_EQ(typeid(*copy), typeid(*source)) << source->className();
    EXPECT_EQ(copy->className(), source->className());
    EXPECT_TRUE(controller().isRegistered(copy)) << source->className();
    // Compares the saved form of every attribute, so an attribute added later is covered without
    // touching this test.
    EXPECT_EQ(savedValues(copy), savedValues(source)) << source->className();
  }
  const KXModelComponentIsoJump* jump = model<KXModelComponentIsoJump>(3);
  // These lines look at the sources, not the copies: the links to 50 and 51 from the second list
  // were resolved, and cloning has not taken them away.
  EXPECT_EQ(jump->animation(), controller().modelById(50));
  EXPECT_EQ(jump->jumpSound(), controller().modelById(51));
  EXPECT_EQ(model<KXModelComponentRotationMapper>(5)->animation(), controller().modelById(50));
  // The copy's shape is its own.
  const KXModelComponentMove* move = model<KXModelComponentMove>(1);
  const KXModelComponentMove* moved = dynamic_cast<const KXModelComponentMove*>(move->clone());
  ASSERT_NE(moved, nullptr);
  // A different shape with the same three points: the copy holds the content of the shape and does
  // not share the object.
  EXPECT_NE(moved->collisionShape(), move->collisionShape());
  EXPECT_EQ(dynamic_cast<const KXModelPolygon*>(moved->collisionShape())->pointCount(), 3);
}

TEST_F(ComponentTest, ADocumentOfComponentsOnAnObjectReadsWritesAndReadsBackTheSame) {
  // Object 4 lists the components 5 to 15, one of each class, and the second list links some of
  // them to animation 2 and sound 3. Entries 8 and 9 have no values, so defaults go through the
  // round trip too.
  load({entry("KXModelGeneralSettings", 1), entry("KXModelAnimation", 2), entry("KXModelSound", 3),
        entry("KXModelObject", 4),
        entry("KXModelComponentMove", 5,
              {{"Linear Velocity", dict({{"value", str("{2,3}")}, {"isYEmpty", str("1")}})},
               {"Angular Velocity", value("1.5")},
               {"Mathematical Operation", selected("kMultiply")},
               {"Timeout", value("2.5")},
               {"Collision Shape",
                dict({{"shapeType", str("1")}, {"points", array({str("{0,0}"), str("{4,0}"), str("{0,4}")})}})}}),
        entry("KXModelComponentMotor", 6, {{"Event", selected("kEventCollision")}}),
        entry("KXModelComponentIsoJump", 7, {{"Jump Velocity", dict({{"value", str("{1,70}")}})}}),
        entry("KXModelComponentSlide", 8), entry("KXModelComponentRotationMapper", 9),
        entry("KXModelComponentHealth", 10, {{"Death Delay", value("0.5")}}),
        entry("KXModelComponentDamage", 11, {{"Damage delay", value("1.25")}}),
        entry("KXModelComponentSpawner", 12,
              {{"Spawn Rate", dict({{"value", str("2")}, {"variableValue", str("0.5")}})}}),
        entry("KXModelComponentWakeup", 13,
              {{"Sleep", selected("kDistanceBasedSleep")}, {"Sleep Distance", value("80")}}),
        entry("KXModelComponentForcedMovement", 14, {{"Force Increase", value("0.25")}}),
        entry("KXModelComponentDeletionThreshold", 15, {{"Back Deletion Threshold", value("200")}})},
       {dict({{"id", str("4")},
              {"components", array({str("5"), str("6"), str("7"), str("8"), str("9"), str("10"), str("11"), str("12"),
                                    str("13"), str("14"), str("15")})}}),
        dict({{"id", str("5")}, {"Animation", dict({{"value", str("2")}})}, {"Sound", dict({{"value", str("3")}})}}),
        dict({{"id", str("7")},
              {"Ground", dict({{"value", str("2")}})},
              {"Double Jump Sound", dict({{"value", str("3")}})}}),
        dict({{"id", str("8")}, {"Slide Sound", dict({{"value", str("3")}})}}),
        dict({{"id", str("10")}, {"Taking Damage Anim.", dict({{"value", str("2")}})}})});
  const KXModelObject* object = model<KXModelObject>(4);
  ASSERT_NE(object, nullptr);
  // Stops the test if the list is wrong, because front() on an empty list is undefined.
  ASSERT_EQ(object->components().size(), 11u);
  // Reading the object's list also sets the way back, from the component to its owner.
  EXPECT_EQ(object->components().front()->parent(), object);
  const KXModelComponentMove* move = model<KXModelComponentMove>(5);
  EXPECT_TRUE(move->hasLinearVelocityX());
  // The stored velocity is {2,3}, but isYEmpty is 1, so the 3 does not count and only the X axis
  // is changed.
  EXPECT_FALSE(move->hasLinearVelocityY());
  EXPECT_TRUE(move->hasAngularVelocity());
  EXPECT_EQ(move->sound(), controller().modelById(3));
  // Each link goes to the attribute named by its key, so the jump's ground is animation 2 and the
  // slide's sound is sound 3.
  EXPECT_EQ(model<KXModelComponentIsoJump>(7)->ground(), controller().modelById(2));
  EXPECT_EQ(model<KXModelComponentSlide>(8)->slideSound(), controller().modelById(3));
  EXPECT_EQ(model<KXModelComponentHealth>(10)->takingDamageAnimation(), controller().modelById(2));
  // Runs after the checks above, so a failure here points to writing or rereading and not to the
  // first load.
  expectRoundTrip();
}

// Fills the document with controls, several of them alike, and checks the events offered for them,
// then checks that rebuilding the option lists leaves a selection alone.
TEST_F(ComponentTest, ControlItemsComeFromTheDocumentsControlsOncePerName) {
  controller().addModel(new ControlButton("KXModelObjectButtonControl", "Jump", "kInputControllerActionButton"), -1);
  // The action of this button differs from that of the two Jump buttons, and for that reason the
  // expected list has no entry for Shoot.
  controller().addModel(new ControlButton("KXModelObjectButtonControl", "Shoot", "kCharacterShootButton"), -1);
  controller().addModel(new ControlButton("KXModelObjectButtonControl", "Jump", "kInputControllerActionButton"), -1);
  // Plain models are enough here, since a switch or swipe control contributes nothing but its
  // class name and its name.
  controller().addModel(new KXModel("KXModelObjectButtonSwitch", "Door"), -1);
  controller().addModel(new KXModel("KXModelObjectButtonSwitch", "Door"), -1);
  controller().addModel(new KXModel("KXModelObjectSwipeControl", "Pad"), -1);
  // One entry for a button, two for a switch and four for a swipe control, numbered from 0: 1 + 2
  // + 4 = 7. The second Jump and the second Door add nothing, as their keys would be the same. The
  // order is part of the comparison: buttons, then switches, then swipes.
  const KXComponentEvent::Items expected = {
      {"Button - Jump", "kButton-Jump-0"},    {"Switch A - Door", "kSwitch-Door-0"},
      {"Switch B - Door", "kSwitch-Door-1"},  {"Swipe Left - Pad", "kSwipe-Pad-0"},
      {"Swipe Right - Pad", "kSwipe-Pad-1"},  {"Swipe Top - Pad", "kSwipe-Pad-2"},
      {"Swipe Bottom - Pad", "kSwipe-Pad-3"},
  };
  EXPECT_EQ(KXComponentEvent::controlItems(), expected);

  // Refreshing keeps what was selected, also a key that no item offers any more.
  KXModel* obstacle = new KXModel("KXModelAssetObstacle", "Rock");
  controller().addModel(obstacle, -1);
  // An asset is shown by its name but stored by its id as text, so renaming it does not break a
  // selection.
  const KXComponentEvent::Items assets = {{"Rock", std::to_string(obstacle->id())}};
  EXPECT_EQ(KXComponentEvent::obstacleAssetItems(), assets);
  KXModelComponentMove& move = made<KXModelComponentMove>();
  // No switch named Gone exists, so the rebuilt list cannot contain this key.
  move.eventAttribute()->setValue("kSwitch-Gone-1");
  move.refreshOptions();
  EXPECT_EQ(move.event(), "kSwitch-Gone-1");
  // Rock is now on offer, yet the move keeps -1; refreshing must not slip to the first asset in
  // the list.
  EXPECT_EQ(move.affectedAsset(), "-1");
  KXModelComponentMotor& motor = made<KXModelComponentMotor>();
  motor.refreshOptions();
  // The same rule with the motor's own key for no asset.
  EXPECT_EQ(motor.affectedAsset(), "None");
  KXModelComponentIsoJump& jump = made<KXModelComponentIsoJump>();
  jump.eventAttribute()->setValue("kEventButton");
  jump.refreshOptions();
  // A key that is still offered has to survive the rebuild as well, here in a third class with its
  // own refreshOptions() call.
  EXPECT_EQ(jump.event(), "kEventButton");
}
