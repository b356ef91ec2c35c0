/*
 * Checks the plain object model: which attributes it declares and with what defaults, how keyed
 * animation adds to the stored values, how a position is anchored again when the visible area
 * differs from the design area, and how zDepth comes through loading and cloning. Models come from
 * the controller's createModel, from parsed entries passed to load, or straight from the
 * constructor. The anchoring test also installs a view in the shared director and creates a
 * general settings model, because its results depend on the visible rectangle and the orientation.
 */
#include "model/catalogue/KXModelObject.h"

#include <gtest/gtest.h>

#include "engine/director/CCDirector.h"
#include "engine/view/CCEGLView.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttribute.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// Collects the names by index, so a comparison with a list pins the order of declaration as well
// as the set of names.
std::vector<std::string> attributeNames(const KXModel& model) {
  std::vector<std::string> names;
  for (int i = 0; i < model.attributeCount(); ++i) names.push_back(model.attributeAt(i)->name());
  return names;
}

class ObjectTest : public CatalogueEngineTest {};

}  // namespace

TEST_F(ObjectTest, DeclaresTheTransformInOrderWithItsDefaults) {
  KXModelObject* object = dynamic_cast<KXModelObject*>(controller().createModel("KXModelObject"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "Untitled");
  EXPECT_EQ(attributeNames(*object), (std::vector<std::string>{"Name", "Transform", "Position", "Rotation", "Scale",
                                                               "Hidden", "Locked", "Opacity"}));
  EXPECT_TRUE(object->scale(0.0f, 0).equals(CCPoint(1.0f, 1.0f)));
  EXPECT_EQ(object->opacity(0.0f, 0), 1.0f);
  EXPECT_FALSE(object->attributeNamed("Hidden")->isVisible());
  EXPECT_FALSE(object->attributeNamed("Locked")->isVisible());
  EXPECT_TRUE(object->attributeNamed("Opacity")->isVisible());

  // The asset row makes an asset object (pinned with the assets), listed with the plain objects.
  KXModel* asset = controller().createModel("KXModelObjectAsset");
  ASSERT_NE(dynamic_cast<KXModelObject*>(asset), nullptr);
  EXPECT_TRUE(asset->isClass("KXModelObject"));
  // The asset is counted under KXModelObject, so the two models made here give 2, while the name
  // it was requested by finds nothing.
  EXPECT_EQ(controller().modelsOfClass("KXModelObject").size(), 2u);
  EXPECT_TRUE(controller().modelsOfClass("KXModelObjectAsset").empty());
}

TEST_F(ObjectTest, AnimatedValuesAreTheValuePlusTheTracksCurve) {
  KXModelObject object("KXModelObject", "");
  object.setPosition(CCPoint(10.0f, 20.0f));
  // The arguments are value, time and track. Key values are offsets: at time 1 on track 1 the
  // position is (10 + 30, 20 - 10) = (40, 10).
  object.addPositionKey(CCPoint(0.0f, 0.0f), 0.0f, 1);
  object.addPositionKey(CCPoint(30.0f, -10.0f), 1.0f, 1);
  object.setRotation(45.0f);
  object.addRotationKey(90.0f, 0.0f, 2);
  object.addScaleKey(CCPoint(1.0f, 2.0f), 0.0f, 0);
  // Track 0 has no position or rotation keys: the values alone.
  EXPECT_TRUE(object.position(1.0f, 0).equals(CCPoint(10.0f, 20.0f)));
  EXPECT_EQ(object.rotation(0.5f, 0), 45.0f);
  EXPECT_TRUE(object.position(1.0f, 1).equals(CCPoint(40.0f, 10.0f)));
  EXPECT_TRUE(object.positionAnimation(1.0f, 1).equals(CCPoint(30.0f, -10.0f)));
  // Time 3 lies past the track's single key at 0, whose value holds: 45 + 90 = 135.
  EXPECT_EQ(object.rotation(3.0f, 2), 135.0f);
  // Scale keys are added like the others, not multiplied: the default (1, 1) plus (1, 2) gives (2,
  // 3).
  EXPECT_TRUE(object.scale(0.0f, 0).equals(CCPoint(2.0f, 3.0f)));
  EXPECT_EQ(object.opacityAnimation(0.0f), 0.0f);
}

TEST_F(ObjectTest, AnchoredPositionKeepsTheDistanceToTheNearestEdge) {
  CCEGLView* view = CCEGLView::createHeadless(CCSize(1280.0f, 640.0f));
  CCDirector::sharedDirector()->setOpenGLView(view);
  // Fixed height scales by 640 / 640 = 1, so 1280 points of width show although the design is 1136
  // wide. The x cases below measure that difference.
  view->setDesignResolutionSize(1136.0f, 640.0f, kResolutionFixedHeight);
  ASSERT_TRUE(CCDirector::sharedDirector()->getVisibleSize().equals(CCSize(1280.0f, 640.0f)));
  KXModelGeneralSettings* settings =
      dynamic_cast<KXModelGeneralSettings*>(controller().createModel("KXModelGeneralSettings"));
  // The orientation is kept in step with the design size set on the view: landscape goes with 1136
  // by 640, portrait with 640 by 1136 further down.
  settings->loadAttributes(parse(dict({{"id", str("1")}, {"orientation", str("KXPScreenOrientationLandscape")}})));

  struct Case {
    CCPoint position;
    CCPoint anchored;
  };
  const Case cases[] = {
      {{1000.0f, 320.0f}, {1144.0f, 320.0f}},  // beyond 0.7 of 1136: 136 from the right edge
      {{300.0f, 320.0f}, {300.0f, 320.0f}},    // below 0.3: from the left edge, whose origin is 0
      {{600.0f, 320.0f}, {600.0f, 320.0f}},
      {{600.0f, 500.0f}, {600.0f, 500.0f}},  // the visible height is the design height
  };
  KXModelObject object("KXModelObject", "");
  const auto expectAnchored = [&object](const Case& test) {
    object.setPosition(test.position);
    const CCPoint anchored = object.anchoredPosition(0.0f, 0);
    EXPECT_FLOAT_EQ(anchored.x, test.anchored.x) << test.position.x << "," << test.position.y;
    EXPECT_FLOAT_EQ(anchored.y, test.anchored.y) << test.position.x << "," << test.position.y;
  };
  for (const Case& test : cases) expectAnchored(test);

  // Cropped top and bottom: 568 of the 640 design points show, from y 36. 448 and 192 are 0.7 and 0.3
  // of 640 exactly, and the comparisons are strict, so those stay where they are.
  view->setDesignResolutionSize(1136.0f, 640.0f, kResolutionNoBorder);
  // No border takes the larger ratio, 1280 / 1136 over 640 / 640. The visible height is then 640 *
  // 1136 / 1280 = 568, and (640 - 568) / 2 = 36 points are hidden at each end.
  ASSERT_TRUE(CCDirector::sharedDirector()->getVisibleSize().equals(CCSize(1136.0f, 568.0f)));
  ASSERT_TRUE(CCDirector::sharedDirector()->getVisibleOrigin().equals(CCPoint(0.0f, 36.0f)));
  const Case cropped[] = {
      {{600.0f, 448.0f}, {600.0f, 448.0f}},
      {{600.0f, 192.0f}, {600.0f, 192.0f}},
      {{600.0f, 500.0f}, {600.0f, 464.0f}},  // 140 below the top edge at 604
      {{600.0f, 100.0f}, {600.0f, 136.0f}},  // 100 above the bottom edge at 36
  };
  for (const Case& test : cropped) expectAnchored(test);

  // Portrait design under no border: the visible origin shifts both near edges.
  settings->loadAttributes(parse(dict({{"id", str("1")}, {"orientation", str("KXPScreenOrientationPortrait")}})));
  view->setFrameSize(640.0f, 1000.0f);
  view->setDesignResolutionSize(640.0f, 1136.0f, kResolutionNoBorder);
  const CCPoint origin = CCDirector::sharedDirector()->getVisibleOrigin();
  const CCSize visible = CCDirector::sharedDirector()->getVisibleSize();
  // With a zero origin the checks below could not tell whether the shift is applied at all.
  ASSERT_GT(origin.x + origin.y, 0.0f);
  // The scale here is 1, which shows 640 by 1000 points from (0, 68). x = 100 is below 0.3 of 640
  // and keeps its distance from the left edge. y = 1000 is above 0.7 of 1136 and lies 136 below
  // the design's top, so it becomes 1000 + 68 - 136 = 932.
  object.setPosition(CCPoint(100.0f, 1000.0f));
  const CCPoint anchored = object.anchoredPosition(0.0f, 0);
  EXPECT_FLOAT_EQ(anchored.x, 100.0f + origin.x);
  EXPECT_FLOAT_EQ(anchored.y, visible.height + origin.y - 136.0f);
}

TEST_F(ObjectTest, ZDepthIsSavedAndAMissingOneReadsAsZero) {
  load({dict({{"className", str("KXModelObject")}, {"id", str("3")}, {"zDepth", str("7")}}),
        dict({{"className", str("KXModelObject")}, {"id", str("4")}})});
  EXPECT_EQ(model<KXModelObject>(3)->zDepth(), 7);
  EXPECT_EQ(model<KXModelObject>(4)->zDepth(), 0);
  EXPECT_TRUE(compareByZDepth(model<KXModelObject>(4), model<KXModelObject>(3)));
  // An object does not come before itself: the comparison is strict, as std::sort demands of a
  // comparator.
  EXPECT_FALSE(compareByZDepth(model<KXModelObject>(3), model<KXModelObject>(3)));

  KXModel* copy = model<KXModelObject>(3)->clone();
  EXPECT_EQ(dynamic_cast<KXModelObject*>(copy)->zDepth(), 7);
  EXPECT_TRUE(controller().isRegistered(copy));
  expectRoundTrip();
}
