/*
 * Checks what a render texture does without GL: its sizes, its matrix bookkeeping and its refusal
 * of bad sizes. beginWithClear() and end() must come in pairs, and the projection is read between
 * them.
 */
#include "engine/textures/CCRenderTexture.h"

#include <gtest/gtest.h>

#include "engine/gl/kmGL.h"
#include "engine/sprites/CCSprite.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {
class CCRenderTextureTest : public testing_support::HeadlessEngine {};
}  // namespace

TEST_F(CCRenderTextureTest, WithoutGLItKeepsItsSizeAndBeginAndEndBalanceTheMatrices) {
  CCRenderTexture* capture = CCRenderTexture::create(200, 100);
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->getPixelsWide(), 200u);
  EXPECT_EQ(capture->getPixelsHigh(), 100u);
  EXPECT_TRUE(capture->getSprite()->getContentSize().equals(CCSize(200, 100)));
  // Captured rows run from the bottom and picture rows from the top, so the sprite flips to show
  // upright.
  EXPECT_TRUE(capture->getSprite()->isFlipY());

  capture->beginWithClear(0, 0, 0, 0);
  // Design point (x, y) lands on texel (x, y) from the lower left: (200, 100) maps to clip (1, 1).
  const kmMat4& projection = kmGLTopMatrix(KM_GL_PROJECTION);
  // The matrix is stored by columns: 0 and 5 scale, 12 and 13 move. For x that is 200 * 2 / 200 -
  // 1 = 1.
  EXPECT_FLOAT_EQ(projection.mat[0] * 200.0f + projection.mat[12], 1.0f);
  EXPECT_FLOAT_EQ(projection.mat[5] * 100.0f + projection.mat[13], 1.0f);
  capture->end();
  EXPECT_EQ(kmGLStackDepth(KM_GL_PROJECTION), 1u);
  EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), 1u);

  testing_support::LogCapture log;
  // An end() without a begin is reported.
  capture->end();
  EXPECT_EQ(log.count("[CCRenderTexture]"), 1u);
}

TEST_F(CCRenderTextureTest, ASideOfZeroOrLessGivesNullWithALogLine) {
  // The last pair fails for being too long, at 1048576.
  const int sizes[][2] = {{0, 10}, {10, 0}, {-200, 100}, {1 << 20, 4}};
  for (const auto& size : sizes) {
    testing_support::LogCapture log;
    EXPECT_EQ(CCRenderTexture::create(size[0], size[1]), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}
