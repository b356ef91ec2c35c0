/*
 * Divides its own elapsed time into runs of the inner action, which it starts, drives and stops
 * itself. progressTo works out the run, switches to it if needed, then passes on the time within
 * it.
 */
#include "engine/actions/CCRepeat.h"

#include <cmath>

#include "platform/DebugLog.h"

namespace cc {

CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times) {
  CCRepeat* repeat = new CCRepeat();
  if (!repeat->initWithAction(action, times)) {
    delete repeat;
    return nullptr;
  }
  repeat->autorelease();
  return repeat;
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times) {
  CCActionInterval* inner = dynamic_cast<CCActionInterval*>(action);
  if (inner == nullptr) {
    debugLog("[CCRepeat] %s", action == nullptr ? "no action given" : "the action has no duration to repeat");
    return false;
  }
  if (!CCActionInterval::initWithDuration(inner->getDuration() * static_cast<float>(times))) return false;
  // Retaining first keeps the action alive when it is the one already held.
  inner->retain();
  CC_SAFE_RELEASE(m_pInnerAction);
  m_pInnerAction = inner;
  m_uTimes = times;
  return true;
}

void CCRepeat::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_uPass = 0;
  m_bInnerRunning = m_uTimes > 0;
  if (m_bInnerRunning) m_pInnerAction->startWithTarget(target);
}

void CCRepeat::stop() {
  // The flag keeps the inner action from being stopped when it was not started, as with 0 times,
  // or stopped twice.
  if (m_bInnerRunning) {
    m_bInnerRunning = false;
    m_pInnerAction->stop();
  }
  CCActionInterval::stop();
}

void CCRepeat::update(float time) { progressTo(static_cast<double>(time) * m_fDuration); }

void CCRepeat::progressTo(double elapsed) {
  if (!m_bInnerRunning) return;
  const double innerDuration = m_pInnerAction->getDuration();
  // With duration 0, the inner action takes time 0 as its end state. Returning here also avoids
  // dividing by 0 below.
  if (innerDuration <= 0.0) {
    m_pInnerAction->progressTo(0.0);
    return;
  }
  const double total = innerDuration * m_uTimes;
  const bool finished = elapsed + kCCActionTimeTolerance >= total;
  // Cannot wrap below 0, since with 0 times the inner action is not started and the method has
  // returned.
  unsigned int pass = m_uTimes - 1;
  if (!finished) {
    const double reached = std::floor((elapsed + kCCActionTimeTolerance) / innerDuration);
    if (reached < pass) pass = reached <= 0.0 ? 0 : static_cast<unsigned int>(reached);
  }
  // With 3 runs of 0.5 s, a jump from run 0 to 1.2 s ends run 0, starts the inner action once and
  // sets the pass to 2, with 0.2 s left as local time.
  if (pass > m_uPass) {
    // The run in progress ends in its end state; the next one starts from the target as it is then.
    m_pInnerAction->progressTo(innerDuration);
    m_pInnerAction->stop();
    m_pInnerAction->startWithTarget(m_pTarget);
    m_uPass = pass;
  }
  double local = finished ? innerDuration : elapsed - innerDuration * m_uPass;
  // The tolerance can enter a run slightly early: 0.499995 s counts as run 1, where the local time
  // would be -0.000005.
  if (local < 0.0) local = 0.0;
  m_pInnerAction->progressTo(local);
}

}  // namespace cc
