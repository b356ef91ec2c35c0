#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/ccTypes.h"

namespace cc {
class CCSprite;
}

// A sprite of one colour covering size points: a 1 x 1 RGBA texture (the colour's bytes as they are)
// stretched over the texture rect (0, 0, width, height). Autoreleased. A size without area logs a line
// and gives a sprite that draws nothing (sides below 0 or not finite read as 0).
cc::CCSprite* createColorSprite(cc::CCSize size, cc::ccColor4B colour);
