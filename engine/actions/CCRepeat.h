#pragma once

#include "engine/actions/CCActionInterval.h"

namespace cc {

class CCFiniteTimeAction;

// Runs an action a number of times in a row (0 runs it never). Time past the end of one run goes to
// the next; a tick that skips whole runs starts the run it lands in once. An inner action of no
// duration runs once, at the first tick, however many times are asked.
class CCRepeat : public CCActionInterval {
 public:
  CCRepeat() = default;
  ~CCRepeat() override;

  // Null, with a log line, without an action of a duration (an interval action).
  static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
  bool initWithAction(CCFiniteTimeAction* action, unsigned int times);

  CCFiniteTimeAction* getInnerAction() const { return m_pInnerAction; }

  void startWithTarget(CCNode* target) override;
  void stop() override;
  void update(float time) override;

 protected:
  void progressTo(double elapsed) override;

 private:
  CCActionInterval* m_pInnerAction = nullptr;  // retained
  unsigned int m_uTimes = 0;
  unsigned int m_uPass = 0;  // the run in progress, from 0
  bool m_bInnerRunning = false;
};

}  // namespace cc
