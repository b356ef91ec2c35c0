/*
 * Mirrors the GL state the layer changes in one shared record, so that calls which would change
 * nothing are skipped. The public setters flush the quad batch and then call an applier in detail;
 * the batch calls those appliers directly while it is flushing. Each applier compares with the
 * record, updates it and touches GL only when a context exists. The getters read the record
 * without flushing.
 */
#include "engine/gl/ccGLStateCache.h"

#include "engine/gl/QuadBatch.h"
#include "engine/gl/detail/GLState.h"

namespace cc {

namespace {

// The initial values match what ccGLInvalidateStateCache sets in GL, so record and context start
// out equal.
struct StateCache {
  GLuint program = 0;
  GLenum blendSrc = CC_BLEND_SRC;
  GLenum blendDst = CC_BLEND_DST;
  unsigned int attribs = kCCVertexAttribFlag_None;
  GLuint texture = 0;
};

StateCache& cache() {
  static StateCache state;
  return state;
}

void flushBatch() { QuadBatch::shared().flush(); }

}  // namespace

namespace detail {

void applyProgram(GLuint program) {
  StateCache& state = cache();
  if (state.program == program) return;
  state.program = program;
  if (ccGLContextAvailable()) glUseProgram(program);
}

void applyBlendFunc(GLenum sfactor, GLenum dfactor) {
  StateCache& state = cache();
  if (state.blendSrc == sfactor && state.blendDst == dfactor) return;
  state.blendSrc = sfactor;
  state.blendDst = dfactor;
  if (ccGLContextAvailable()) glBlendFunc(sfactor, dfactor);
}

void applyVertexAttribs(unsigned int flags) {
  StateCache& state = cache();
  flags &= kCCVertexAttribFlag_PosColorTex;
  if (state.attribs == flags) return;
  if (ccGLContextAvailable()) {
    for (GLuint index = 0; index < 3; ++index) {
      // Bit n stands for attribute index n. Going from flags 3 to flags 5 leaves index 0 alone,
      // disables 1 and enables 2.
      const unsigned int bit = 1u << index;
      const bool wanted = (flags & bit) != 0;
      if (wanted == ((state.attribs & bit) != 0)) continue;
      if (wanted) {
        glEnableVertexAttribArray(index);
      } else {
        glDisableVertexAttribArray(index);
      }
    }
  }
  // Written after the loop, which still compares against the old flags.
  state.attribs = flags;
}

void applyTexture2D(GLuint textureId) {
  StateCache& state = cache();
  if (state.texture == textureId) return;
  state.texture = textureId;
  if (ccGLContextAvailable()) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureId);
  }
}

}  // namespace detail

void ccGLInvalidateStateCache() {
  // Discarded, not flushed: drawing the queue would use the very state that is being forgotten.
  QuadBatch::shared().discard();
  cache() = StateCache();
  if (!ccGLContextAvailable()) return;
  // Set by direct GL calls, because the appliers would find the fresh record already equal and
  // skip them.
  glUseProgram(0);
  for (GLuint index = 0; index < 3; ++index) glDisableVertexAttribArray(index);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_BLEND);
  glBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
}

void ccGLUseProgram(GLuint program) {
  flushBatch();
  detail::applyProgram(program);
}

void ccGLDeleteProgram(GLuint program) {
  flushBatch();
  // GL may hand the name out again, and applyProgram would then take the new program for the one
  // already in use.
  if (cache().program == program) cache().program = 0;
  if (ccGLContextAvailable()) glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
  // The flush must come first, since it ends by restoring the default pair and would undo the one
  // set here.
  flushBatch();
  detail::applyBlendFunc(sfactor, dfactor);
}

void ccGLEnableVertexAttribs(unsigned int flags) {
  flushBatch();
  detail::applyVertexAttribs(flags);
}

void ccGLBindTexture2D(GLuint textureId) {
  flushBatch();
  detail::applyTexture2D(textureId);
}

void ccGLDeleteTexture(GLuint textureId) {
  flushBatch();
  // GL binds texture 0 in place of a bound texture that is deleted, so the record follows.
  if (cache().texture == textureId) cache().texture = 0;
  if (ccGLContextAvailable()) glDeleteTextures(1, &textureId);
}

GLuint ccGLCurrentProgram() { return cache().program; }

ccBlendFunc ccGLCurrentBlendFunc() { return ccBlendFunc{cache().blendSrc, cache().blendDst}; }

unsigned int ccGLEnabledVertexAttribs() { return cache().attribs; }

GLuint ccGLBoundTexture2D() { return cache().texture; }

}  // namespace cc
