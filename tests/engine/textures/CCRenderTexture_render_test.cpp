#include <gtest/gtest.h>

#include "engine/gl/kmGL.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCRenderTexture.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/engine/support/WindowedEngine.h"

using namespace cc;
using namespace testing_support;

namespace {
class RenderTextureDrawing : public WindowedEngine {};
}  // namespace

TEST_F(RenderTextureDrawing, ACaptureShowsUprightCentredOnTheNodeAndRestoresTheTarget) {
  CCScene* scene = CCScene::create();
  director()->replaceScene(scene);
  director()->stepFrame(0.0f);

  CCRenderTexture* capture = CCRenderTexture::create(32, 32);
  ASSERT_NE(capture, nullptr);
  CCSprite* image =
      CCSprite::createWithTexture(makeTexture(16, 16, [](int x, int y) { return quadrant(x, y, 16, 16); }));
  image->setAnchorPoint(CCPointZero);
  image->setPosition(8, 8);
  // Captured as a game mirror does: inside a frame, with its own model-view translation.
  kmGLPushMatrix();
  capture->beginWithClear(0, 0, 0, 0);
  kmGLTranslatef(4.0f, 0.0f, 0.0f);
  image->visit();
  capture->end();
  kmGLPopMatrix();

  capture->setPosition(64, 64);  // covers 48 to 80; the image at 60 to 76 across, 56 to 72 up
  scene->addChild(capture);
  render();
  EXPECT_TRUE(pixelIs(63, 69, kRed));
  EXPECT_TRUE(pixelIs(73, 69, kGreen));
  EXPECT_TRUE(pixelIs(63, 59, kBlue));
  EXPECT_TRUE(pixelIs(73, 59, kWhite));
  EXPECT_TRUE(pixelIs(52, 64, kBlack));  // transparent part of the capture
  EXPECT_TRUE(pixelIs(10, 10, kBlack));
  EXPECT_EQ(kmGLStackDepth(KM_GL_PROJECTION), 1u);

  // A mirror's y scale of -1 reflects the capture.
  capture->setScaleY(-1.0f);
  render();
  EXPECT_TRUE(pixelIs(63, 69, kBlue));
  EXPECT_TRUE(pixelIs(73, 59, kGreen));
}
