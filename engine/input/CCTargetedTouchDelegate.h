#pragma once

#include "engine/input/CCTouchDelegate.h"

namespace cc {

// A delegate offered one touch at a time (CCTouchDispatcher::addTargetedDelegate).
class CCTargetedTouchDelegate : public CCTouchDelegate {
 public:
  CCTargetedTouchDelegate() = default;
};

}  // namespace cc
