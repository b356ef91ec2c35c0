/*
 * Checks the loading bar's geometry and colour from the primitives it draws, without reading
 * pixels. A recorder installed in SetUp appends each drawn primitive to a list, and drawFrame()
 * empties that list, ticks the engine once and returns what was drawn. The real loader supplies
 * the progress by reading an empty folder step by step.
 */
#include "runtime/ui/KXPObjectLoadingBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gl/CCDrawingPrimitives.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace runtime_testing;

namespace {

class LoadingBarTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ccDrawSetRecorder([this](const ccDrawnPrimitive& drawn) { m_drawn.push_back(drawn); });
  }
  void TearDown() override {
    // The recorder captures the fixture, so it must be removed before the fixture is destroyed;
    // otherwise later drawing would write into a dead list.
    ccDrawSetRecorder(nullptr);
    RuntimeTest::TearDown();
  }
  // Reads an empty game folder until the loader reports at least percent; answers what it reports.
  int loadTo(int percent) {
    while (controller().loadingProgress() < percent) controller().loadNext(m_folder.path());
    return controller().loadingProgress();
  }
  // Draws one frame; answers the primitives drawn in it.
  std::vector<ccDrawnPrimitive> drawFrame() {
    // Without the clearing, primitives of earlier frames would add to the count the tests check.
    m_drawn.clear();
    step(0.0f);
    return m_drawn;
  }

  testing_support::TempFolder m_folder;
  std::vector<ccDrawnPrimitive> m_drawn;
};

}  // namespace

TEST_F(LoadingBarTest, TheBarFillsFromItsLeftEndInTheParentsSpaceWhateverTheNodesScaleAndRotation) {
  KXModelObjectLoadingBar* model = made<KXModelObjectLoadingBar>();
  model->setPosition(CCPoint(300.0f, 200.0f));
  // Scale and rotation are set to values that would visibly distort the bar if drawing used them.
  model->setScale(CCPoint(2.0f, 3.0f));
  model->setRotation(45.0f);
  KXPObjectLoadingBar* bar = KXPObjectLoadingBar::create(model);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getUserData(), model);
  EXPECT_FLOAT_EQ(bar->getScaleY(), 3.0f);
  CCNode* parent = CCNode::create();
  parent->setPosition(10.0f, 20.0f);
  parent->addChild(bar);
  runningScene()->addChild(parent);

  // The values rise because one loader serves all three rounds and loadTo() can only move it
  // forward.
  for (const int wanted : {0, 50, 100}) {
    const float fraction = static_cast<float>(loadTo(wanted)) / 100.0f;
    const std::vector<ccDrawnPrimitive> drawn = drawFrame();
    ASSERT_EQ(drawn.size(), 2u) << wanted;
    const ccDrawnPrimitive& outline = drawn[0];
    const ccDrawnPrimitive& fill = drawn[1];
    EXPECT_FALSE(outline.solid);
    // The bar is 400 by 4 points around its position (300, 200), which gives corners at (100, 198)
    // and (500, 202).
    EXPECT_TRUE(outline.origin.equals(CCPoint(100.0f, 198.0f)));
    EXPECT_TRUE(outline.destination.equals(CCPoint(500.0f, 202.0f)));
    EXPECT_TRUE(fill.solid);
    EXPECT_TRUE(fill.origin.equals(CCPoint(100.0f, 198.0f)));
    // Only the right end depends on the progress: at a reported 50 it is 100 + 200 = 300.
    EXPECT_FLOAT_EQ(fill.destination.x, 100.0f + 400.0f * fraction) << wanted;
    EXPECT_FLOAT_EQ(fill.destination.y, 202.0f);
    EXPECT_TRUE(ccc4FEqual(fill.color, ccc4f(0.75f, 0.75f, 0.75f, 0.75f)));
    // The parent's transform: moved, neither turned nor scaled.
    EXPECT_FLOAT_EQ(outline.modelView.mat[0], 1.0f);
    EXPECT_FLOAT_EQ(outline.modelView.mat[1], 0.0f);
    EXPECT_FLOAT_EQ(outline.modelView.mat[5], 1.0f);
    // The matrix is stored by columns, so elements 12 and 13 hold the translation, here the
    // parent's position.
    EXPECT_FLOAT_EQ(outline.modelView.mat[12], 10.0f);
    EXPECT_FLOAT_EQ(outline.modelView.mat[13], 20.0f);
  }
}

TEST_F(LoadingBarTest, DrawingAppliesTheKeyframesAndAHiddenBarDrawsNothing) {
  KXModelObjectLoadingBar* model = made<KXModelObjectLoadingBar>();
  keyOpacity(model, -0.5f);
  KXPObjectLoadingBar* bar = KXPObjectLoadingBar::create(model);
  // The bar draws primitives itself, so a plain child sprite serves to make the keyed opacity
  // readable.
  CCSprite* child = CCSprite::create();
  bar->addChild(child);
  runningScene()->addChild(bar);

  // Nobody updates the bar: each drawn frame applies the model as it stands at the bar's time.
  model->setPosition(CCPoint(600.0f, 40.0f));
  std::vector<ccDrawnPrimitive> drawn = drawFrame();
  ASSERT_EQ(drawn.size(), 2u);
  // Half the length and half the height come off the new position: 600 - 200 = 400 and 40 - 2 =
  // 38.
  EXPECT_TRUE(drawn[0].origin.equals(CCPoint(400.0f, 38.0f)));
  EXPECT_EQ(child->getOpacity(), 255);
  bar->update(1.0f);
  // At time 1 the opacity is 1 - 0.5, and 127.5 is cut to 127.
  EXPECT_EQ(child->getOpacity(), 127);
  bar->resetTime();
  EXPECT_EQ(bar->time(), 0.0f);

  bar->setVisible(false);
  EXPECT_TRUE(drawFrame().empty());
  EXPECT_EQ(KXPObjectLoadingBar::create(nullptr), nullptr);
}
