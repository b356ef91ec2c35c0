#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/view/CCEGLView.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/engine/support/WindowedEngine.h"

using namespace cc;
using namespace testing_support;

namespace {

class ViewDrawing : public WindowedEngine {
 protected:
  // A frame of 200 x 100 pixels over a 100 x 100 design: red lower half, blue upper half, and a green
  // 10 x 10 square at design (25, 25).
  void showDesign(ResolutionPolicy policy) {
    view()->setFrameSize(200.0f, 100.0f);
    view()->setDesignResolutionSize(100.0f, 100.0f, policy);
    CCScene* scene = CCScene::create();
    CCTexture2D* texel = makeSolidTexture(1, 1, {255, 255, 255, 255});
    const struct {
      CCRect rect;
      ccColor3B colour;
    } parts[] = {
        {{0, 0, 100, 50}, ccc3(255, 0, 0)}, {{0, 50, 100, 50}, ccc3(0, 0, 255)}, {{25, 25, 10, 10}, ccc3(0, 255, 0)}};
    for (const auto& part : parts) {
      CCSprite* sprite = CCSprite::createWithTexture(texel, CCRect(0, 0, part.rect.size.width, part.rect.size.height));
      sprite->setAnchorPoint(CCPointZero);
      sprite->setPosition(part.rect.origin);
      sprite->setColor(part.colour);
      scene->addChild(sprite);
    }
    director()->replaceScene(scene);
    render();
  }
};

}  // namespace

TEST_F(ViewDrawing, NoBorderScalesByTheLargerFactorAndCropsCentred) {
  showDesign(kResolutionNoBorder);       // scale 2: design y 25 to 75 fills the frame
  EXPECT_TRUE(pixelIs(100, 25, kRed));   // design (50, 37.5)
  EXPECT_TRUE(pixelIs(100, 75, kBlue));  // design (50, 62.5)
  EXPECT_TRUE(pixelIs(60, 2, kGreen));   // design (30, 26)
  EXPECT_TRUE(pixelIs(60, 25, kRed));    // design (30, 37.5): above the square
}

TEST_F(ViewDrawing, FixedHeightWidensTheDesignAcrossTheFrame) {
  showDesign(kResolutionFixedHeight);  // scale 1, win 200 x 100
  EXPECT_TRUE(pixelIs(50, 25, kRed));
  EXPECT_TRUE(pixelIs(50, 75, kBlue));
  EXPECT_TRUE(pixelIs(30, 30, kGreen));
  EXPECT_TRUE(pixelIs(150, 25, kBlack));  // design x 150: beyond the 100-wide parts
}

TEST_F(ViewDrawing, FixedWidthHeightensTheDesignAndScalesByWidth) {
  showDesign(kResolutionFixedWidth);  // scale 2, win 100 x 50: only the lower half shows
  EXPECT_TRUE(director()->getWinSize().equals(CCSize(100.0f, 50.0f)));
  EXPECT_TRUE(pixelIs(20, 20, kRed));
  EXPECT_TRUE(pixelIs(60, 60, kGreen));  // design (30, 30)
  EXPECT_TRUE(pixelIs(180, 95, kRed));   // design (90, 47.5)
}

TEST_F(ViewDrawing, TheWindowGoesFullScreenOnItsDisplayAndBack) {
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);  // paced by the loop, never by the display
  // Pumps until the window's drawable has the size (or a second passed); answers the view's frame.
  auto pumpUntil = [this](const CCSize& size) {
    for (int i = 0; i < 200; ++i) {
      view()->pollEvents();
      int width = 0;
      int height = 0;
      SDL_GL_GetDrawableSize(view()->getWindow(), &width, &height);
      if (CCSize(static_cast<float>(width), static_cast<float>(height)).equals(size)) break;
      SDL_Delay(5);
    }
    view()->pollEvents();
    return view()->getFrameSize();
  };
  // As the game switches: the mode first, then the frame size for it; each settles through the
  // window's size events.
  view()->setFrameSize(320.0f, 200.0f);
  pumpUntil(CCSize(320.0f, 200.0f));
  const CCRect display = view()->getDisplayBounds();
  ASSERT_GT(display.size.width, 320.0f);
  view()->setFullscreen(true);
  view()->setFrameSize(display.size.width, display.size.height, false);
  EXPECT_TRUE(view()->isFullscreen());
  const CCSize full = pumpUntil(display.size);
  EXPECT_TRUE(full.equals(display.size)) << full.width << " x " << full.height;

  view()->setFullscreen(false);
  view()->setFrameSize(320.0f, 200.0f);
  EXPECT_FALSE(view()->isFullscreen());
  const CCSize windowed = pumpUntil(CCSize(320.0f, 200.0f));
  EXPECT_TRUE(windowed.equals(CCSize(320.0f, 200.0f))) << windowed.width << " x " << windowed.height;
}
