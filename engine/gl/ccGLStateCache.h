#pragma once

#include "engine/base/ccTypes.h"
#include "engine/gl/CCGL.h"

namespace cc {

// The layer's one record of the GL state it changes: program, blend pair, enabled vertex attributes and
// the texture on unit 0. Game code that issues its own GL goes through these helpers too, so the cache
// stays true; each of them first sends the sprites queued for batching (QuadBatch), so raw GL that
// follows lands in drawing order. Without a GL context they only update the record.

enum {
  kCCVertexAttribFlag_None = 0,
  kCCVertexAttribFlag_Position = 1 << 0,
  kCCVertexAttribFlag_Color = 1 << 1,
  kCCVertexAttribFlag_TexCoords = 1 << 2,
  kCCVertexAttribFlag_PosColorTex =
      kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords,
};

// Textures are premultiplied: this is the blend pair in force whenever the layer is not drawing.
#define CC_BLEND_SRC GL_ONE
#define CC_BLEND_DST GL_ONE_MINUS_SRC_ALPHA

// Forgets what the cache knows and sets the layer's defaults (blending on with the default pair);
// the view calls it when it has made its context.
void ccGLInvalidateStateCache();

void ccGLUseProgram(GLuint program);
void ccGLDeleteProgram(GLuint program);
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
// Enables exactly the attributes named by flags (kCCVertexAttribFlag_*) and disables the other two.
void ccGLEnableVertexAttribs(unsigned int flags);
// Texture unit 0.
void ccGLBindTexture2D(GLuint textureId);
void ccGLDeleteTexture(GLuint textureId);

// Engine additions: what the cache holds.
GLuint ccGLCurrentProgram();
ccBlendFunc ccGLCurrentBlendFunc();
unsigned int ccGLEnabledVertexAttribs();
GLuint ccGLBoundTexture2D();

}  // namespace cc
