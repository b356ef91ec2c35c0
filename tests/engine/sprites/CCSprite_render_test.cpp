#include <gtest/gtest.h>

#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/engine/support/TestImages.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/engine/support/WindowedEngine.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace testing_support;

namespace {

class SpriteDrawing : public WindowedEngine {};

}  // namespace

TEST_F(SpriteDrawing, AnImageFileDrawsPremultipliedWhereTheSpriteIs) {
  TempFolder folder;
  // Straight alpha in the file: green at half opacity over black shows as half green.
  ASSERT_TRUE(writePng(folder.file("half.png"), 16, 16, [](int x, int) {
    return x < 8 ? Rgba{0, 255, 0, 128} : Rgba{255, 0, 0, 255};
  }));
  CCSprite* sprite = CCSprite::create(folder.file("half.png").c_str());
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(40, 40);  // centred: covers 32 to 48
  show()->addChild(sprite);
  render();
  EXPECT_TRUE(pixelIs(35, 40, Pixel{0, 128, 0}));
  EXPECT_TRUE(pixelIs(44, 40, kRed));
  EXPECT_TRUE(pixelIs(30, 40, kBlack));
  EXPECT_TRUE(pixelIs(40, 50, kBlack));
}

TEST_F(SpriteDrawing, ARotatedTrimmedAtlasFrameDrawsUprightAtItsOffset) {
  // The frame shows 16 x 32 upright; the packer stored it turned clockwise as 32 x 16 at (4, 2), and
  // trimmed it from 24 x 40 with its centre moved by (2, -3).
  TempFolder folder;
  ASSERT_TRUE(writePng(folder.file("sheet.png"), 48, 32, [](int x, int y) {
    const int ax = x - 4, ay = y - 2;
    if (ax < 0 || ay < 0 || ax >= 32 || ay >= 16) return Rgba{255, 0, 255, 255};
    // Turned clockwise: image pixel (sx, sy) sits at (31 - sy, sx).
    return quadrant(ay, 31 - ax, 16, 32);
  }));
  folder.write("sheet.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
               "<key>hero.png</key><dict><key>spriteOffset</key><string>{2,-3}</string><key>spriteSize</key>"
               "<string>{16,32}</string><key>spriteSourceSize</key><string>{24,40}</string><key>textureRect</key>"
               "<string>{{4,2},{32,16}}</string><key>textureRotated</key><true/></dict></dict>"
               "<key>metadata</key><dict><key>format</key><integer>3</integer><key>textureFileName</key>"
               "<string>sheet.png</string></dict></dict></plist>");
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(folder.file("sheet.plist").c_str());
  CCSprite* sprite = CCSprite::createWithSpriteFrameName("hero.png");
  ASSERT_NE(sprite, nullptr);
  show()->addChild(placed(sprite, 40, 40));
  render();
  // Drawn quad: content box (40, 40) to (64, 80); region at (4 + 2, 4 - 3) inside it: x 46 to 62, y 41 to 73.
  EXPECT_TRUE(pixelIs(48, 70, kRed));
  EXPECT_TRUE(pixelIs(60, 70, kGreen));
  EXPECT_TRUE(pixelIs(48, 44, kBlue));
  EXPECT_TRUE(pixelIs(60, 44, kWhite));
  EXPECT_TRUE(pixelIs(44, 60, kBlack));
  EXPECT_TRUE(pixelIs(55, 76, kBlack));
}

TEST_F(SpriteDrawing, HigherZDrawsOnTopAndAReorderShowsAtTheNextFrame) {
  CCScene* scene = show();
  CCSprite* red =
      placed(CCSprite::createWithTexture(makeSolidTexture(4, 4, {255, 0, 0, 255}), CCRect(0, 0, 4, 4)), 10, 10);
  CCSprite* blue =
      placed(CCSprite::createWithTexture(makeSolidTexture(4, 4, {0, 0, 255, 255}), CCRect(0, 0, 4, 4)), 10, 10);
  red->setScale(8.0f);
  blue->setScale(8.0f);
  scene->addChild(red, 1);
  scene->addChild(blue, 0);
  render();
  EXPECT_TRUE(pixelIs(20, 20, kRed));
  blue->setZOrder(2);
  render();
  EXPECT_TRUE(pixelIs(20, 20, kBlue));
}

TEST_F(SpriteDrawing, OpacityAndColourTintTheTexture) {
  CCScene* scene = show();
  CCTexture2D* white = makeSolidTexture(2, 2, {255, 255, 255, 255});
  CCSprite* faded = placed(CCSprite::createWithTexture(white, CCRect(0, 0, 20, 20)), 10, 10);
  faded->setOpacity(128);
  CCSprite* tinted = placed(CCSprite::createWithTexture(white, CCRect(0, 0, 20, 20)), 40, 10);
  tinted->setColor(ccc3(255, 128, 0));
  CCSprite* both = placed(CCSprite::createWithTexture(white, CCRect(0, 0, 20, 20)), 70, 10);
  both->setColor(ccc3(0, 0, 255));
  both->setOpacity(64);
  scene->addChild(faded);
  scene->addChild(tinted);
  scene->addChild(both);
  render();
  EXPECT_TRUE(pixelIs(20, 20, Pixel{128, 128, 128}));
  EXPECT_TRUE(pixelIs(50, 20, Pixel{255, 128, 0}));
  EXPECT_TRUE(pixelIs(80, 20, Pixel{0, 0, 64}));
  // One texture, one program, one blend pair: one draw call for the three.
  EXPECT_EQ(g_uNumberOfDraws, 1u);
}

TEST_F(SpriteDrawing, AFullyFadedSpriteIsLeftOutUnlessItsBlendingStillChangesPixels) {
  CCScene* scene = show();
  CCTexture2D* white = makeSolidTexture(2, 2, {255, 255, 255, 255});
  CCTexture2D* other = makeSolidTexture(2, 2, {255, 255, 255, 255});
  CCSprite* first = placed(CCSprite::createWithTexture(white, CCRect(0, 0, 20, 20)), 10, 10);
  CCSprite* faded = placed(CCSprite::createWithTexture(other, CCRect(0, 0, 100, 100)), 0, 0);
  faded->setOpacity(0);
  CCSprite* last = placed(CCSprite::createWithTexture(white, CCRect(0, 0, 20, 20)), 40, 10);
  // Zero times the destination: even a fully faded quad blacks out what it covers.
  CCSprite* multiplied = placed(CCSprite::createWithTexture(other, CCRect(0, 0, 10, 10)), 45, 15);
  multiplied->setOpacity(0);
  multiplied->setBlendFunc(ccBlendFunc{GL_DST_COLOR, GL_ZERO});
  scene->addChild(first);
  scene->addChild(faded);
  scene->addChild(last);
  scene->addChild(multiplied);
  render();
  EXPECT_TRUE(pixelIs(20, 20, kWhite));
  EXPECT_TRUE(pixelIs(42, 12, kWhite));
  EXPECT_TRUE(pixelIs(50, 20, kBlack));
  // The faded sprite neither draws nor parts the two white ones; the multiplied one draws.
  EXPECT_EQ(g_uNumberOfDraws, 2u);
}

TEST_F(SpriteDrawing, FlippedAndRotatedSpritesTurnTheirImage) {
  CCScene* scene = show();
  CCTexture2D* image = makeTexture(16, 16, [](int x, int y) { return quadrant(x, y, 16, 16); });
  CCSprite* flipped = CCSprite::createWithTexture(image);
  flipped->setPosition(30, 30);
  flipped->setFlipX(true);
  CCSprite* turned = CCSprite::createWithTexture(image);
  turned->setPosition(80, 30);
  turned->setRotation(90);  // clockwise: the top-left quadrant goes to the top right
  scene->addChild(flipped);
  scene->addChild(turned);
  render();
  EXPECT_TRUE(pixelIs(26, 34, kGreen));
  EXPECT_TRUE(pixelIs(34, 34, kRed));
  EXPECT_TRUE(pixelIs(84, 34, kRed));
  EXPECT_TRUE(pixelIs(76, 34, kBlue));
  EXPECT_TRUE(pixelIs(84, 26, kGreen));
}

TEST_F(SpriteDrawing, TranslucentSpritesBlendOverAColouredBackgroundThroughANestedTransform) {
  CCScene* scene = show();
  // Opaque blue everywhere: over black, a wrong destination factor would not show.
  scene->addChild(
      placed(CCSprite::createWithTexture(makeSolidTexture(2, 2, {0, 0, 255, 255}), CCRect(0, 0, 128, 128)), 0, 0));
  // A quarter-opaque red (premultiplied), 16 x 16, at (32, 32), scaled 2 and turned 90 degrees
  // clockwise about its lower left corner: local (x, y) lands at (32 + 2y, 32 - 2x), so it covers
  // x 32 to 64, y 0 to 32.
  CCSprite* parent =
      placed(CCSprite::createWithTexture(makeSolidTexture(2, 2, {64, 0, 0, 64}), CCRect(0, 0, 16, 16)), 32, 32);
  parent->setScale(2.0f);
  parent->setRotation(90.0f);
  // Three-quarters-opaque green through opacity, 16 x 16 at (4, 4) in the parent, scaled by a half: parent
  // space 4 to 12 on both axes, so x 40 to 56, y 8 to 24 on the screen.
  CCSprite* child =
      placed(CCSprite::createWithTexture(makeSolidTexture(2, 2, {0, 255, 0, 255}), CCRect(0, 0, 16, 16)), 4, 4);
  child->setScale(0.5f);
  child->setOpacity(192);
  parent->addChild(child);
  scene->addChild(parent);
  render();
  // Each layer: its premultiplied colour plus what lies below times (1 - its alpha). Alphas away from
  // a half, so that a factor of alpha instead of 1 - alpha shows too.
  const Pixel parentOverBlue{64, 0, 191};
  EXPECT_TRUE(pixelIs(100, 100, kBlue));
  EXPECT_TRUE(pixelIs(36, 28, parentOverBlue));
  EXPECT_TRUE(pixelIs(60, 4, parentOverBlue));
  EXPECT_TRUE(pixelIs(48, 16, Pixel{16, 192, 47}));
  // Where the child would be without its parent's transform.
  EXPECT_TRUE(pixelIs(8, 8, kBlue));
}
