/*
 * Draws pictures loaded from files and reads the pixels back, to check how they share texture
 * pages. Textures that share a page have the same holder(), and regionInHolder() gives a picture's
 * place in it; a picture with its own texture is its own holder and has no region. The tests
 * compare these first-hand facts with the drawn colours, since a wrong region would show a
 * neighbour's texels.
 */
#include <gtest/gtest.h>

#include "engine/gl/CCGL.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/engine/support/TestImages.h"
#include "tests/engine/support/WindowedEngine.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace testing_support;

namespace {

class SharedTextureDrawing : public WindowedEngine {};

}  // namespace

TEST_F(SharedTextureDrawing, PicturesFromFilesShareOneTextureAndDrawInOneCallEachWithItsOwnTexels) {
  TempFolder folder;
  ASSERT_TRUE(writeSolidPng(folder.file("green.png"), 8, 8, Rgba{0, 255, 0, 255}));
  // Taller than the first: the page grows by a row for it, and the first picture moves with it.
  ASSERT_TRUE(writePng(folder.file("halves.png"), 16, 12, [](int x, int) {
    return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
  }));
  CCSprite* green = CCSprite::create(folder.file("green.png").c_str());
  CCSprite* halves = CCSprite::create(folder.file("halves.png").c_str());
  // The same file a second time, to show that a repeated picture joins the same draw.
  CCSprite* greenAgain = CCSprite::create(folder.file("green.png").c_str());
  ASSERT_TRUE(green != nullptr && halves != nullptr && greenAgain != nullptr);
  CCScene* scene = show();
  // The sprites cover x 10 to 18, 30 to 46 and 60 to 68, which leaves background between them.
  scene->addChild(placed(green, 10, 10));
  scene->addChild(placed(halves, 30, 10));
  scene->addChild(placed(greenAgain, 60, 10));
  render();

  EXPECT_EQ(green->getTexture()->getName(), halves->getTexture()->getName());
  EXPECT_EQ(green->getTexture()->holder(), halves->getTexture()->holder());
  EXPECT_NE(green->getTexture()->regionInHolder(), nullptr);
  // render() draws the scene twice, so a count of one covers the last drawing alone.
  EXPECT_EQ(g_uNumberOfDraws, 1u);  // three sprites of two pictures, one after the other
  EXPECT_TRUE(pixelIs(14, 14, kGreen));
  EXPECT_TRUE(pixelIs(33, 14, kRed));
  // 42 - 30 = 12 lies in the blue half, which starts at texel 8.
  EXPECT_TRUE(pixelIs(42, 14, kBlue));
  EXPECT_TRUE(pixelIs(64, 14, kGreen));
  EXPECT_TRUE(pixelIs(50, 14, kBlack));
}

TEST_F(SharedTextureDrawing, AStretchedPictureRepeatsItsOwnEdgesNotItsNeighboursInThePage) {
  // Neighbours on both sides in the page: white before, white after.
  TempFolder folder;
  // White occurs nowhere in the pair, so any bleeding from a neighbour would lift the green
  // channel above 0.
  ASSERT_TRUE(writeSolidPng(folder.file("before.png"), 4, 2, Rgba{255, 255, 255, 255}));
  ASSERT_TRUE(writePng(folder.file("pair.png"), 2, 2, [](int x, int) {
    return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
  }));
  ASSERT_TRUE(writeSolidPng(folder.file("after.png"), 4, 2, Rgba{255, 255, 255, 255}));
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  // The load order matters: one neighbour enters the page before the pair and one after it.
  CCTexture2D* before = cache->addImage(folder.file("before.png").c_str());
  CCSprite* pair = CCSprite::create(folder.file("pair.png").c_str());
  ASSERT_TRUE(before != nullptr && pair != nullptr && cache->addImage(folder.file("after.png").c_str()) != nullptr);
  // Two texels over 64 by 64 pixels: each edge of the drawing samples beyond the picture's texels.
  pair->setScaleX(32.0f);
  // Each texel covers 32 pixels, so the left one has its centre at 32 + 16 = 48. With linear
  // filtering, pixels left of that, such as 40, blend with whatever lies beyond the picture's
  // edge.
  pair->setScaleY(32.0f);
  show()->addChild(placed(pair, 32, 32));
  render();

  // Without a shared page there would be no neighbour to bleed in, and the colours below would
  // prove nothing.
  ASSERT_EQ(pair->getTexture()->holder(), before->holder());
  // The bottom, middle and top of the drawing, which covers 32 to 95.
  for (const int y : {32, 64, 95}) {
    EXPECT_TRUE(pixelIs(32, y, kRed));
    EXPECT_TRUE(pixelIs(40, y, kRed));
    EXPECT_TRUE(pixelIs(88, y, kBlue));
    EXPECT_TRUE(pixelIs(95, y, kBlue));
  }
  EXPECT_TRUE(pixelIs(31, 64, kBlack));
  EXPECT_TRUE(pixelIs(96, 64, kBlack));
}

TEST_F(SharedTextureDrawing, APictureTooLargeForAPageKeepsATextureOfItsOwn) {
  TempFolder folder;
  // Wider than half the largest page.
  ASSERT_TRUE(writeSolidPng(folder.file("wide.png"), 2049, 2, Rgba{0, 0, 255, 255}));
  CCSprite* wide = CCSprite::create(folder.file("wide.png").c_str());
  ASSERT_NE(wide, nullptr);
  // Spans x -1000 to 1049, so the 128-pixel frame shows a stretch from its middle.
  show()->addChild(placed(wide, -1000, 20));
  render();

  // Its own holder, so the region must be null: the whole texture belongs to the picture.
  EXPECT_EQ(wide->getTexture()->holder(), wide->getTexture());
  EXPECT_EQ(wide->getTexture()->regionInHolder(), nullptr);
  EXPECT_NE(wide->getTexture()->getName(), 0u);
  EXPECT_TRUE(pixelIs(64, 21, kBlue));
}

TEST_F(SharedTextureDrawing, APictureLoadedAgainTakesTheBlockThatAnotherOfItsSizeLeft) {
  TempFolder folder;
  ASSERT_TRUE(writeSolidPng(folder.file("kept.png"), 8, 8, Rgba{0, 255, 0, 255}));
  ASSERT_TRUE(writeSolidPng(folder.file("first.png"), 6, 6, Rgba{255, 0, 0, 255}));
  ASSERT_TRUE(writeSolidPng(folder.file("second.png"), 6, 6, Rgba{0, 0, 255, 255}));
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  // Stays loaded throughout, so the page remains in use when the other picture goes.
  CCTexture2D* kept = cache->addImage(folder.file("kept.png").c_str());
  CCTexture2D* first = cache->addImage(folder.file("first.png").c_str());
  ASSERT_TRUE(kept != nullptr && first != nullptr);
  // A copy, because the region must outlive the texture removed next.
  const QuadTextureRegion left = *first->regionInHolder();
  cache->removeTexture(first);  // its last holder

  CCTexture2D* second = cache->addImage(folder.file("second.png").c_str());
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->holder(), kept->holder());
  // The same corner as before, compared exactly: the freed block is reused, not a new one beside
  // it.
  EXPECT_EQ(second->regionInHolder()->u0, left.u0);
  EXPECT_EQ(second->regionInHolder()->v0, left.v0);
  show()->addChild(placed(CCSprite::createWithTexture(second), 20, 20));
  render();
  // Red here would mean that the old picture's texels were still in the block.
  EXPECT_TRUE(pixelIs(23, 23, kBlue));
}
