/*
 * Reads the wall clock, or a replaceable source kept in one function-local static, into seconds
 * and microseconds, and subtracts two such readings.
 */
#include "engine/director/CCTime.h"

#include <sys/time.h>

#include <utility>

namespace cc {

namespace {

std::function<void(cc_timeval*)>& timeSource() {
  static std::function<void(cc_timeval*)> source;
  return source;
}

}  // namespace

int CCTime::gettimeofdayCocos2d(cc_timeval* tp, void* tzp) {
  (void)tzp;
  if (tp == nullptr) return -1;
  if (timeSource()) {
    timeSource()(tp);
    return 0;
  }
  timeval now;
  ::gettimeofday(&now, nullptr);
  tp->tv_sec = now.tv_sec;
  tp->tv_usec = now.tv_usec;
  return 0;
}

double CCTime::timersubCocos2d(const cc_timeval* start, const cc_timeval* end) {
  if (start == nullptr || end == nullptr) return 0.0;
  // The microsecond part may be negative and the sum still holds: from 1 s 900000 us to 3 s 100000
  // us gives 2000 - 800 = 1200 ms.
  return static_cast<double>(end->tv_sec - start->tv_sec) * 1000.0 +
         static_cast<double>(end->tv_usec - start->tv_usec) / 1000.0;
}

void CCTime::setTimeSource(std::function<void(cc_timeval*)> source) { timeSource() = std::move(source); }

}  // namespace cc
