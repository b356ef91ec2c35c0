#include <gtest/gtest.h>

#include "engine/scene/CCScene.h"
#include "engine/text/CCLabelBMFont.h"
#include "tests/engine/support/WindowedEngine.h"
#include "tests/engine/text/FontFixture.h"

using namespace cc;
using namespace testing_support;

namespace {

class LabelDrawing : public WindowedEngine {
 protected:
  void TearDown() override {
    CCLabelBMFont::purgeCachedData();
    WindowedEngine::TearDown();
  }
  // "AB" with its lower left at (20, 30): A covers x 21 to 29, B 28 to 34, y 34 to 44.
  CCLabelBMFont* show(const char* text) {
    CCLabelBMFont* label = CCLabelBMFont::create(text, font.fnt().c_str());
    label->setAnchorPoint(CCPointZero);
    label->setPosition(20, 30);
    CCScene* scene = CCScene::create();
    scene->addChild(label);
    director()->replaceScene(scene);
    return label;
  }
  FontFixture font;
};

}  // namespace

TEST_F(LabelDrawing, GlyphsDrawTheirPageRegionsWhereTheLayoutPutsThem) {
  show("AB");
  render();
  EXPECT_TRUE(pixelIs(24, 39, kRed));
  EXPECT_TRUE(pixelIs(32, 39, kGreen));
  // Outside the glyphs: the page's transparent texels never show.
  EXPECT_TRUE(pixelIs(20, 39, kBlack));
  EXPECT_TRUE(pixelIs(24, 32, kBlack));
  EXPECT_TRUE(pixelIs(24, 46, kBlack));
  EXPECT_TRUE(pixelIs(36, 39, kBlack));
}

TEST_F(LabelDrawing, ColourOpacityAndTheNodeTransformApplyToEveryGlyph) {
  CCLabelBMFont* label = show("A\nA");
  label->setOpacity(128);
  label->setColor(ccc3(255, 255, 0));
  render();
  // Both lines, half red (the blue channel of a red glyph is 0 anyway).
  EXPECT_TRUE(pixelIs(24, 39, Pixel{128, 0, 0}));
  EXPECT_TRUE(pixelIs(24, 55, Pixel{128, 0, 0}));

  label->setOpacity(255);
  label->setColor(ccWHITE);
  label->setScale(2.0f);  // about the lower left corner (anchor 0, 0)
  render();
  EXPECT_TRUE(pixelIs(30, 50, kRed));  // local (5, 10) of the lower A
  EXPECT_TRUE(pixelIs(30, 82, kRed));  // local (5, 26) of the upper A
  label->setVisible(false);
  render();
  EXPECT_TRUE(pixelIs(30, 50, kBlack));
}
