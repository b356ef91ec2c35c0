#pragma once

#include "engine/actions/CCFiniteTimeAction.h"

namespace cc {

// An action that runs over its duration. Timing: the first tick after the action starts is its time
// 0 (the time before it started is not its own), and each later tick adds its dt; the action is done
// at the first tick whose accumulated time reaches the duration, where it shows its end state. Time
// is accumulated in double and compared with a tolerance of kCCActionTimeTolerance, so that n ticks
// of 1/60 s reach a duration of n/60 s on the n-th tick after the start, never one later.
class CCActionInterval : public CCFiniteTimeAction {
 public:
  CCActionInterval() = default;

  // A negative or non-finite duration is read as 0, with a log line.
  bool initWithDuration(float duration);

  // Seconds since the start, as accumulated by the ticks.
  float getElapsed() const { return static_cast<float>(m_dElapsed); }

  bool isDone() const override;
  void startWithTarget(CCNode* target) override;
  void step(float dt) override;

 protected:
  // Shows the state at elapsed seconds from the start (0 to the duration). By default update() with
  // the fraction of the duration; actions that count in seconds override it.
  virtual void progressTo(double elapsed);
  // elapsed as a fraction of the duration, 1 when it has reached the duration (or the duration is 0).
  double fractionAt(double elapsed) const;

  double m_dElapsed = 0.0;  // seconds
  bool m_bFirstTick = true;

 private:
  // The repeats drive their inner action through progressTo.
  friend class CCRepeat;
  friend class CCRepeatForever;
};

// Seconds within which a time counts as having reached a boundary (the end, a frame, a pass).
constexpr double kCCActionTimeTolerance = 1e-5;

}  // namespace cc
