#pragma once

#include "engine/actions/CCActionInterval.h"

namespace cc {

// Runs an action again and again, never done. Time past the end of one run goes to the next; a tick
// that skips whole runs starts the run it lands in once. An inner action of no duration runs once
// per tick.
class CCRepeatForever : public CCActionInterval {
 public:
  CCRepeatForever() = default;
  ~CCRepeatForever() override;

  // Null, with a log line, without an action.
  static CCRepeatForever* create(CCActionInterval* action);
  bool initWithAction(CCActionInterval* action);

  CCActionInterval* getInnerAction() const { return m_pInnerAction; }

  bool isDone() const override { return false; }
  void startWithTarget(CCNode* target) override;
  void stop() override;
  void update(float time) override { (void)time; }

 protected:
  void progressTo(double elapsed) override;

 private:
  CCActionInterval* m_pInnerAction = nullptr;  // retained
  double m_dPass = 0.0;                        // the run in progress, from 0
  bool m_bInnerRunning = false;
};

}  // namespace cc
