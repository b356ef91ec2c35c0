/*
 * Builds background layers from catalogue models and checks the strip of tiles they lay across a
 * 1136 x 640 frame. The strip begins one tile before the frame's edge, measured along the strip's
 * own direction, and is longer than the frame so that it still covers it after tiles have wrapped.
 * The layer holds its tiles in a parallax node: update drifts them by the model's speed and
 * scrollBy moves them against the camera. Tile positions are therefore in the layer's own space,
 * and a test that needs the frame's adds the layer's position.
 */
#include "runtime/ui/KXPObjectBackgroundLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeSprite.h"
#include "runtime/ui/CCParallaxScrollNode.h"
#include "runtime/ui/CCParallaxScrollOffset.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace runtime_testing;
using namespace testing_support;

namespace {

using Side = KXPObjectBackgroundLayer::Side;

// A landscape design frame of 1136 x 640; sprites are 10 x 20 with a source size of 12 x 22.
class BackgroundLayerTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The base fixture has to be up first, since the settings are loaded into the catalogue it
    // prepares. The landscape setting makes the frame 1136 wide, which the counts and distances
    // below are worked out from.
    load({entry("KXModelGeneralSettings", 1, {{"orientation", str("KXPScreenOrientationLandscape")}})});
  }

  // A background at the centre of the frame showing one sprite, unless sprites is 0.
  static KXModelObjectBackground* background(int sprites = 1) {
    KXModelObjectBackground* model = made<KXModelObjectBackground>();
    model->setPosition(CCPoint(568.0f, 320.0f));
    // With sprites at 0 the attribute keeps no container at all, which the layer reports
    // differently from a container that is empty.
    if (sprites > 0) attributeOf<KXPAttributeSprite>(model, "Image")->setSpriteContainer(containerWithSprites(sprites));
    return model;
  }

  static CCParallaxScrollOffset* record(const KXPObjectBackgroundLayer* layer, unsigned int index) {
    // Records stay in the order the tiles were laid, so index 0 is the tile at the strip's start
    // until scrolling wraps it.
    return static_cast<CCParallaxScrollOffset*>(layer->parallax()->offsets()->objectAtIndex(index));
  }
  static CCSprite* tile(const KXPObjectBackgroundLayer* layer, unsigned int index) {
    return static_cast<CCSprite*>(record(layer, index)->child());
  }
  static unsigned int tiles(const KXPObjectBackgroundLayer* layer) { return layer->parallax()->offsets()->count(); }
};

}  // namespace

TEST_F(BackgroundLayerTest, TheStripStartsOneTileBeforeTheFrameAndCoversThreeTilesMoreThanIt) {
  struct Case {
    CCPoint scale;
    float start;          // x of the layer
    unsigned int count;   // tiles
    float pitch;          // from one tile centre to the next
    float coverage;
  };
  // 12 points wide at scale 1: 3 x 12 + 568 + 568 = 1172 and one spacing more, in spacings of 11.
  const Case cases[] = {{CCPoint(1.0f, 1.0f), -12.0f, 108, 11.0f, 1172.0f},
                        {CCPoint(2.0f, 0.5f), -24.0f, 54, 23.0f, 1208.0f}};
  // At scale 1 the start is 568 - 568 - 12 = -12, and (1172 + 11) / 11 = 107.5 rounds up to 108
  // tiles. At scale 2 the tiles are 24 wide and 23 apart: 3 x 24 + 1136 = 1208, and (1208 + 23) /
  // 23 = 53.5 gives 54.
  for (const Case& c : cases) {
    KXModelObjectBackground* model = background();
    model->setScale(c.scale);
    setFloat(model, "Opacity", 0.5f);
    KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(model);
    const std::string what = "scale x " + std::to_string(c.scale.x);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind(), static_cast<unsigned int>(KXPObjectKindBackground));
    // The general model() stays null for a background, so code that needs the model must ask
    // backgroundModel().
    EXPECT_EQ(layer->model(), nullptr);
    EXPECT_EQ(layer->backgroundModel(), model);
    EXPECT_TRUE(layer->getPosition().equals(CCPoint(c.start, 320.0f))) << what;
    EXPECT_TRUE(layer->startPosition().equals(layer->getPosition())) << what;
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren()->objectAtIndex(0), layer->parallax());
    EXPECT_FLOAT_EQ(layer->parallax()->range().width, c.coverage) << what;
    ASSERT_EQ(tiles(layer), c.count) << what;
    const float width = 12.0f * c.scale.x;
    // Tile positions are centres inside the layer, so half a width puts the left edge of the first
    // tile on the layer's x.
    EXPECT_FLOAT_EQ(tile(layer, 0)->getPositionX(), width / 2.0f) << what;
    EXPECT_FLOAT_EQ(tile(layer, 0)->getPositionY(), 0.0f) << what;
    EXPECT_FLOAT_EQ(tile(layer, 1)->getPositionX() - tile(layer, 0)->getPositionX(), c.pitch) << what;
    // The wrap distance is count x pitch, 108 x 11 = 1188 at scale 1, so a tile that wraps lands
    // one pitch from the tile at the other end.
    EXPECT_FLOAT_EQ(record(layer, 0)->scrollOffset().x, c.pitch * static_cast<float>(c.count)) << what;
    EXPECT_FLOAT_EQ(tile(layer, 0)->getScaleX(), c.scale.x);
    EXPECT_FLOAT_EQ(tile(layer, 0)->getScaleY(), c.scale.y);
    EXPECT_TRUE(tile(layer, 0)->getContentSize().equals(CCSize(12.0f, 22.0f)));
    // Half of 255 is 127.5, cut down to 127.
    EXPECT_EQ(tile(layer, 0)->getOpacity(), 127);
  }
}

TEST_F(BackgroundLayerTest, TheDistanceToTheFrameIsTakenAlongTheTurnedStrip) {
  const CCSize frame(1136.0f, 640.0f);
  struct Case {
    CCPoint position;
    float rotation;
    float left;
    float right;
  };
  // Each distance runs from the position along the turned line to the first edge it meets. At 45
  // degrees from the centre the top and bottom come first, at 320 x 1.41421 = 452.548, before the
  // sides at about 803. A level line at y = 700 passes above the frame, meets nothing and gives 0
  // both ways.
  const Case cases[] = {
      {CCPoint(568.0f, 320.0f), 0.0f, 568.0f, 568.0f},
      {CCPoint(568.0f, 320.0f), 90.0f, 320.0f, 320.0f},
      {CCPoint(568.0f, 320.0f), 45.0f, 452.548f, 452.548f},
      {CCPoint(200.0f, 100.0f), 0.0f, 200.0f, 936.0f},
      // Outside on the left: that side crosses nothing; the other side meets the left edge first.
      {CCPoint(-100.0f, 320.0f), 0.0f, 0.0f, 100.0f},
      {CCPoint(568.0f, 700.0f), 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(KXPObjectBackgroundLayer::distanceToFrame(c.position, c.rotation, frame, Side::Left), c.left, 1e-2)
        << c.position.x << ", " << c.position.y << " at " << c.rotation;
    EXPECT_NEAR(KXPObjectBackgroundLayer::distanceToFrame(c.position, c.rotation, frame, Side::Right), c.right, 1e-2)
        << c.position.x << ", " << c.position.y << " at " << c.rotation;
  }
}

TEST_F(BackgroundLayerTest, ATurnedStripTurnsItsTilesUnlessTheyKeepUpright) {
  for (bool fixed : {false, true}) {
    KXModelObjectBackground* model = background();
    model->setRotation(90.0f);
    setBool(model, "Fixed Rotation", fixed);
    KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(model);
    EXPECT_FLOAT_EQ(layer->getRotation(), 90.0f);
    // One tile and 320 points above the centre, along the turned strip.
    EXPECT_NEAR(layer->getPositionX(), 568.0f, 1e-3);
    // Rotation is clockwise, so at 90 degrees the strip runs downwards and its start lies above
    // the centre, by 12 + 320 = 332.
    EXPECT_NEAR(layer->getPositionY(), 320.0f + 332.0f, 1e-3);
    // Along this strip the frame counts by its height: 3 x 12 + 320 + 320 = 676.
    EXPECT_FLOAT_EQ(layer->parallax()->range().width, 36.0f + 640.0f);
    // The tile inherits the layer's 90 degrees, so keeping upright takes -90 of its own.
    EXPECT_FLOAT_EQ(tile(layer, 0)->getRotation(), fixed ? -90.0f : 0.0f);
  }
}

TEST_F(BackgroundLayerTest, WithoutASpriteToShowTheLayerStaysEmptyAndScrollsNothing) {
  KXModelObjectBackground* none = background(0);
  KXModelObjectBackground* thin = background();
  KXModelSpriteContainer* container = dynamic_cast<KXModelSpriteContainer*>(thin->displaySprites());
  ASSERT_NE(container, nullptr);
  // Puts a frame of zero width under the name of the sprite's own frame, so the sprite model stays
  // whole and only its picture has no width.
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
      CCSpriteFrame::createWithTexture(makeSolidTexture(4, 4, {255, 0, 0, 255}), CCRect(0.0f, 0.0f, 0.0f, 4.0f)),
      container->spriteAt(0)->frameName().c_str());
  KXModelObjectBackground* empty = background(0);
  // Here there is a container but no sprite in it, so the layer gets as far as measuring and finds
  // tiles 0 points wide.
  attributeOf<KXPAttributeSprite>(empty, "Image")->setSpriteContainer(containerWithSprites(0));
  KXModelObjectBackground* missing = background(0);
  KXModelSpriteContainer* frameless = containerWithSprites(0);
  frameless->addSprite(spriteWithFrame(CCSize(10.0f, 20.0f), false));
  attributeOf<KXPAttributeSprite>(missing, "Image")->setSpriteContainer(frameless);
  struct Case {
    KXModelObjectBackground* model;
    const char* line;
  } cases[] = {{none, "no sprite container"},
               {thin, "its sprite has no width"},
               {empty, "its tiles are 0.000000 points wide"},
               {missing, "null sprite model"}};
  for (const Case& c : cases) {
    LogCapture log;
    KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(c.model);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << c.line;
    EXPECT_EQ(layer->parallax()->getChildrenCount(), 0u) << c.line;
    EXPECT_EQ(log.count(c.line), 1u) << c.line << "\n" << log.text();
    // Nothing is checked after these calls; the point is that they can run on a layer that has no
    // tiles.
    layer->update(1.0f);
    layer->scrollBy(50.0f, 1.0f);
    layer->reset();
  }
  // A null model gives null, while a model with nothing to show gives a layer without tiles.
  EXPECT_EQ(KXPObjectBackgroundLayer::create(nullptr), nullptr);
}

TEST_F(BackgroundLayerTest, TileStepsThatCoverNothingStillEndTheStrip) {
  struct Case {
    float tilingOffset;
    CCPoint scale;
    unsigned int count;
    const char* line;  // reported, or null
  };
  // Steps of 0 or less would never get past the far side of the frame, so such a row is counted by
  // tile width: 1184 / 12 = 98.7 gives 99. Mirrored, (1100 + 12) / 12 = 92.7 gives 93. At scale
  // 1e-5 a tile is 0.00012 points wide and the frame would take over nine million, so the count
  // stops at kMaxTiles.
  const Case cases[] = {
      // An offset taking back a whole tile counts each tile one width on: (1172 + 12) / 12.
      {-12.0f, CCPoint(1.0f, 1.0f), 99, nullptr},
      {-50.0f, CCPoint(1.0f, 1.0f), 99, nullptr},
      // Mirrored: 1136 - 36 points and one more tile, in steps of 12.
      {0.0f, CCPoint(-1.0f, 1.0f), 93, nullptr},
      {0.0f, CCPoint(1e-5f, 1.0f), KXPObjectBackgroundLayer::kMaxTiles, "take more than"},
      {-1.0f, CCPoint(0.0f, 1.0f), 0, "points wide"},
  };
  for (const Case& c : cases) {
    KXModelObjectBackground* model = background();
    setFloat(model, "Tiling Offset", c.tilingOffset);
    model->setScale(c.scale);
    LogCapture log;
    KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(model);
    EXPECT_EQ(tiles(layer), c.count) << c.tilingOffset << " at scale " << c.scale.x;
    // Counts lines by the class prefix, so an extra line of any wording fails too; the check after
    // it makes sure that the one line is the expected one.
    EXPECT_EQ(log.count("[KXPObjectBackgroundLayer]"), c.line == nullptr ? 0u : 1u) << log.text();
    if (c.line != nullptr) {
      EXPECT_EQ(log.count(c.line), 1u) << log.text();
    }
  }
}

TEST_F(BackgroundLayerTest, TheStripDriftsAtItsSpeedAndScrollsAgainstTheCamera) {
  KXModelObjectBackground* model = background();
  setFloat(model, "Speed", 2.0f);
  KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(model);
  // Tile 0 goes from 6 to 5 and then to 1.8, well short of the -12 below which it would wrap, so
  // the differences show the movement alone.
  const float first = tile(layer, 0)->getPositionX();
  // Speed points a second to the left.
  layer->update(0.5f);
  EXPECT_NEAR(tile(layer, 0)->getPositionX(), first - 1.0f, 1e-4);
  // The camera moved 3 points in a step of 1/60: 32 x 3 / 60 x 2 against it.
  layer->scrollBy(3.0f, 1.0f / 60.0f);
  EXPECT_NEAR(tile(layer, 0)->getPositionX(), first - 1.0f - 3.2f, 1e-4);

  // The layer's own position is what is checked after reset; the positions of the tiles inside it
  // are not looked at here.
  layer->setPosition(CCPoint(5000.0f, -3.0f));
  layer->reset();
  EXPECT_TRUE(layer->getPosition().equals(layer->startPosition()));
}

TEST_F(BackgroundLayerTest, TheStripReachesBothSidesOfTheFrameWhereverItHasScrolled) {
  struct Case {
    CCSize source;
    float scale;
    float tilingOffset;
  };
  // Narrow tiles and an offset at a scale other than 1 are where a row counted too short ends inside
  // the window.
  const Case cases[] = {{CCSize(12.0f, 22.0f), 1.0f, 0.0f},
                        {CCSize(5.0f, 22.0f), 1.0f, 0.0f},
                        {CCSize(200.0f, 22.0f), 0.5f, 100.0f},
                        {CCSize(300.0f, 22.0f), 1.37f, 0.0f},
                        {CCSize(40.0f, 22.0f), 0.75f, -10.0f}};
  for (const Case& c : cases) {
    KXModelObjectBackground* model = background();
    model->setScale(CCPoint(c.scale, 1.0f));
    setFloat(model, "Tiling Offset", c.tilingOffset);
    // Set before create, because the layer measures and lays its tiles when it is built.
    dynamic_cast<KXModelSpriteContainer*>(model->displaySprites())->spriteAt(0)->setSourceSize(c.source);
    KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(model);
    const float width = c.source.width * c.scale;
    const std::string what = std::to_string(c.source.width) + " at " + std::to_string(c.scale);
    // Forwards, then backwards, in steps of all sizes.
    for (int frame = 0; frame < 600; ++frame) {
      // Steps of 3 to 7.44 points for 300 frames, then -9.1 for 300 more; the uneven lengths make
      // the tiles wrap at different places.
      const float step = frame < 300 ? 3.0f + 0.37f * static_cast<float>(frame % 13) : -9.1f;
      layer->scrollBy(step, 1.0f / 60.0f);
      layer->update(1.0f / 60.0f);
      std::vector<float> lefts;
      for (unsigned int i = 0; i < tiles(layer); ++i) {
        // Turns a centre in the layer into a left edge in the frame: a centre of 6 in a layer at
        // -12, with tiles 12 wide, gives -12.
        lefts.push_back(layer->getPositionX() + tile(layer, i)->getPositionX() - width / 2.0f);
      }
      // Once tiles have wrapped, neighbours on the strip are no longer neighbours by index.
      std::sort(lefts.begin(), lefts.end());
      ASSERT_LE(lefts.front(), 0.0f) << what << " frame " << frame;
      ASSERT_GE(lefts.back() + width, 1136.0f) << what << " frame " << frame;
      // A positive offset leaves wanted spaces between the tiles, so for that case only the reach
      // of the row is checked.
      if (c.tilingOffset > 0.0f) continue;
      // A left edge beyond the right edge of the tile before it would show as a gap in the window.
      for (size_t i = 1; i < lefts.size(); ++i) ASSERT_LE(lefts[i], lefts[i - 1] + width) << what << " frame " << frame;
    }
  }
}
