#include "engine/actions/CCRepeatForever.h"

#include <cmath>

#include "platform/DebugLog.h"

namespace cc {

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action) {
  CCRepeatForever* repeat = new CCRepeatForever();
  if (!repeat->initWithAction(action)) {
    delete repeat;
    return nullptr;
  }
  repeat->autorelease();
  return repeat;
}

bool CCRepeatForever::initWithAction(CCActionInterval* action) {
  if (action == nullptr) {
    debugLog("[CCRepeatForever] no action given");
    return false;
  }
  if (!CCActionInterval::initWithDuration(0.0f)) return false;
  action->retain();
  CC_SAFE_RELEASE(m_pInnerAction);
  m_pInnerAction = action;
  return true;
}

void CCRepeatForever::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  m_dPass = 0.0;
  m_bInnerRunning = true;
  m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::stop() {
  if (m_bInnerRunning) {
    m_bInnerRunning = false;
    m_pInnerAction->stop();
  }
  CCActionInterval::stop();
}

void CCRepeatForever::progressTo(double elapsed) {
  if (!m_bInnerRunning) return;
  const double innerDuration = m_pInnerAction->getDuration();
  if (innerDuration <= 0.0) {
    // Each tick is one whole run: the first starts with the action, later ones start afresh.
    if (elapsed > 0.0 || m_dPass > 0.0) {
      m_pInnerAction->stop();
      m_pInnerAction->startWithTarget(m_pTarget);
    }
    m_dPass += 1.0;
    m_pInnerAction->progressTo(0.0);
    return;
  }
  const double pass = std::floor((elapsed + kCCActionTimeTolerance) / innerDuration);
  if (pass > m_dPass) {
    // The run in progress ends in its end state; the next one starts from the target as it is then.
    m_pInnerAction->progressTo(innerDuration);
    m_pInnerAction->stop();
    m_pInnerAction->startWithTarget(m_pTarget);
    m_dPass = pass;
  }
  double local = elapsed - innerDuration * m_dPass;
  if (local < 0.0) local = 0.0;
  m_pInnerAction->progressTo(local);
}

}  // namespace cc
