#pragma once

#include "engine/base/CCObject.h"

namespace cc {

// The event argument of touch callbacks; it carries nothing.
class CCEvent : public CCObject {
 public:
  CCEvent() = default;
};

}  // namespace cc
