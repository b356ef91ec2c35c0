/*
 * Turns ticks into progress: step adds up seconds, progressTo takes them, and fractionAt scales
 * them to 0 to 1 for update.
 */
#include "engine/actions/CCActionInterval.h"

#include <cmath>

#include "platform/DebugLog.h"

namespace cc {

bool CCActionInterval::initWithDuration(float duration) {
  if (!std::isfinite(duration) || duration < 0.0f) {
    debugLog("[CCActionInterval] duration %f read as 0", static_cast<double>(duration));
    duration = 0.0f;
  }
  m_fDuration = duration;
  m_dElapsed = 0.0;
  m_bFirstTick = true;
  return true;
}

bool CCActionInterval::isDone() const { return m_dElapsed + kCCActionTimeTolerance >= m_fDuration; }

void CCActionInterval::startWithTarget(CCNode* target) {
  CCFiniteTimeAction::startWithTarget(target);
  m_dElapsed = 0.0;
  m_bFirstTick = true;
}

void CCActionInterval::step(float dt) {
  if (m_bFirstTick) {
    m_bFirstTick = false;
    m_dElapsed = 0.0;
  } else if (std::isfinite(dt) && dt > 0.0f) {
    // A zero, negative or non-finite dt adds nothing, yet the current state is still shown again
    // below.
    m_dElapsed += dt;
  }
  progressTo(m_dElapsed);
}

void CCActionInterval::progressTo(double elapsed) { update(static_cast<float>(fractionAt(elapsed))); }

double CCActionInterval::fractionAt(double elapsed) const {
  // Tested before the division, so a duration of 0 gives 1 instead of dividing by 0. With duration
  // 0.5, 0.499995 already counts as the end.
  if (elapsed + kCCActionTimeTolerance >= m_fDuration) return 1.0;
  if (elapsed <= 0.0) return 0.0;
  return elapsed / m_fDuration;
}

}  // namespace cc
