// The game-field objects that link no asset and carry a shape of their own: logic, teleport,
// gatekeeper, screen-jump and mirror objects.

#include "model/catalogue/KXModelObjectAssetLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "model/catalogue/KXModelCircle.h"
#include "model/catalogue/KXModelObjectAssetGatekeeper.h"
#include "model/catalogue/KXModelObjectAssetMirror.h"
#include "model/catalogue/KXModelObjectAssetScreenJump.h"
#include "model/catalogue/KXModelObjectAssetTeleport.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "tests/model/catalogue/AssetTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace asset_testing;

namespace {

// An empty fixture that gives the tests here their own suite name on top of CatalogueTest.
class ShapedObjectTest : public CatalogueTest {};

}  // namespace

// Runs each class through the same steps: create it by name, compare its defaults and shape, check
// what it saves, then clone it. A new kind with its own shape can be covered by adding a row.
TEST_F(ShapedObjectTest, EachKindHasItsNameAndAShapeOfItsOwnThatItNeverStores) {
  struct Row {
    const char* className;
    const char* name;
    bool opacityShown;
    int shapeType;
    std::vector<CCPoint> points;
  };
  // The corners of a 60 by 60 square centred on the origin, matching the content size checked
  // below, listed in order around the square.
  const std::vector<CCPoint> box60 = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
  // Shape type 1 goes with a polygon and type 2 with a circle. The gatekeeper's circle is held as
  // two points, the centre and a point on the rim: {0,0} and {24,0} are 24 apart, which is its
  // radius. The mirror's square has sides of 10 although its content size is still 60 by 60.
  const Row rows[] = {
      {"KXModelObjectAssetLogic", "Transform", false, 1, box60},
      {"KXModelObjectAssetTeleport", "Portal", false, 1, box60},
      {"KXModelObjectAssetGatekeeper", "Gatekeeper", false, 2, {{0, 0}, {24, 0}}},
      {"KXModelObjectAssetScreenJump", "Menu Jump", true, 1, box60},
      {"KXModelObjectAssetMirror", "Mirror", true, 1, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
  };
  for (const Row& row : rows) {
    // Adds the class name to every failure in this pass, since the checks below do not name the
    // row themselves.
    SCOPED_TRACE(row.className);
    KXModelObjectAsset* made = dynamic_cast<KXModelObjectAsset*>(controller().createModel(row.className));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), row.className);
    EXPECT_EQ(made->name(), row.name);
    EXPECT_EQ(made->opacityAttribute()->isVisible(), row.opacityShown);
    EXPECT_EQ(made->shapeType(), row.shapeType);
    EXPECT_TRUE(made->contentSize().equals(CCSize(60.0f, 60.0f)));
    EXPECT_EQ(made->asset(), nullptr);
    EXPECT_EQ(made->idleSound(), nullptr);
    const KXModelPolygon* shape = made->collisionShape();
    ASSERT_NE(shape, nullptr);
    // The cast succeeds just for a circle, so this ties the reported shape type to the real class
    // of the shape in both directions.
    EXPECT_EQ(dynamic_cast<const KXModelCircle*>(shape) != nullptr, row.shapeType == 2);
    // The shape belongs to its object and is not a model in the controller's registry, so it
    // cannot be looked up there by id.
    EXPECT_FALSE(controller().isRegistered(shape));
    // Must stop the test on a mismatch, because the loop indexes both lists by the expected size.
    ASSERT_EQ(shape->points().size(), row.points.size());
    for (size_t i = 0; i < row.points.size(); ++i) EXPECT_TRUE(shape->points()[i].equals(row.points[i])) << i;
    // The shape follows from the class, so neither its points nor its type may appear among the
    // saved attributes.
    const CCDictionary* saved = made->saveAttributes();
    EXPECT_EQ(saved->objectForKey("points"), nullptr);
    EXPECT_EQ(saved->objectForKey("shapeType"), nullptr);

    const KXModelObjectAsset* copy = dynamic_cast<KXModelObjectAsset*>(made->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->className(), row.className);
    EXPECT_TRUE(controller().isRegistered(copy));
    ASSERT_NE(copy->collisionShape(), nullptr);
    // The clone needs a shape object of its own. With a shared one, changing the shape of either
    // object would change the other.
    EXPECT_NE(copy->collisionShape(), shape);
    EXPECT_EQ(copy->collisionShape()->points().size(), row.points.size());
  }
}

TEST_F(ShapedObjectTest, ALogicObjectStartsWithBlankModifiersThatOnlyStoredMarksKeepBlank) {
  KXModelObjectAssetLogic fresh;
  // A point modifier has a separate blank mark for each axis, so one axis can be blank while the
  // other holds a value. The number modifiers below have a single mark.
  for (const KXPAttributePoint* point :
       {fresh.positionModifierAttribute(), fresh.scaleModifierAttribute(), fresh.linearVelocityModifierAttribute()}) {
    EXPECT_TRUE(point->isXEmpty()) << point->name();
    EXPECT_TRUE(point->isYEmpty()) << point->name();
    EXPECT_FALSE(point->useDefault()) << point->name();
  }
  for (const KXPAttributeFloat* number :
       {fresh.rotationModifierAttribute(), fresh.angularVelocityModifierAttribute()}) {
    EXPECT_TRUE(number->isEmpty()) << number->name();
    EXPECT_FALSE(number->useDefault()) << number->name();
  }
  EXPECT_EQ(fresh.affectedAsset(), "None");
  EXPECT_EQ(fresh.affectOperation(), "kAdd");

  // A stored value without its marks is no longer blank; a stored mark keeps it blank; a modifier the
  // entry does not mention stays as it was.
  load({entry("KXModelObjectAssetLogic", 1,
              {{"Name", value("Speed Up")},
               {"Position Modifier", dict({{"value", str("{10,0}")}, {"isYEmpty", str("1")}})},
               {"Rotation Modifier", value("45")},
               {"Affected asset", selected("12")},
               {"Affect operation", selected("kMultiply")}})});
  const KXModelObjectAssetLogic* logic = model<KXModelObjectAssetLogic>(1);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->name(), "Speed Up");
  // The stored text {10,0} gives both axes a number, but the entry marks y as blank. So x counts
  // as set, while y stays blank even though its number reads 0; code that uses a modifier has to
  // look at the marks as well as the value.
  EXPECT_TRUE(logic->positionModifier().equals(CCPoint(10.0f, 0.0f)));
  EXPECT_FALSE(logic->positionModifierAttribute()->isXEmpty());
  EXPECT_TRUE(logic->positionModifierAttribute()->isYEmpty());
  EXPECT_EQ(logic->rotationModifier(), 45.0f);
  EXPECT_FALSE(logic->rotationModifierAttribute()->isEmpty());
  // The entry has no key for the scale or the angular velocity, so loading must leave their blank
  // marks alone.
  EXPECT_TRUE(logic->scaleModifierAttribute()->isXEmpty());
  EXPECT_TRUE(logic->angularVelocityModifierAttribute()->isEmpty());
  // The affected asset is kept as text, so a stored id comes back as the string 12 and not as a
  // number or a model pointer.
  EXPECT_EQ(logic->affectedAsset(), "12");
  EXPECT_EQ(logic->affectOperation(), "kMultiply");
}

TEST_F(ShapedObjectTest, PortalsGatesAndJumpsReadTheirValuesAndReadBack) {
  // These three objects are built directly, without a document, to pin down the defaults that the
  // loaded entries are compared with afterwards.
  KXModelObjectAssetTeleport portal;
  EXPECT_EQ(portal.groupId(), 0.0f);
  EXPECT_TRUE(portal.deleteInputObject());
  EXPECT_TRUE(portal.singleUse());
  EXPECT_FALSE(portal.exitOnly());
  EXPECT_EQ(portal.searchRadius(), 600.0f);
  KXModelObjectAssetGatekeeper gate;
  EXPECT_EQ(gate.passedAmount(), 1.0f);
  KXModelObjectAssetScreenJump jump;
  EXPECT_EQ(jump.function(), "kNoAction");
  EXPECT_FALSE(jump.pauseCurrentWorld());

  // The stored values differ from the defaults checked above, for example Single Use is 0 where
  // the default is true, so a key that was not read would show up as a failure. The mirror and
  // logic entries have no checks of their own here and matter for the round trip at the end.
  load({entry("KXModelObjectAssetTeleport", 1,
              {{"Group ID", value("3")},
               {"Single Use", value("0")},
               {"Exit Only", value("1")},
               {"Search Radius", value("250")}}),
        entry("KXModelObjectAssetGatekeeper", 2, {{"Passed Amount", value("4")}, {"zDepth", str("2")}}),
        entry("KXModelObjectAssetScreenJump", 3,
              {{"Function", selected("kStartCheckpointJump")}, {"Pause Current World", value("1")}}),
        entry("KXModelObjectAssetMirror", 4,
              {{"Color", dict({{"r", str("10")}, {"g", str("20")}, {"b", str("30")}, {"a", str("255")}})}}),
        entry("KXModelObjectAssetLogic", 5, {{"Scale Modifier", value("{2,2}")}})});
  const KXModelObjectAssetTeleport* teleport = model<KXModelObjectAssetTeleport>(1);
  ASSERT_NE(teleport, nullptr);
  EXPECT_EQ(teleport->groupId(), 3.0f);
  // This key is missing from the entry, so the default of true has to survive loading.
  EXPECT_TRUE(teleport->deleteInputObject());
  EXPECT_FALSE(teleport->singleUse());
  EXPECT_TRUE(teleport->exitOnly());
  EXPECT_EQ(teleport->searchRadius(), 250.0f);
  const KXModelObjectAssetScreenJump* screenJump = model<KXModelObjectAssetScreenJump>(3);
  ASSERT_NE(screenJump, nullptr);
  EXPECT_EQ(screenJump->function(), "kStartCheckpointJump");
  EXPECT_TRUE(screenJump->pauseCurrentWorld());

  KXModelObjectAssetGatekeeper* gatekeeper = model<KXModelObjectAssetGatekeeper>(2);
  ASSERT_NE(gatekeeper, nullptr);
  // The clone is taken from a loaded object and not a fresh one, so the 4 and the depth of 2 can
  // come from nowhere but the source.
  const KXModelObjectAssetGatekeeper* copy = dynamic_cast<KXModelObjectAssetGatekeeper*>(gatekeeper->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->passedAmount(), 4.0f);
  EXPECT_EQ(copy->zDepth(), 2);
  EXPECT_EQ(copy->name(), "Gatekeeper");
  // The entry stores no shape, yet the copy has a circle of radius 24, the same as a newly created
  // gatekeeper.
  const KXModelCircle* circle = dynamic_cast<const KXModelCircle*>(copy->collisionShape());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->radius(), 24.0f);
  expectRoundTrip();
}
