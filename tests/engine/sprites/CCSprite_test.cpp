/*
 * Checks sprite geometry, vertex colours, texture ownership and batching without looking at
 * pixels. Most tests set a frame, rect or colour and read the resulting quad back, where positions
 * are in the sprite's own space and texture coordinates are fractions of the texture size. The
 * batching test instead runs whole scenes through the director, one frame each, and compares the
 * draw counter.
 */
#include "engine/sprites/CCSprite.h"

#include <gtest/gtest.h>

#include "engine/gl/CCGL.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTexture2D.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class CCSpriteTest : public testing_support::HeadlessEngine {
 protected:
  // A 64 x 32 texture without GL: sizes only.
  static CCTexture2D* makeTexture(unsigned int width = 64, unsigned int height = 32) {
    // The creation reference goes to the autorelease pool, so callers must not release the result.
    // A test that compares retain counts creates its texture with new instead.
    CCTexture2D* texture = new CCTexture2D();
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and so
    // do not compile in a function that returns one.
    EXPECT_TRUE(texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, width, height,
                                      CCSize(static_cast<float>(width), static_cast<float>(height))));
    texture->autorelease();
    return texture;
  }
};

// A failure is reported at the lines in here, not at the call, unless the caller adds a
// SCOPED_TRACE.
void expectUV(const QuadVertex& vertex, float u, float v) {
  EXPECT_FLOAT_EQ(vertex.u, u);
  EXPECT_FLOAT_EQ(vertex.v, v);
}

void expectXY(const QuadVertex& vertex, float x, float y) {
  EXPECT_FLOAT_EQ(vertex.x, x);
  EXPECT_FLOAT_EQ(vertex.y, y);
}

}  // namespace

TEST_F(CCSpriteTest, ATrimmedFrameKeepsItsUntrimmedContentSizeAndDrawsAtItsOffset) {
  CCTexture2D* texture = makeTexture();
  CCSpriteFrame* frame =
      CCSpriteFrame::createWithTexture(texture, CCRect(2, 4, 10, 12), false, CCPoint(1, -1), CCSize(14, 16));
  CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(14, 16)));
  EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
  EXPECT_TRUE(sprite->isFrameDisplayed(frame));
  // Centred in 14 x 16 the 10 x 12 region starts at (2, 2); the offset moves it by (1, -1).
  const Quad& quad = sprite->getQuad();
  expectXY(quad.bl, 3, 1);
  expectXY(quad.tr, 13, 13);
  // v grows downwards in the texture, so the bottom corners take the larger value: 4 + 12 = 16 of
  // 32, and the top ones 4 of 32.
  expectUV(quad.bl, 2.0f / 64, 16.0f / 32);
  expectUV(quad.tr, 12.0f / 64, 4.0f / 32);
  // Flipping mirrors the offset and swaps the coordinates.
  sprite->setFlipX(true);
  // The offset of 1 becomes -1, so x starts at 2 - 1 = 1; y keeps its 2 - 1 = 1.
  expectXY(sprite->getQuad().bl, 1, 1);
  expectUV(sprite->getQuad().bl, 12.0f / 64, 16.0f / 32);
}

TEST_F(CCSpriteTest, ARotatedFrameSamplesItsRegionTurnedBackUpright) {
  CCTexture2D* texture = makeTexture();
  // Displayed 10 x 12; in the texture the region is 12 wide and 10 high at (2, 4).
  CCSprite* sprite = CCSprite::createWithSpriteFrame(
      CCSpriteFrame::createWithTexture(texture, CCRect(2, 4, 10, 12), true, CCPointZero, CCSize(10, 12)));
  const Quad& quad = sprite->getQuad();
  // Width and height change places in the texture: the region ends at 2 + 12 = 14 across and 4 +
  // 10 = 14 down.
  const float left = 2.0f / 64, right = 14.0f / 64, top = 4.0f / 32, bottom = 14.0f / 32;
  // The image is stored turned clockwise, so its left side lies along the top of the region: going
  // up from bl to tl moves u from left to right while v stays at top.
  expectUV(quad.bl, left, top);
  expectUV(quad.br, left, bottom);
  expectUV(quad.tl, right, top);
  expectUV(quad.tr, right, bottom);
  // Only the texture coordinates turn; the drawn quad stays 10 wide and 12 high.
  expectXY(quad.tr, 10, 12);
  sprite->setFlipY(true);
  // An upright vertical flip gives bl what tl had, which for a turned region changes u and not v.
  expectUV(sprite->getQuad().bl, right, top);
}

TEST_F(CCSpriteTest, ColourAndOpacityArePremultipliedIntoTheVerticesAndSurviveAFrameChange) {
  CCTexture2D* texture = makeTexture();
  CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect(0, 0, 8, 8));
  sprite->setColor(ccc3(200, 100, 50));
  sprite->setOpacity(128);
  const QuadVertex& vertex = sprite->getQuad().tl;
  // Each channel is scaled by 128 / 255: 200 gives 100.4, stored as 100, then 100 gives 50 and 50
  // gives 25. Alpha itself stays 128.
  EXPECT_EQ(vertex.r, 100);
  EXPECT_EQ(vertex.g, 50);
  EXPECT_EQ(vertex.b, 25);
  EXPECT_EQ(vertex.a, 128);
  CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(makeTexture(16, 16), CCRect(0, 0, 16, 16));
  sprite->setDisplayFrame(frame);
  EXPECT_EQ(sprite->getQuad().br.r, 100);
  EXPECT_EQ(sprite->getOpacity(), 128);
  EXPECT_TRUE(sprite->getContentSize().equals(CCSize(16, 16)));
  EXPECT_EQ(sprite->displayFrame(), frame);
  // Another rect is no longer that frame.
  sprite->setTextureRect(CCRect(0, 0, 4, 4));
  // The sprite now answers with a different frame object, which describes the current rect.
  EXPECT_NE(sprite->displayFrame(), frame);
  EXPECT_TRUE(sprite->displayFrame()->getRect().equals(CCRect(0, 0, 4, 4)));
}

TEST_F(CCSpriteTest, TheSpriteRetainsItsTextureAndLetsGoWhenItDies) {
  // Created with new and kept out of the pool, so the counts are exact: one reference held here
  // and one by the sprite.
  CCTexture2D* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4)));
  CCSprite* sprite = new CCSprite();
  ASSERT_TRUE(sprite->initWithTexture(texture));
  EXPECT_EQ(texture->retainCount(), 2u);
  CCTexture2D* other = makeTexture();
  sprite->setTexture(other);
  EXPECT_EQ(texture->retainCount(), 1u);
  EXPECT_TRUE(sprite->getTextureRect().equals(CCRect(0, 0, 4, 4)));  // the rect stays
  sprite->release();
  texture->release();
}

TEST_F(CCSpriteTest, MissingFilesAndFramesGiveNullWithALogLine) {
  testing_support::LogCapture capture;
  EXPECT_EQ(CCSprite::create("no/such/image.png"), nullptr);
  EXPECT_EQ(CCSprite::createWithSpriteFrameName("KXModelSprite_ID9"), nullptr);
  EXPECT_EQ(CCSprite::createWithSpriteFrame(nullptr), nullptr);
  // One line for each of the three failed calls, the null frame included.
  EXPECT_EQ(capture.lines().size(), 3u);
  // An empty sprite is valid and draws nothing.
  CCSprite* empty = CCSprite::create();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST_F(CCSpriteTest, ConsecutiveSpritesSharingTextureProgramAndBlendDrawInOneCall) {
  CCTexture2D* atlas = makeTexture();
  CCTexture2D* other = makeTexture();
  // Sprites are created in the order of textures; draws is the number of draw calls expected for
  // the whole scene.
  struct Case {
    const char* name;
    std::vector<CCTexture2D*> textures;
    int additiveIndex;  // -1: none
    unsigned int draws;
  };
  // Only neighbours in drawing order can share a call. In the alternating case the third sprite
  // uses the first one's texture but still needs its own, and an additive sprite at index 1 leaves
  // a run of one on either side.
  const Case cases[] = {
      {"one atlas", {atlas, atlas, atlas, atlas}, -1, 1},
      {"alternating textures", {atlas, other, atlas}, -1, 3},
      {"a blend change splits the run", {atlas, atlas, atlas}, 1, 3},
      {"runs of each texture", {atlas, atlas, other, other}, -1, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    CCScene* scene = CCScene::create();
    for (size_t i = 0; i < test.textures.size(); ++i) {
      CCSprite* sprite = CCSprite::createWithTexture(test.textures[i], CCRect(0, 0, 8, 8));
      if (static_cast<int>(i) == test.additiveIndex) sprite->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
      // The index serves as z order, which fixes the drawing order to that of the list.
      scene->addChild(sprite, static_cast<int>(i));
    }
    // A hidden sprite in the middle does not break the run.
    CCSprite* hidden = CCSprite::createWithTexture(other, CCRect(0, 0, 8, 8));
    hidden->setVisible(false);
    scene->addChild(hidden, 0);
    director()->replaceScene(scene);
    director()->stepFrame(0.0f);
    // The expected values are for this scene alone, so the counter must start afresh with the
    // frame and not add up over the cases.
    EXPECT_EQ(g_uNumberOfDraws, test.draws);
    // The layer leaves the default blend pair behind.
    EXPECT_EQ(ccGLCurrentBlendFunc().src, static_cast<unsigned int>(CC_BLEND_SRC));
    EXPECT_EQ(ccGLCurrentBlendFunc().dst, static_cast<unsigned int>(CC_BLEND_DST));
  }
}
