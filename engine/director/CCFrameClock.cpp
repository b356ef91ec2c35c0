/*
 * Default frame clock: reads steady_clock as seconds in a double and sleeps only for what remains
 * until the deadline, so a time already passed returns at once.
 */
#include "engine/director/CCFrameClock.h"

#include <chrono>
#include <thread>

namespace cc {

namespace {

class SteadyClock : public CCFrameClock {
 public:
  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void sleepUntil(double time) override {
    const double remaining = time - now();
    if (remaining > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
  }
};

}  // namespace

CCFrameClock* CCFrameClock::steadyClock() {
  static SteadyClock clock;
  return &clock;
}

}  // namespace cc
