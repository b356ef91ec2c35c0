#pragma once
// GLESDebugDraw: Box2D's debug geometry drawn with the engine's plain-colour program.

#include <box2d/b2_draw.h>

#include "engine/gl/CCGL.h"
#include "runtime/field/KXPPhysics.h"

class b2World;
namespace cc {
class CCNode;
}

// Physics coordinates (metres) are multiplied by the ratio (points per metre) and sent as client-side
// arrays of two floats a vertex to "ShaderPosition_uColor". Outlines use the colour as Box2D gives it,
// fills the same at half strength; colours go out premultiplied by their alpha, as the engine blends,
// so an opaque Box2D colour is drawn as it is and its fill at half opacity.
//
// The program is looked up at every drawing call, never kept: the engine rebuilds its programs when
// the view makes a new GL context. Without a GL context nothing is drawn.
class GLESDebugDraw : public b2Draw {
 public:
  static constexpr int kCircleSegments = 16;
  static constexpr float kTransformAxisLength = 0.4f;  // metres

  // No flags yet: the game field sets them.
  explicit GLESDebugDraw(float ratio = kPointsPerMetre);
  GLESDebugDraw(const GLESDebugDraw&) = delete;
  GLESDebugDraw& operator=(const GLESDebugDraw&) = delete;

  // Closed outline.
  void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  // Half-strength fill, then the outline.
  void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  // A closed outline of 16 points.
  void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
  // Half-strength fill, the outline, then the radius along the axis.
  void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
  // The x axis in red and the y axis in green, 0.4 m long.
  void DrawTransform(const b2Transform& xf) override;
  // A filled square `size` points wide centred on the point.
  void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

  // Runs the world's debug pass through this renderer (it becomes the world's debug draw), with the
  // node's node-to-world transform applied to the current model-view: the physics scale is the
  // node's own space, so pass the node that carries the bodies' nodes (the game-field camera), and
  // call it where the model-view is the scene's (after the field's own visit). Nothing for a null
  // world, nor while the world is stepping.
  void drawWorld(b2World* world, cc::CCNode* space);

  float ratio() const { return m_ratio; }

 protected:
  // One draw call: count vertices, two floats each, in points. The drawing operations end here; a
  // test that has no GL context records what arrives.
  virtual void submit(GLenum mode, const GLfloat* vertices, int count, const b2Color& color);

 private:
  // The 16 points of a circle, in points, into out (32 floats).
  void circlePoints(const b2Vec2& center, float radius, GLfloat* out) const;

  float m_ratio;  // points per metre
};
