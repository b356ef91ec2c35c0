#pragma once

#include "engine/actions/CCAction.h"

namespace cc {

// An action with a duration in seconds.
class CCFiniteTimeAction : public CCAction {
 public:
  CCFiniteTimeAction() = default;

  float getDuration() const { return m_fDuration; }
  void setDuration(float duration) { m_fDuration = duration; }

 protected:
  float m_fDuration = 0.0f;  // seconds
};

}  // namespace cc
