/*
 * Starting an action sets both target pointers, while stopping clears the current one alone.
 */
#include "engine/actions/CCAction.h"

namespace cc {

void CCAction::startWithTarget(CCNode* target) {
  m_pOriginalTarget = target;
  m_pTarget = target;
}

void CCAction::stop() { m_pTarget = nullptr; }

}  // namespace cc
