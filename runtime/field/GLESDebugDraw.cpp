/*
 * Turns Box2D's debug callbacks into vertex arrays and draws them. drawWorld makes this object the
 * world's debug draw, pushes the node's transform onto the model-view and starts the pass, during
 * which the world calls the shape methods. These scale positions by m_ratio and end in submit,
 * which uses the matrices in force at that moment, so the transform has to stay pushed until the
 * pass is over.
 */
#include "runtime/field/GLESDebugDraw.h"

#include <box2d/b2_world.h>

#include <cassert>
#include <cmath>
#include <vector>

#include "engine/gl/CCGLProgram.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "engine/scene/CCNode.h"

using namespace cc;

namespace {

// 22.5 degrees: the points run from 0 to 337.5 and the first is not repeated, since the line loop
// closes the outline itself.
constexpr float kCircleStep = 2.0f * b2_pi / GLESDebugDraw::kCircleSegments;  // radians

// The colour as the uniform takes it: premultiplied, the engine's blend pair being (1, 1 - alpha).
b2Color full(const b2Color& color) { return b2Color(color.r * color.a, color.g * color.a, color.b * color.a, color.a); }
// Halving alpha before multiplying weakens colour and coverage together: (1, 0.5, 0) at alpha 1
// goes out as (0.5, 0.25, 0) at 0.5.
b2Color half(const b2Color& color) {
  const float alpha = 0.5f * color.a;
  return b2Color(color.r * alpha, color.g * alpha, color.b * alpha, alpha);
}

}  // namespace

GLESDebugDraw::GLESDebugDraw(float ratio) : m_ratio(ratio) {}

void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  if (vertices == nullptr || vertexCount <= 0) return;
  std::vector<GLfloat> points(static_cast<size_t>(vertexCount) * 2);
  for (int32 i = 0; i < vertexCount; ++i) {
    points[2 * i] = vertices[i].x * m_ratio;
    points[2 * i + 1] = vertices[i].y * m_ratio;
  }
  submit(GL_LINE_LOOP, points.data(), vertexCount, full(color));
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  if (vertices == nullptr || vertexCount <= 0) return;
  std::vector<GLfloat> points(static_cast<size_t>(vertexCount) * 2);
  for (int32 i = 0; i < vertexCount; ++i) {
    points[2 * i] = vertices[i].x * m_ratio;
    points[2 * i + 1] = vertices[i].y * m_ratio;
  }
  // The fan starts from the first vertex, which suits the convex polygons Box2D uses; the fill
  // goes first so the outline lies over it.
  submit(GL_TRIANGLE_FAN, points.data(), vertexCount, half(color));
  submit(GL_LINE_LOOP, points.data(), vertexCount, full(color));
}

void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
  GLfloat points[kCircleSegments * 2];
  circlePoints(center, radius, points);
  submit(GL_LINE_LOOP, points, kCircleSegments, full(color));
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
  GLfloat points[kCircleSegments * 2];
  circlePoints(center, radius, points);
  submit(GL_TRIANGLE_FAN, points, kCircleSegments, half(color));
  submit(GL_LINE_LOOP, points, kCircleSegments, full(color));
  // Passed in metres, as DrawSegment does the scaling; with a unit axis the line ends on the
  // circle.
  DrawSegment(center, center + radius * axis, color);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
  const GLfloat points[4] = {p1.x * m_ratio, p1.y * m_ratio, p2.x * m_ratio, p2.y * m_ratio};
  submit(GL_LINES, points, 2, full(color));
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf) {
  DrawSegment(xf.p, xf.p + kTransformAxisLength * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
  DrawSegment(xf.p, xf.p + kTransformAxisLength * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
  // A square rather than GL points: no point-size state to set and restore, and the size is in the
  // field's points like everything else drawn here.
  const GLfloat x = p.x * m_ratio;
  const GLfloat y = p.y * m_ratio;
  // The size is already in points and is not scaled by the ratio: 4 gives corners 2 points either
  // side of the centre.
  const GLfloat h = 0.5f * size;
  const GLfloat points[8] = {x - h, y - h, x + h, y - h, x + h, y + h, x - h, y + h};
  submit(GL_TRIANGLE_FAN, points, 4, full(color));
}

void GLESDebugDraw::drawWorld(b2World* world, CCNode* space) {
  if (world == nullptr) return;
  // Drawing belongs to the frame's visit, never to the step.
  assert(!world->IsLocked());
  if (world->IsLocked()) return;
  // The world keeps this pointer after the call, so this object must outlive its use as the
  // world's debug draw.
  world->SetDebugDraw(this);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  if (space != nullptr) kmGLMultAffine(space->nodeToWorldTransform());
  world->DebugDraw();
  kmGLPopMatrix();
}

void GLESDebugDraw::submit(GLenum mode, const GLfloat* vertices, int count, const b2Color& color) {
  if (!ccGLContextAvailable() || count <= 0) return;
  CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
  if (program == nullptr || !program->isLinked()) return;
  program->use();
  program->setUniformsForBuiltins();
  program->setUniformLocationWith4f(glGetUniformLocation(program->getProgram(), "u_color"), color.r, color.g, color.b,
                                    color.a);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
  // With no array buffer bound, GL reads the caller's memory during glDrawArrays, so the points
  // need to live only until submit returns.
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
  glDrawArrays(mode, 0, count);
  CC_INCREMENT_GL_DRAWS(1);
}

void GLESDebugDraw::circlePoints(const b2Vec2& center, float radius, GLfloat* out) const {
  for (int i = 0; i < kCircleSegments; ++i) {
    const float t = kCircleStep * static_cast<float>(i);
    // At ratio 32, centre (1, 2) and radius 0.5, point 0 is (48, 64) and point 4, a quarter turn
    // on, is (32, 80).
    out[2 * i] = (center.x + radius * std::cos(t)) * m_ratio;
    out[2 * i + 1] = (center.y + radius * std::sin(t)) * m_ratio;
  }
}
