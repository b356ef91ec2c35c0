#pragma once

#include "engine/actions/CCActionInterval.h"

namespace cc {

// Takes the target's opacity from 255 to 0 over the duration, whatever it was before. Targets
// without colour and opacity (CCRGBAProtocol) are left as they are.
class CCFadeOut : public CCActionInterval {
 public:
  CCFadeOut() = default;

  static CCFadeOut* create(float duration);

  void update(float time) override;
};

}  // namespace cc
