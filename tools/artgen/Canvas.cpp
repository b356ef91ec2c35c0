/*
 * Rasterises shapes given as signed distance functions, negative inside, onto a canvas of float
 * RGBA pixels. Each shape also carries a box that bounds the pixels to visit, and the combining
 * functions wrap both into a new shape. A fill places the shape through the current transform,
 * turns distance into edge coverage and blends in the paint's colour. Pixels hold colour already
 * multiplied by alpha until toImage divides it out and rounds to bytes.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance from p to the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float ex = bx - ax, ey = by - ay;
  const float wx = px - ax, wy = py - ay;
  const float lengthSquared = ex * ex + ey * ey;
  // Clamping keeps the nearest point between the two ends. A segment of no length would divide by
  // zero, so it is measured as the point a.
  const float t = lengthSquared > 0 ? clamp01((wx * ex + wy * ey) / lengthSquared) : 0.0f;
  return length(wx - ex * t, wy - ey * t);
}

}  // namespace

Color rgb(unsigned hex, float alpha) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// t is not clamped here; the gradient paints clamp it before they call.
Color mix(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Color withAlpha(const Color& color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// With y growing downwards, positive degrees turn clockwise: 90 takes (1, 0) to (0, 1), which is
// below the origin.
Transform Transform::rotation(float degrees) {
  const float radians = degrees * kPi / 180.0f;
  const float cosine = std::cos(radians), sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0, 0};
}

// The product applies o first and this transform second, so the order of the factors matters.
Transform Transform::operator*(const Transform& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

Transform Transform::inverse() const {
  // The determinant must not be zero; a scaling by 0 on either axis has no inverse.
  const float det = a * d - b * c;
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset is taken through the inverted matrix because the inverse has to undo the
  // translation before the rotation and scale.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

namespace shapes {

Shape circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return length(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  // Distance scaled from the unit circle: exact on the axes, close enough elsewhere for edges.
  const float k = std::min(rx, ry);
  return {[=](float x, float y) { return (length((x - cx) / rx, (y - cy) / ry) - 1.0f) * k; }, cx - rx, cy - ry,
          cx + rx, cy + ry};
}

Shape roundRect(float x, float y, float w, float h, float radius) {
  const float cx = x + w * 0.5f, cy = y + h * 0.5f;
  // Half extents of the inner box that remains once the rounding is taken off; the radius should
  // not exceed half the shorter side.
  const float hx = w * 0.5f - radius, hy = h * 0.5f - radius;
  return {[=](float px, float py) {
            const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
            // The first term measures outside the inner box, the second inside it. For a 10 x 10
            // square with radius 2 the centre gives 0 - 3 - 2 = -5, its depth below the edge.
            return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          x, y, x + w, y + h};
}

Shape capsule(float ax, float ay, float bx, float by, float radius) {
  return {[=](float x, float y) { return segmentDistance(x, y, ax, ay, bx, by) - radius; },
          std::min(ax, bx) - radius, std::min(ay, by) - radius, std::max(ax, bx) + radius,
          std::max(ay, by) + radius};
}

Shape polygon(std::vector<Vec2> points) {
  // The box starts from the first point, so the list must not be empty.
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const Vec2& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {[points](float x, float y) {
            float best = 1e30f;
            bool inside = false;
            const size_t n = points.size();
            // j trails i and starts at the last point, which brings in the closing edge.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
              const Vec2& a = points[i];
              const Vec2& b = points[j];
              best = std::min(best, segmentDistance(x, y, a.x, a.y, b.x, b.y));
              // Each edge crossed to the right of the point flips inside, so an odd count means
              // inside. The first test also rules out level edges, whose height would be a zero
              // divisor.
              if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside ? -best : best;
          },
          x0, y0, x1, y1};
}

Shape polyline(std::vector<Vec2> points, float radius) {
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const Vec2& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {[points, radius](float x, float y) {
            float best = 1e30f;
            // Unlike the polygon, the line stays open: no segment joins the last point to the
            // first.
            for (size_t i = 0; i + 1 < points.size(); ++i) {
              best = std::min(best, segmentDistance(x, y, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y));
            }
            // A single point has no segment and would leave best at its huge start value; this
            // makes it a dot.
            if (points.size() == 1) best = length(x - points[0].x, y - points[0].y);
            return best - radius;
          },
          x0 - radius, y0 - radius, x1 + radius, y1 + radius};
}

Shape ring(float cx, float cy, float r, float width) {
  // The width is centred on r: r 3 with width 1.6 covers radii from 2.2 to 3.8.
  const float outer = r + width * 0.5f;
  return {[=](float x, float y) { return std::fabs(length(x - cx, y - cy) - r) - width * 0.5f; }, cx - outer,
          cy - outer, cx + outer, cy + outer};
}

Shape belowCurve(std::function<float(float)> top, float x0, float x1, float bottom) {
  float highest = bottom;
  // Samples the curve in steps of 1 to find the top of the box; the smallest y is the highest
  // point.
  for (float x = x0; x <= x1; x += 1.0f) highest = std::min(highest, top(x));
  return {[top, x0, x1, bottom](float x, float y) {
            // On a slope the vertical gap overstates the distance to the curve. At slope 1 a gap
            // of 10 becomes about 7.07, which keeps the soft edge equally wide along the ridge.
            const float slope = (top(x + 0.5f) - top(x - 0.5f));
            const float toCurve = (top(x) - y) / std::sqrt(1.0f + slope * slope);
            const float toSides = std::max(x0 - x, x - x1);
            return std::max(std::max(toCurve, y - bottom), toSides);
          },
          x0, highest, x1, bottom};
}

Shape unite(Shape a, Shape b) {
  // The smaller distance wins, so a point inside either shape is inside the union.
  return {[a, b](float x, float y) { return std::min(a.distance(x, y), b.distance(x, y)); }, std::min(a.x0, b.x0),
          std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape intersect(Shape a, Shape b) {
  return {[a, b](float x, float y) { return std::max(a.distance(x, y), b.distance(x, y)); }, std::max(a.x0, b.x0),
          std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape subtract(Shape a, Shape b) {
  // Negating b's distance swaps its inside and outside. The box of a still fits, as cutting away
  // cannot enlarge it.
  return {[a, b](float x, float y) { return std::max(a.distance(x, y), -b.distance(x, y)); }, a.x0, a.y0, a.x1, a.y1};
}

Shape grow(Shape s, float amount) {
  return {[s, amount](float x, float y) { return s.distance(x, y) - amount; }, s.x0 - amount, s.y0 - amount,
          s.x1 + amount, s.y1 + amount};
}

Shape outline(Shape s, float width) {
  // Half the width falls on each side of the original edge, so the box grows by that half only.
  const float half = width * 0.5f;
  return {[s, half](float x, float y) { return std::fabs(s.distance(x, y)) - half; }, s.x0 - half, s.y0 - half,
          s.x1 + half, s.y1 + half};
}

Shape transformed(Shape s, const Transform& t) {
  const Transform inverse = t.inverse();
  // Distances are measured in shape space but coverage needs pixels. Doubling both axes gives a
  // determinant of 4 and a factor of 2; with unequal axes the factor is their geometric mean.
  const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  // A rotation can make any corner the outermost one, so the new box is taken from all four.
  const Vec2 corners[4] = {t.apply({s.x0, s.y0}), t.apply({s.x1, s.y0}), t.apply({s.x0, s.y1}), t.apply({s.x1, s.y1})};
  Shape out;
  out.x0 = out.x1 = corners[0].x;
  out.y0 = out.y1 = corners[0].y;
  for (const Vec2& p : corners) {
    out.x0 = std::min(out.x0, p.x);
    out.y0 = std::min(out.y0, p.y);
    out.x1 = std::max(out.x1, p.x);
    out.y1 = std::max(out.y1, p.y);
  }
  out.distance = [s, inverse, scale](float x, float y) {
    const Vec2 p = inverse.apply({x, y});
    return s.distance(p.x, p.y) * scale;
  };
  return out;
}

}  // namespace shapes

namespace paints {

Paint solid(Color color) {
  return [color](float, float) { return color; };
}

Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float lengthSquared = dx * dx + dy * dy;
  // Projects the point onto the line between the two ends, which must differ. Beyond them the end
  // colours continue unchanged.
  return [=](float x, float y) { return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / lengthSquared)); };
}

Paint radial(float cx, float cy, float r0, Color c0, float r1, Color c1) {
  // c0 holds up to r0 and c1 from r1 on; the two radii must differ. With radii 0.5 and 5, a
  // distance of 2.75 gives an even mix.
  return [=](float x, float y) { return mix(c0, c1, clamp01((length(x - cx, y - cy) - r0) / (r1 - r0))); };
}

}  // namespace paints

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f) {}

void Canvas::setTransform(const Transform& transform) { m_transform = transform; }

void Canvas::fill(const Shape& shape, const Paint& paint, Blend blend) {
  const Shape placed = shapes::transformed(shape, m_transform);
  const Transform inverse = m_transform.inverse();
  // The extra pixel leaves room for the soft edge, and clipping to the canvas keeps the pixel
  // index valid. A shape wholly off the canvas gives an empty range.
  const int x0 = std::max(0, static_cast<int>(std::floor(placed.x0)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(placed.y0)) - 1);
  const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(placed.x1)) + 1);
  const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(placed.y1)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // Coverage falls from 1 to 0 across one pixel: a centre 0.5 inside the edge is full, one on
      // the edge is half, one 0.5 outside gets nothing.
      const float coverage = clamp01(0.5f - placed.distance(px, py));
      if (coverage <= 0) continue;
      // The paint is asked in shape space, so gradients move, turn and scale together with their
      // shape.
      const Vec2 local = inverse.apply({px, py});
      const Color color = paint(local.x, local.y);
      const float alpha = clamp01(color.a) * coverage * m_opacity;
      float* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
      switch (blend) {
        case Blend::kOver: {
          // The stored colour already carries its alpha, so it is scaled by keep alone.
          const float keep = 1.0f - alpha;
          p[0] = color.r * alpha + p[0] * keep;
          p[1] = color.g * alpha + p[1] * keep;
          p[2] = color.b * alpha + p[2] * keep;
          p[3] = alpha + p[3] * keep;
          break;
        }
        // Alpha is added as well, so a light also shows where the canvas was empty.
        case Blend::kAdd:
          p[0] = std::min(1.0f, p[0] + color.r * alpha);
          p[1] = std::min(1.0f, p[1] + color.g * alpha);
          p[2] = std::min(1.0f, p[2] + color.b * alpha);
          p[3] = std::min(1.0f, p[3] + alpha);
          break;
        case Blend::kErase:
          // All four channels shrink together, which keeps colour and alpha in step; only the
          // paint's alpha matters here.
          for (int i = 0; i < 4; ++i) p[i] *= 1.0f - alpha;
          break;
      }
    }
  }
}

void Canvas::fillWrapped(const Shape& shape, const Paint& paint) {
  const Transform saved = m_transform;
  for (int shift : {-1, 0, 1}) {
    // The shift stands on the left so that it counts canvas pixels, whatever scale the saved
    // transform has. On a 960 wide canvas a circle at x 955 is also drawn at -5, so the part cut
    // off at the right edge appears at the left.
    m_transform = Transform::translation(static_cast<float>(shift * m_width), 0) * saved;
    // Paints see shape space, which the shift does not change.
    fill(shape, paint);
  }
  m_transform = saved;
}

// Covers the whole canvas and ignores the transform: the paint receives pixel centres in canvas
// coordinates. The opacity still applies.
void Canvas::fillAll(const Paint& paint) {
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const Color color = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float alpha = clamp01(color.a) * m_opacity;
      float* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
      const float keep = 1.0f - alpha;
      p[0] = color.r * alpha + p[0] * keep;
      p[1] = color.g * alpha + p[1] * keep;
      p[2] = color.b * alpha + p[2] * keep;
      p[3] = alpha + p[3] * keep;
    }
  }
}

Image Canvas::toImage() const {
  Image image(m_width, m_height);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const float* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
      std::uint8_t* out = image.pixel(x, y);
      const float alpha = clamp01(p[3]);
      const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
      out[3] = byte(alpha);
      // Leaving here also keeps the divisions below away from a zero alpha.
      if (out[3] == 0) continue;  // fully transparent texels stay (0, 0, 0, 0)
      // Divides the alpha back out, as the image keeps plain colour: a stored 0.25 at alpha 0.5
      // becomes 0.5, byte 128.
      out[0] = byte(p[0] / alpha);
      out[1] = byte(p[1] / alpha);
      out[2] = byte(p[2] / alpha);
    }
  }
  return image;
}

}  // namespace tools
