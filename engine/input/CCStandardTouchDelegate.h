#pragma once

#include "engine/input/CCTouchDelegate.h"

namespace cc {

// A delegate given the touches no targeted delegate swallowed, as a set
// (CCTouchDispatcher::addStandardDelegate).
class CCStandardTouchDelegate : public CCTouchDelegate {
 public:
  CCStandardTouchDelegate() = default;
};

}  // namespace cc
