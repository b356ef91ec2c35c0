/*
 * Checks reading the time from the wall clock or an injected source, and the difference of two
 * times.
 */
#include "engine/director/CCTime.h"

#include <gtest/gtest.h>

using namespace cc;

TEST(CCTime, ReadsTheWallClockOrAnInjectedSourceAndSubtractsInMilliseconds) {
  cc_timeval start{};
  ASSERT_EQ(CCTime::gettimeofdayCocos2d(&start, nullptr), 0);
  EXPECT_GT(start.tv_sec, 1600000000L);
  EXPECT_EQ(CCTime::gettimeofdayCocos2d(nullptr, nullptr), -1);

  CCTime::setTimeSource([](cc_timeval* now) {
    now->tv_sec = 10;
    now->tv_usec = 400000;
  });
  cc_timeval injected{};
  CCTime::gettimeofdayCocos2d(&injected);
  CCTime::setTimeSource(nullptr);
  const cc_timeval before{9, 900000};
  // 10.4 s minus 9.9 s is 0.5 s, or 500 ms, with a borrow from the seconds.
  EXPECT_DOUBLE_EQ(CCTime::timersubCocos2d(&before, &injected), 500.0);
}
