/*
 * Checks the range, repeatability and first numbers of the kxRand generator after seeding with
 * kxSrand.
 */
#include "platform/KXRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

TEST(KXRandom, StaysInTheFifteenBitRangeAndCoversIt) {
  kxSrand(12345);
  int lowest = kKXRandMax;
  int highest = 0;
  std::set<int> seen;
  for (int i = 0; i < 200000; ++i) {
    const int draw = kxRand();
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, kKXRandMax);
    lowest = std::min(lowest, draw);
    highest = std::max(highest, draw);
    seen.insert(draw);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, kKXRandMax);
  // Fifteen bits give 32768 values; 200000 draws make about six for each on average, so few are
  // missed.
  EXPECT_GT(seen.size(), 32000u);
}

TEST(KXRandom, TheSameSeedRepeatsTheSequence) {
  kxSrand(77);
  const int a = kxRand();
  const int b = kxRand();
  // Seeding again restarts the sequence from its first number.
  kxSrand(77);
  EXPECT_EQ(kxRand(), a);
  EXPECT_EQ(kxRand(), b);
}

TEST(KXRandom, SeedOneGivesTheClassicSequence) {
  // The generator of the platform the game formulas were tuned on, seeded with 1.
  kxSrand(1);
  EXPECT_EQ(kxRand(), 41);
  EXPECT_EQ(kxRand(), 18467);
  EXPECT_EQ(kxRand(), 6334);
}
