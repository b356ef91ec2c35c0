/*
 * Draws outlined and filled rectangles through one shared routine. The outline colour is module
 * state that lasts until it is set again, while a filled rectangle brings its own. Each call first
 * reports to the recorder, if there is one, and then draws only when a context and a linked
 * program are at hand.
 */
#include "engine/gl/CCDrawingPrimitives.h"

#include <utility>

#include "engine/gl/CCGL.h"
#include "engine/gl/CCGLProgram.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/ccGLStateCache.h"

namespace cc {

namespace {

ccColor4F s_outlineColor = {1.0f, 1.0f, 1.0f, 1.0f};

std::function<void(const ccDrawnPrimitive&)>& recorder() {
  static std::function<void(const ccDrawnPrimitive&)> sink;
  return sink;
}

void drawRect(CCPoint origin, CCPoint destination, ccColor4F color, bool solid) {
  if (recorder()) recorder()(ccDrawnPrimitive{solid, origin, destination, color, kmGLTopMatrix(KM_GL_MODELVIEW)});
  if (!ccGLContextAvailable()) return;
  CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
  if (program == nullptr || !program->isLinked()) return;
  // The corners go round the edge, not in rows, so the same four points serve both the fan and the
  // closed line loop.
  const GLfloat vertices[8] = {origin.x,      origin.y,      destination.x, origin.y,
                               destination.x, destination.y, origin.x,      destination.y};
  // Making the program current comes first: it sends the queued sprites, so they stay beneath the
  // rectangle, and the uniforms below go to the program in use.
  program->use();
  program->setUniformsForBuiltins();
  program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), color.r, color.g, color.b, color.a);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
  glDrawArrays(solid ? GL_TRIANGLE_FAN : GL_LINE_LOOP, 0, 4);
  CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace

void ccDrawColor4F(float r, float g, float b, float a) { s_outlineColor = ccColor4F{r, g, b, a}; }

void ccDrawRect(CCPoint origin, CCPoint destination) { drawRect(origin, destination, s_outlineColor, false); }

void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color) {
  drawRect(origin, destination, color, true);
}

void ccDrawSetRecorder(std::function<void(const ccDrawnPrimitive&)> sink) { recorder() = std::move(sink); }

}  // namespace cc
