#pragma once

namespace cc {

// Engine addition: the time source the loop paces frames and measures dt with; tests substitute
// their own.
class CCFrameClock {
 public:
  virtual ~CCFrameClock() = default;
  // Seconds on a monotonic clock.
  virtual double now() = 0;
  // Returns at or after the given time of now(); at once when it has passed.
  virtual void sleepUntil(double time) = 0;

  // std::chrono::steady_clock.
  static CCFrameClock* steadyClock();
};

}  // namespace cc
