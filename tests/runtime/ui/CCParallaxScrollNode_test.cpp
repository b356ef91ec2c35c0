/*
 * Drives a parallax scroll node without a window and checks where its tiles end up. A step moves a
 * child by (velocity + own velocity) x 32 x seconds x ratio, and a tile that leaves the range is
 * carried round by the length of its whole row. The tests read the positions back through the
 * node's offset records, which stay in the order the tiles were added, so a test that compares
 * neighbours sorts the positions first.
 */
#include "runtime/ui/CCParallaxScrollNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/CCArray.h"
#include "runtime/ui/CCParallaxScrollOffset.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace testing_support;

namespace {

class ParallaxScrollNodeTest : public HeadlessEngine {
 protected:
  // A row of count tiles, each width x 10 points, the gap after each, from x = 0 along +x; the node
  // wraps at range.
  CCParallaxScrollNode* row(int count, float width, float gap, float range, CCPoint ratio = CCPoint(1.0f, 0.0f)) {
    CCParallaxScrollNode* node = CCParallaxScrollNode::create();
    CCArray* tiles = CCArray::create();
    for (int i = 0; i < count; ++i) {
      CCNode* tile = CCNode::create();
      tile->setContentSize(CCSize(width, 10.0f));
      tiles->addObject(tile);
    }
    // After the ratio come the start, the direction, the own velocity and the gap. A start of y =
    // -5 is the lower edge of a tile 10 high, so the centres lie on y = 0.
    node->addTiledRow(tiles, 0, ratio, CCPoint(0.0f, -5.0f), CCPoint(1.0f, 0.0f), CCPointZero, CCPoint(gap, 0.0f));
    node->setRange(CCSize(range, 0.0f));
    return node;
  }

  static std::vector<float> centres(const CCParallaxScrollNode* node) {
    std::vector<float> xs;
    for (CCObject* element : *node->offsets()) {
      xs.push_back(static_cast<CCParallaxScrollOffset*>(element)->child()->getPositionX());
    }
    return xs;
  }

  // Scrolls by a velocity that moves the children by distance points (ratio 1).
  static void move(CCParallaxScrollNode* node, double distance) {
    // The node multiplies by 32 and by the seconds, so distance / 32 over one second gives the
    // distance back: -14.9 goes in as -0.465625.
    node->scroll(CCPoint(static_cast<float>(distance / 32.0), 0.0f), 1.0f);
  }
};

TEST_F(ParallaxScrollNodeTest, ATiledRowPutsEachTileCentreAfterTheOneBeforeAndWrapsByTheWholeRow) {
  CCParallaxScrollNode* node = CCParallaxScrollNode::create();
  node->setChildRotation(-30.0f);
  CCArray* tiles = CCArray::create();
  for (float width : {10.0f, 20.0f}) {
    CCNode* tile = CCNode::create();
    tile->setContentSize(CCSize(width, 8.0f));
    tile->setScaleX(2.0f);
    tiles->addObject(tile);
  }
  node->addTiledRow(tiles, 3, CCPoint(0.5f, 0.0f), CCPoint(1.0f, -8.0f), CCPoint(1.0f, 0.0f), CCPoint(2.0f, 0.0f),
                    CCPoint(-1.0f, 0.0f));

  ASSERT_EQ(node->offsets()->count(), 2u);
  // Tile 0 is 10 x 2 = 20 wide and starts at 1, so its centre is 11. With the gap of -1 tile 1
  // starts at 20 and, being 40 wide, has its centre at 40.
  const float expectedX[] = {1.0f + 10.0f, 1.0f + 19.0f + 20.0f};
  for (unsigned int i = 0; i < 2; ++i) {
    const CCParallaxScrollOffset* record = static_cast<CCParallaxScrollOffset*>(node->offsets()->objectAtIndex(i));
    const CCNode* tile = record->child();
    EXPECT_EQ(tile->getParent(), node);
    EXPECT_EQ(tile->getZOrder(), 3);
    EXPECT_FLOAT_EQ(tile->getPositionX(), expectedX[i]) << i;
    EXPECT_FLOAT_EQ(tile->getPositionY(), -4.0f) << i;
    EXPECT_TRUE(tile->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_FLOAT_EQ(tile->getRotation(), -30.0f);
    // The row length counts a gap for each tile, the last one too: 19 + 39 = 58. Without it a tile
    // that wraps would not overlap its new neighbour by the same point.
    EXPECT_FLOAT_EQ(record->scrollOffset().x, 20.0f - 1.0f + 40.0f - 1.0f);
    EXPECT_TRUE(record->ratio().equals(CCPoint(0.5f, 0.0f)));
    EXPECT_TRUE(record->relativeVelocity().equals(CCPoint(2.0f, 0.0f)));
    EXPECT_TRUE(record->placedPosition().equals(tile->getPosition()));
  }
}

TEST_F(ParallaxScrollNodeTest, ATileWrapsOnlyOnceItHasLeftTheRangeOnItsSide) {
  // Three tiles of 10 points overlapping by 1: centres 5, 14, 23; the row is 27 long, the range 23.
  struct Case {
    double distance;
    int tile;
    float centre;
  };
  // The x of these notes is the tile's centre. Tile 2 starts with its centre exactly on the range
  // of 23, so half a point to the right already sends it round, while half a point to the left
  // does not.
  const Case cases[] = {
      {-14.9, 0, 5.0f - 14.9f},          // x + width still 0.1
      {-15.1, 0, 5.0f - 15.1f + 27.0f},  // x + width below 0: to the far end
      {17.9, 0, 5.0f + 17.9f},           // x at 22.9, not beyond 23
      {18.1, 0, 5.0f + 18.1f - 27.0f},   // x beyond 23: to the near end
      {0.5, 2, 23.5f - 27.0f},
      {-0.5, 2, 22.5f},
  };
  for (const Case& c : cases) {
    // A fresh row for each case, so that each distance counts from the centres 5, 14 and 23.
    CCParallaxScrollNode* node = row(3, 10.0f, -1.0f, 23.0f);
    move(node, c.distance);
    EXPECT_NEAR(centres(node)[c.tile], c.centre, 1e-4) << c.distance;
  }
}

TEST_F(ParallaxScrollNodeTest, ARowClosesUpAgainAfterAStepOfAnyLength) {
  // Near 1e12 neighbouring floats are 65536 apart, so adding such a step to each position as a
  // float would drop all four tiles on one spot. The last step is exactly 750 rows of 36 points.
  const double steps[] = {-1e7 - 0.37, 1e7 + 0.61, -123456.789, 98765.4321, -1e12, 3e11 + 0.25, -27.0 * 1000};
  for (double step : steps) {
    CCParallaxScrollNode* node = row(4, 10.0f, -1.0f, 36.0f);
    move(node, step);
    std::vector<float> xs = centres(node);
    // Tiles wrap one by one, so the leftmost tile need not be the first record any more.
    std::sort(xs.begin(), xs.end());
    // Every tile back inside the range, and neighbours one pitch apart.
    EXPECT_GE(xs.front() + 10.0f, 0.0f) << step;
    EXPECT_LE(xs.back(), 36.0f) << step;
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 9.0f, 1e-3) << step;
  }
}

TEST_F(ParallaxScrollNodeTest, TilesKeepTheirSpacingThroughAnHourOfSmallSteps) {
  // Tiles spread over several float binades, where adding the same small step to each position rounds
  // differently: kept apart by exact spacing, the row never opens.
  CCParallaxScrollNode* node = row(8, 300.0f, -1.0f, 2392.0f);
  // 216000 frames of -0.1 x 32 / 60 points add up to -11520 points, between four and five times
  // round the row of 8 x 299 = 2392.
  for (int frame = 0; frame < 60 * 60 * 60; ++frame) node->scroll(CCPoint(-0.1f, 0.0f), 1.0f / 60.0f);
  std::vector<float> xs = centres(node);
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 299.0f, 1e-3);
}

TEST_F(ParallaxScrollNodeTest, TheRatioAndTheOwnVelocityScaleAndAddToTheMovement) {
  CCParallaxScrollNode* node = CCParallaxScrollNode::create();
  CCNode* child = CCNode::create();
  child->setContentSize(CCSize(10.0f, 10.0f));
  node->addScrollChild(child, 0, CCPoint(0.5f, 2.0f), CCPoint(100.0f, 100.0f), CCPoint(1000.0f, 1000.0f),
                       CCPoint(1.0f, 0.0f));
  // A range this large keeps the child from wrapping, so its position shows the movement alone.
  // The child was placed by its corner at 100, hence a centre of 105 before the step.
  node->setRange(CCSize(10000.0f, 10000.0f));
  node->scroll(CCPoint(-3.0f, 1.0f), 0.5f);
  // x: (-3 + 1) x 32 x 0.5 x 0.5; y: 1 x 32 x 0.5 x 2.
  EXPECT_FLOAT_EQ(child->getPositionX(), 105.0f - 16.0f);
  EXPECT_FLOAT_EQ(child->getPositionY(), 105.0f + 32.0f);
}

TEST_F(ParallaxScrollNodeTest, AStepThatIsNoNumberMovesNothingAndIsReportedOnce) {
  CCParallaxScrollNode* node = row(2, 10.0f, -1.0f, 18.0f);
  const std::vector<float> before = centres(node);
  LogCapture log;
  node->scroll(CCPoint(std::numeric_limits<float>::quiet_NaN(), 0.0f), 1.0f / 60.0f);
  node->scroll(CCPoint(std::numeric_limits<float>::infinity(), 0.0f), 1.0f / 60.0f);
  node->scroll(CCPoint(-1.0f, 0.0f), std::numeric_limits<float>::infinity());
  // Exact equality is enough: a NaN that had got into a position would differ even from itself.
  EXPECT_EQ(centres(node), before);
  // Three refused steps leave one line, so a bad value in every frame does not flood the log.
  EXPECT_EQ(log.count("[CCParallaxScrollNode] - scroll:"), 1u);
  // A finite step after the refused ones still counts: -1 x 32 / 32 is one point to the left.
  node->scroll(CCPoint(-1.0f, 0.0f), 1.0f / 32.0f);
  EXPECT_FLOAT_EQ(centres(node)[0], before[0] - 1.0f);
}

TEST_F(ParallaxScrollNodeTest, AChildWithAParentIsNotTakenOver) {
  CCParallaxScrollNode* node = CCParallaxScrollNode::create();
  CCNode* holder = CCNode::create();
  CCNode* child = CCNode::create();
  holder->addChild(child);
  LogCapture log;
  node->addScrollChild(child, 0, CCPoint(1.0f, 0.0f), CCPointZero, CCPointZero, CCPointZero);
  EXPECT_EQ(child->getParent(), holder);
  // No record is made either, so the node would not scroll a child that belongs to another parent.
  EXPECT_EQ(node->offsets()->count(), 0u);
  EXPECT_EQ(log.count("[CCParallaxScrollNode] - scroll child:"), 1u);
}

}  // namespace
