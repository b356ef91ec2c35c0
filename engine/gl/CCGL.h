#pragma once

// GL for the engine layer and for game code that issues its own GL calls: OpenGL 2.1 (compatibility
// context) through GLEW, client-side vertex arrays, GLSL 1.20.

#include <GL/glew.h>

namespace cc {

// Attribute indices bound before every program of the layer is linked.
enum {
  kCCVertexAttrib_Position = 0,
  kCCVertexAttrib_Color = 1,
  kCCVertexAttrib_TexCoords = 2,
};

// Draw calls issued during the current frame; the director resets it when it starts drawing a frame,
// so between frames it holds the count of the last one. Statistics only.
extern unsigned int g_uNumberOfDraws;

// Engine addition: true while the view's GL context exists and is current. Without one (headless
// runs, or a window that could not be made) every GL call of the layer is skipped: the helpers keep
// their bookkeeping and nothing draws.
bool ccGLContextAvailable();

// Engine addition: counts the contexts made so far, so that a GL object can tell whether it belongs
// to the context in use.
unsigned int ccGLContextGeneration();

// Called by the view when it has made its context current (true) and before it destroys it (false).
void ccGLSetContextAvailable(bool available);

}  // namespace cc

#define CC_INCREMENT_GL_DRAWS(__n__) (::cc::g_uNumberOfDraws += (__n__))
