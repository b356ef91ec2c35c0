/*
 * Checks the texture's bookkeeping without GL: sizes and flags are kept though no GL texture
 * exists, and bad sizes are refused. Textures are made with new, so each is released by hand,
 * after a failed init too.
 */
#include "engine/textures/CCTexture2D.h"

#include <gtest/gtest.h>

#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {
class CCTexture2DTest : public testing_support::HeadlessEngine {};
}  // namespace

TEST_F(CCTexture2DTest, WithoutGLATextureKeepsItsSizesAndNameZero) {
  const unsigned char pixels[2 * 3 * 4] = {};
  CCTexture2D* texture = new CCTexture2D();
  // The content size is unrelated to the 2 x 3 pixels, so a mix-up of the two would show.
  ASSERT_TRUE(texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 2, 3, CCSize(20.0f, 30.0f)));
  EXPECT_EQ(texture->getPixelsWide(), 2u);
  EXPECT_EQ(texture->getPixelsHigh(), 3u);
  EXPECT_TRUE(texture->getContentSize().equals(CCSize(20.0f, 30.0f)));
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  EXPECT_EQ(texture->getName(), 0u);
  texture->release();
}

TEST_F(CCTexture2DTest, ASideOfZeroOrBeyondTheLimitIsRefusedWithALogLine) {
  const unsigned char pixel[4] = {1, 2, 3, 4};
  // The data holds one pixel, so the size must be refused before any row is read.
  const unsigned int sizes[][2] = {{0, 1}, {1, 0}, {CCTexture2D::maxSide() + 1, 1}};
  for (const auto& size : sizes) {
    testing_support::LogCapture capture;
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_FALSE(texture->initWithData(pixel, kCCTexture2DPixelFormat_RGBA8888, size[0], size[1], CCSizeZero));
    EXPECT_EQ(capture.count("[CCTexture2D]"), 1u);
    texture->release();
  }
}
