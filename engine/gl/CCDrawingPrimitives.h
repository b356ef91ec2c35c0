#pragma once

#include <functional>

#include "engine/base/CCGeometry.h"
#include "engine/base/ccTypes.h"
#include "engine/gl/kmGL.h"

namespace cc {

// Rectangles drawn under the current model-view with the "ShaderPosition_uColor" program.

// Colour of the outlines that follow.
void ccDrawColor4F(float r, float g, float b, float a);
// Outline of the rectangle with opposite corners origin and destination.
void ccDrawRect(CCPoint origin, CCPoint destination);
// Filled rectangle in color; the outline colour is unchanged.
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);

// Engine addition: every primitive, as drawn (also without GL), for tests.
struct ccDrawnPrimitive {
  bool solid;
  CCPoint origin;
  CCPoint destination;
  ccColor4F color;
  kmMat4 modelView;
};
// Replaces the recorder; an empty one stops recording.
void ccDrawSetRecorder(std::function<void(const ccDrawnPrimitive&)> recorder);

}  // namespace cc
