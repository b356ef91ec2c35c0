/*
 * Checks the point, rectangle, line and affine helpers against values worked out by hand. The
 * shortcut ccpLineCrossesPastEnd is instead compared with the answer derived from
 * ccpLineIntersect, first on chosen edge cases and then on many random ones, since the two must
 * agree even where rounding decides. A change to the arithmetic of one therefore calls for the
 * same look at the other.
 */
#include "engine/base/CCGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/base/CCAffineTransform.h"

using namespace cc;

TEST(CCGeometry, LineIntersectKeepsItsQuirks) {
  float s = -1.0f;
  float t = -1.0f;
  // Crossing lines: parameters along each.
  EXPECT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(10, 0), ccp(5, -5), ccp(5, 5), &s, &t));
  // The lines cross at (5, 0), halfway along both segments.
  EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FLOAT_EQ(t, 0.5f);
  // A degenerate segment never intersects.
  EXPECT_FALSE(ccpLineIntersect(ccp(1, 1), ccp(1, 1), ccp(0, 0), ccp(5, 5), &s, &t));
  EXPECT_FALSE(ccpLineIntersect(ccp(0, 0), ccp(5, 5), ccp(2, 2), ccp(2, 2), &s, &t));
  // Parallel, distinct lines: false.
  EXPECT_FALSE(ccpLineIntersect(ccp(0, 0), ccp(10, 0), ccp(0, 1), ccp(10, 1), &s, &t));
  // Collinear: true, with s and t left undivided (both zero here).
  EXPECT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(10, 0), ccp(20, 0), ccp(30, 0), &s, &t));
  // True speaks of the lines, not the segments: 0 to 10 and 20 to 30 lie on one line but do not
  // touch.
  EXPECT_FLOAT_EQ(s, 0.0f);
  EXPECT_FLOAT_EQ(t, 0.0f);
}

TEST(CCGeometry, CrossingPastTheEndAnswersAsTheIntersectionDoes) {
  // The reference answer: the line through a and b meets the line through c and d beyond b. For a
  // probe from (0, 0) to (0, 1) and an edge at y = 5, s is 5 and the answer is true; at y = 1, s
  // is exactly 1 and the answer is false. The value of t plays no part, so the crossing need not
  // fall between c and d.
  const auto expected = [](const CCPoint& a, const CCPoint& b, const CCPoint& c, const CCPoint& d) {
    float s = 0.0f;
    float t = 0.0f;
    return ccpLineIntersect(a, b, c, d, &s, &t) && s > 1.0f;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    // a to b is the probe and c to d the edge.
    CCPoint a, b, c, d;
  };
  const Case cases[] = {
      {ccp(0, 0), ccp(0, 1), ccp(-1, 5), ccp(1, 5)},          // past the end
      {ccp(0, 0), ccp(0, 1), ccp(-1, 0.5f), ccp(1, 0.5f)},    // between the ends
      {ccp(0, 0), ccp(0, 1), ccp(-1, 1), ccp(1, 1)},          // at the end: s is 1
      {ccp(0, 0), ccp(0, 1), ccp(1, 5), ccp(-1, 5)},          // the edge the other way round
      {ccp(0, 1), ccp(0, 0), ccp(-1, -5), ccp(1, -5)},        // the probe the other way round
      {ccp(0, 0), ccp(0, 1), ccp(-1, -3), ccp(1, -3)},        // before the start
      {ccp(0, 0), ccp(0, 1), ccp(5, 0), ccp(5, 1)},           // parallel
      {ccp(0, 0), ccp(0, 1), ccp(0, 3), ccp(0, 4)},           // collinear
      {ccp(0, 0), ccp(2, 0), ccp(1, 0), ccp(3, 0)},           // collinear, overlapping
      {ccp(1, 1), ccp(1, 1), ccp(-1, 5), ccp(1, 5)},          // a point for a probe
      {ccp(0, 0), ccp(0, 1), ccp(2, 2), ccp(2, 2)},           // a point for an edge
      {ccp(0, 0), ccp(0, 1), ccp(-1, inf), ccp(1, inf)},      // infinities
      {ccp(0, 0), ccp(0, 1), ccp(-1, nan), ccp(1, 5)},        // no number
      {ccp(0, 0), ccp(0, 1e-30f), ccp(-1, 1e30f), ccp(1, 1e30f)},  // a quotient beyond floats
      {ccp(0, 0), ccp(0, 1e30f), ccp(-1e-30f, 1e-20f), ccp(1e-30f, 1e-20f)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ccpLineCrossesPastEnd(c.a, c.b, c.c, c.d), expected(c.a, c.b, c.c, c.d))
        << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ") against (" << c.c.x << "," << c.c.y
        << ")-(" << c.d.x << "," << c.d.y << ")";
  }
  // Probes and edges as the field's removal builds them, many of them near the edge, where rounding
  // decides.
  std::mt19937 generator(20261219u);
  // The generator's seed is fixed, so a failing case number can be repeated with the same build.
  // Another standard library may draw other values from the same seed.
  std::uniform_real_distribution<float> place(-2000.0f, 2000.0f);
  std::uniform_real_distribution<float> size(-200.0f, 200.0f);
  std::uniform_real_distribution<float> near(-1e-3f, 1e-3f);
  for (int i = 0; i < 200000; ++i) {
    const CCPoint middle(place(generator), place(generator));
    // Half of the probe: the segment tested runs from middle + probe to middle - probe.
    const CCPoint probe(size(generator), size(generator));
    const CCPoint c(place(generator), place(generator));
    CCPoint d(place(generator), place(generator));
    // Every second case puts d at twice the way from c to the probe's end, so that end falls near
    // the middle of the edge and s comes out close to 1. With c.x = 100 and the end at x = 300,
    // d.x is 500 give or take 0.001.
    if (i % 2 == 1) d = ccp(c.x + (middle.x - probe.x - c.x) * 2.0f + near(generator), c.y + (middle.y - probe.y - c.y) * 2.0f);
    ASSERT_EQ(ccpLineCrossesPastEnd(middle + probe, middle - probe, c, d), expected(middle + probe, middle - probe, c, d))
        << "case " << i;
  }
}

TEST(CCGeometry, UnionTreatsAZeroRectAsItsOriginPoint) {
  // The zero rectangle is not skipped as empty: its corner at (0, 0) stretches the union to span 0
  // to 15 on both axes.
  const CCRect grown = CCRectZero.unionWithRect(CCRect(10, 10, 5, 5));
  EXPECT_TRUE(grown.equals(CCRect(0, 0, 15, 15)));
  // x runs from -2 to 6 and y from -1 to 4, which gives the size 8 by 5.
  EXPECT_TRUE(CCRect(-2, 3, 1, 1).unionWithRect(CCRect(4, -1, 2, 2)).equals(CCRect(-2, -1, 8, 5)));
}

TEST(CCGeometry, PointHelpers) {
  // A zero vector has no direction, and dividing by its length would give NaN.
  EXPECT_TRUE(ccpNormalize(CCPointZero).equals(CCPointZero));
  EXPECT_TRUE(ccpNormalize(ccp(3, 4)).fuzzyEquals(ccp(0.6f, 0.8f), 1e-6f));
  // Seen from the pivot (1, 1) the point is (1, 0); a quarter turn makes that (0, 1), hence (1,
  // 2).
  EXPECT_TRUE(ccpRotateByAngle(ccp(2, 1), ccp(1, 1), static_cast<float>(M_PI / 2)).fuzzyEquals(ccp(1, 2), 1e-6f));
  EXPECT_TRUE(CCPoint::forAngle(0.0f).fuzzyEquals(ccp(1, 0), 1e-6f));
  EXPECT_FLOAT_EQ(ccpDistance(ccp(1, 1), ccp(4, 5)), 5.0f);
  // The far edges belong to the rectangle, and below, two rectangles that share only the corner
  // (10, 10) intersect.
  EXPECT_TRUE(CCRect(0, 0, 10, 10).containsPoint(ccp(10, 10)));
  EXPECT_FALSE(CCRect(0, 0, 10, 10).containsPoint(ccp(10.1f, 5)));
  EXPECT_TRUE(CCRect(0, 0, 10, 10).intersectsRect(CCRect(10, 10, 1, 1)));
  EXPECT_FALSE(CCRect(0, 0, 10, 10).intersectsRect(CCRect(11, 0, 1, 1)));
}

TEST(CCGeometry, AffineConcatAppliesTheFirstTransformFirst) {
  const CCAffineTransform scale = CCAffineTransformMake(2, 0, 0, 2, 0, 0);
  const CCAffineTransform move = CCAffineTransformMake(1, 0, 0, 1, 10, 0);
  // Scaling first gives (2, 2), then the move gives (12, 2). The other order would give (22, 2).
  const CCPoint p = CCPointApplyAffineTransform(ccp(1, 1), CCAffineTransformConcat(scale, move));
  EXPECT_TRUE(p.equals(ccp(12, 2)));
  const CCAffineTransform both = CCAffineTransformConcat(scale, move);
  const CCPoint back = CCPointApplyAffineTransform(p, CCAffineTransformInvert(both));
  EXPECT_TRUE(back.fuzzyEquals(ccp(1, 1), 1e-6f));

  float m[16];
  CGAffineToGL(&both, m);
  EXPECT_FLOAT_EQ(m[0], 2.0f);
  // The matrix is laid out by columns, as OpenGL expects, so the x translation sits at index 12.
  EXPECT_FLOAT_EQ(m[12], 10.0f);
  EXPECT_FLOAT_EQ(m[15], 1.0f);
}
