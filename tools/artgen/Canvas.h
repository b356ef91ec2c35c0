#pragma once

#include <functional>
#include <vector>

#include "tools/common/Image.h"

namespace tools {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0 to 1
};

// A colour from 0xRRGGBB and an alpha from 0 to 1.
Color rgb(unsigned hex, float alpha = 1.0f);
Color mix(const Color& from, const Color& to, float t);
Color withAlpha(const Color& color, float alpha);

struct Vec2 {
  float x = 0, y = 0;
};

// Maps shape space to canvas space: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Transform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Transform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees, clockwise on the screen (y points down).
  static Transform rotation(float degrees);
  // This after other: (this * other)(p) = this(other(p)).
  Transform operator*(const Transform& other) const;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Transform inverse() const;
};

// A shape is a signed distance in its own units, negative inside, with a box that holds it. Edges
// are antialiased from the distance, so every shape is smooth at any size.
struct Shape {
  std::function<float(float, float)> distance;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds in shape space
};

namespace shapes {

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundRect(float x, float y, float w, float h, float radius);
Shape capsule(float ax, float ay, float bx, float by, float radius);
// A closed polygon, vertices in order.
Shape polygon(std::vector<Vec2> points);
// A thick open line through the points, with round joints and ends.
Shape polyline(std::vector<Vec2> points, float radius);
Shape ring(float cx, float cy, float r, float width);
// Everything below the curve y = top(x) down to bottom, for x from x0 to x1 (y grows downwards).
Shape belowCurve(std::function<float(float)> top, float x0, float x1, float bottom);

Shape unite(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// Grows (positive) or shrinks a shape by amount.
Shape grow(Shape s, float amount);
// Only the border of a shape, width wide, centred on its edge.
Shape outline(Shape s, float width);
// The shape placed by a transform (rotation, uniform or mild non-uniform scale, translation).
Shape transformed(Shape s, const Transform& t);

}  // namespace shapes

using Paint = std::function<Color(float x, float y)>;

namespace paints {

Paint solid(Color color);
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint radial(float cx, float cy, float r0, Color c0, float r1, Color c1);

}  // namespace paints

// A premultiplied RGBA float canvas that shapes are painted onto.
class Canvas {
 public:
  enum class Blend { kOver, kAdd, kErase };

  Canvas(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }

  // Shape space to canvas space for the fills that follow.
  void setTransform(const Transform& transform);
  const Transform& transform() const { return m_transform; }
  // Multiplies the alpha of the fills that follow.
  void setOpacity(float opacity) { m_opacity = opacity; }

  void fill(const Shape& shape, const Paint& paint, Blend blend = Blend::kOver);
  void fill(const Shape& shape, Color color, Blend blend = Blend::kOver) { fill(shape, paints::solid(color), blend); }
  // Draws the shape again one canvas width to the left and to the right, so a picture meant to be
  // tiled side by side joins without a seam.
  void fillWrapped(const Shape& shape, const Paint& paint);
  // Paints every pixel: paint(x, y) at pixel centres, in canvas space.
  void fillAll(const Paint& paint);

  // Straight-alpha 8-bit copy.
  Image toImage() const;

 private:
  int m_width;
  int m_height;
  Transform m_transform;
  float m_opacity = 1.0f;
  std::vector<float> m_pixels;  // premultiplied RGBA
};

}  // namespace tools
