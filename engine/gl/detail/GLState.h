#pragma once
// Internal to engine/gl: the state cache's appliers without the batch flush, for the batcher itself.

#include "engine/gl/CCGL.h"

namespace cc {
namespace detail {

void applyProgram(GLuint program);
void applyBlendFunc(GLenum sfactor, GLenum dfactor);
void applyVertexAttribs(unsigned int flags);
void applyTexture2D(GLuint textureId);

}  // namespace detail
}  // namespace cc
