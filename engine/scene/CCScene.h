#pragma once

#include "engine/scene/CCNode.h"

namespace cc {

// The root of a running tree. Its content size is the win size, its position places its lower left
// corner and it scales and rotates about its centre.
class CCScene : public CCNode {
 public:
  CCScene();

  static CCScene* create();
  bool init() override;
};

}  // namespace cc
