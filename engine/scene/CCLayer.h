#pragma once

#include "engine/scene/CCNode.h"

namespace cc {

// A full-screen node: content size = the win size, its position places its lower left corner and
// it scales and rotates about its centre. Screens derive from it; touch, keypad and accelerometer
// delegation attach here.
class CCLayer : public CCNode {
 public:
  CCLayer();

  static CCLayer* create();
  bool init() override;
};

}  // namespace cc
