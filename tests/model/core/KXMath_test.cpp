/*
 * Checks the numeric helpers: one-dimensional noise, projection of a point onto a line, clamping a
 * floating-point value to int, and writing a whole number as text. The noise depends on tables
 * filled from the shared random generator, so those cases seed it first, then reset the tables,
 * and only then ask for a value. The other helpers are checked against tables of inputs.
 */
#include "model/core/KXMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/KXRandom.h"

TEST(PerlinNoise1D, IsZeroAtWholeNumbersAndBoundedAndContinuousElsewhere) {
  kxSrand(2024);
  resetPerlinNoiseTables();
  for (const double whole : {0.0, 1.0, 17.0, -3.0, -5000.0, 123456.0}) EXPECT_EQ(perlinNoise1D(whole), 0.0) << whole;

  double previous = perlinNoise1D(-20.0);
  // Neighbouring samples lie 0.001 apart and may differ by less than 0.01, so a jump where two
  // whole-number cells meet would fail. The assertions stop at the first bad x instead of
  // reporting thousands.
  for (double x = -20.0; x <= 20.0; x += 0.001) {
    const double value = perlinNoise1D(x);
    ASSERT_LE(std::fabs(value), 1.0) << x;
    ASSERT_LT(std::fabs(value - previous), 0.01) << x;
    previous = value;
  }
  // Far outside the int range and for non-numbers it answers 0 instead of misbehaving.
  EXPECT_LE(std::fabs(perlinNoise1D(1e300)), 1.0);
  EXPECT_EQ(perlinNoise1D(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(PerlinNoise1D, BuildsItsTablesFromTheGeneratorOnTheFirstCall) {
  // 256 entries of 1 + 2 + 3 draws, then 255 swaps: 1,791 draws in all.
  kxSrand(5);
  for (int i = 0; i < 1791; ++i) kxRand();
  // The draw that follows the 256 * 6 + 255 = 1791 used for the tables. It marks where the
  // generator must stand once they are built.
  const int afterTables = kxRand();

  kxSrand(5);
  resetPerlinNoiseTables();
  const double first = perlinNoise1D(0.5);
  // Equal only if building the tables took exactly 1791 draws. One more or one fewer would shift
  // the sequence for whatever draws next.
  EXPECT_EQ(kxRand(), afterTables);

  // The same seed gives the same pattern, another seed another one.
  auto pattern = [](unsigned int seed) {
    kxSrand(seed);
    resetPerlinNoiseTables();
    std::vector<double> values;
    // Samples halfway between whole numbers, since the noise is 0 at the whole numbers for any
    // seed.
    for (double x = 0.5; x < 30.0; x += 1.0) values.push_back(perlinNoise1D(x));
    return values;
  };
  EXPECT_EQ(pattern(5), pattern(5));
  EXPECT_EQ(pattern(5).front(), first);
  EXPECT_NE(pattern(5), pattern(6));
}

TEST(ProjectPointOntoLine, FootOfThePerpendicular) {
  const struct {
    float x1, y1, x2, y2, px, py;
    float fx, fy;
  } rows[] = {
      {0, 0, 10, 0, 0, 5, 0, 0},       {2, 0, 2, 10, 0, 5, 2, 5},  // vertical
      {0, 0, 1, 1, 0, 2, 1, 1},                                    // y = x
      {0, 0, 4, 2, 2, 1, 2, 1},                                    // a point on the line is its own foot
      {500, 0, 500, 10, 0, 3, 500, 3},                             // vertical far from the origin
      {0, 0, 1e8f, 0, 50, 50, 50, 0},                              // the game field's direction line at 0 degrees
      {0, 0, 0, 1e8f, 50, 70, 0, 70},                              // ... at 90 degrees
  };
  for (const auto& row : rows) {
    const cc::CCPoint foot = projectPointOntoLine(row.x1, row.y1, row.x2, row.y2, row.px, row.py);
    EXPECT_NEAR(foot.x, row.fx, 1e-3) << row.x1 << "," << row.y1 << " " << row.x2 << "," << row.y2;
    EXPECT_NEAR(foot.y, row.fy, 1e-3) << row.x1 << "," << row.y1 << " " << row.x2 << "," << row.y2;
  }
  // The same far end point at 45 degrees. Floats of this size lie 8 apart, so the foot at (5, 5)
  // has to be found without losing the small coordinates to rounding.
  const float d = 1e8f * std::sqrt(0.5f);
  const cc::CCPoint diagonal = projectPointOntoLine(0, 0, d, d, 10, 0);
  EXPECT_NEAR(diagonal.x, 5.0f, 1e-3);
  EXPECT_NEAR(diagonal.y, 5.0f, 1e-3);
}

// Values in range lose their fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. Values
// beyond the range stop at the nearest int limit, and NaN gives 0.
TEST(SaturatingToInt, ClampsWhatAFloatCannotHold) {
  const struct {
    double value;
    int expected;
  } rows[] = {
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), INT_MAX},
      {-std::numeric_limits<double>::infinity(), INT_MIN},
      {1e10, INT_MAX},
      {-1e10, INT_MIN},
      {-0.5, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483647.0, INT_MAX},
  };
  for (const auto& row : rows) EXPECT_EQ(saturatingToInt(row.value), row.expected) << row.value;
}

// printf is the reference, including its sign on zero: -0.3 gives "-0". Exact halves go to the
// even neighbour, so 0.5 gives "0" while 1.5 and 2.5 both give "2".
TEST(WholeNumberText, WritesWhatPrintfWritesWithNoDecimals) {
  const double values[] = {0.0,     -0.0,     0.5,       1.5,      2.5,        -0.3,   -0.5,   -1.5,
                           0.49999, 123456.7, -98765.5,  1e15 + 1, 9007199254740991.0, 9007199254740992.0,
                           1e300,   -1e20,    std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::nan("")};
  for (const double value : values) {
    // 1e300 has 301 digits before the point, so the buffer must be well beyond the usual size for
    // a number.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.0f", value);
    EXPECT_EQ(wholeNumberText(value), expected) << "for " << value;
  }
}
