#pragma once

#include <functional>

namespace cc {

struct cc_timeval {
  long tv_sec;   // seconds
  long tv_usec;  // microseconds
};

// Wall-clock time for measuring durations in game code.
class CCTime {
 public:
  // Fills tp with the current time; tzp is ignored. Answers 0, or -1 when tp is null.
  static int gettimeofdayCocos2d(cc_timeval* tp, void* tzp = nullptr);
  // Milliseconds from start to end.
  static double timersubCocos2d(const cc_timeval* start, const cc_timeval* end);

  // Engine addition: replaces the time source (tests); an empty function restores the wall clock.
  static void setTimeSource(std::function<void(cc_timeval*)> source);
};

}  // namespace cc
