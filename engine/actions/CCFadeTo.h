#pragma once

#include "engine/actions/CCActionInterval.h"

namespace cc {

// Changes the target's opacity from what it is when the action starts to a given value, in a
// straight line over the duration. Targets without colour and opacity (CCRGBAProtocol) are left as
// they are.
class CCFadeTo : public CCActionInterval {
 public:
  CCFadeTo() = default;

  static CCFadeTo* create(float duration, unsigned char opacity);
  bool initWithDuration(float duration, unsigned char opacity);

  void startWithTarget(CCNode* target) override;
  void update(float time) override;

 private:
  unsigned char m_toOpacity = 0;
  unsigned char m_fromOpacity = 255;
};

}  // namespace cc
