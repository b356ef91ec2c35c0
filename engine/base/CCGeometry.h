#pragma once

#include <cmath>

namespace cc {

// Points, sizes and rectangles in design points; world space is y-up from the lower left.

class CCPoint {
 public:
  float x;
  float y;

  constexpr CCPoint() : x(0.0f), y(0.0f) {}
  constexpr CCPoint(float px, float py) : x(px), y(py) {}

  CCPoint operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
  CCPoint operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
  CCPoint operator-() const { return CCPoint(-x, -y); }
  CCPoint operator*(float scale) const { return CCPoint(x * scale, y * scale); }
  CCPoint operator/(float divisor) const { return CCPoint(x / divisor, y / divisor); }

  void setPoint(float px, float py) {
    x = px;
    y = py;
  }
  bool equals(const CCPoint& target) const;
  bool fuzzyEquals(const CCPoint& target, float variance) const;

  float getLength() const { return std::sqrt(x * x + y * y); }
  float getDistance(const CCPoint& other) const { return (*this - other).getLength(); }
  float getAngle() const;  // radians, counter-clockwise from +x

  // (cos a, sin a) for an angle in radians.
  static CCPoint forAngle(float radians);
};

class CCSize {
 public:
  float width;
  float height;

  constexpr CCSize() : width(0.0f), height(0.0f) {}
  constexpr CCSize(float w, float h) : width(w), height(h) {}

  CCSize operator+(const CCSize& right) const { return CCSize(width + right.width, height + right.height); }
  CCSize operator-(const CCSize& right) const { return CCSize(width - right.width, height - right.height); }
  CCSize operator*(float scale) const { return CCSize(width * scale, height * scale); }
  CCSize operator/(float divisor) const { return CCSize(width / divisor, height / divisor); }

  void setSize(float w, float h) {
    width = w;
    height = h;
  }
  bool equals(const CCSize& target) const;
};

class CCRect {
 public:
  CCPoint origin;
  CCSize size;

  constexpr CCRect() = default;
  constexpr CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

  void setRect(float x, float y, float w, float h);

  // Inline, as is intersectsRect: the field asks them of every object in every step.
  float getMinX() const { return origin.x; }
  float getMidX() const { return origin.x + size.width / 2.0f; }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return origin.y + size.height / 2.0f; }
  float getMaxY() const { return origin.y + size.height; }

  bool equals(const CCRect& rect) const;
  bool containsPoint(const CCPoint& point) const;
  bool intersectsRect(const CCRect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
  }

  // The smallest rectangle holding both. A rectangle of zero size counts as its origin point, so a
  // union started from CCRectZero always contains (0, 0).
  CCRect unionWithRect(const CCRect& rect) const;
};

constexpr CCPoint CCPointZero(0.0f, 0.0f);
constexpr CCSize CCSizeZero(0.0f, 0.0f);
constexpr CCRect CCRectZero(0.0f, 0.0f, 0.0f, 0.0f);

inline CCPoint ccp(float x, float y) { return CCPoint(x, y); }
inline CCPoint CCPointMake(float x, float y) { return CCPoint(x, y); }
inline CCSize CCSizeMake(float w, float h) { return CCSize(w, h); }
inline CCRect CCRectMake(float x, float y, float w, float h) { return CCRect(x, y, w, h); }

inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpMult(const CCPoint& v, float s) { return v * s; }
inline CCPoint ccpNeg(const CCPoint& v) { return -v; }
inline float ccpDot(const CCPoint& a, const CCPoint& b) { return a.x * b.x + a.y * b.y; }
inline float ccpCross(const CCPoint& a, const CCPoint& b) { return a.x * b.y - a.y * b.x; }
inline float ccpLengthSQ(const CCPoint& v) { return ccpDot(v, v); }
inline float ccpLength(const CCPoint& v) { return v.getLength(); }
inline float ccpDistance(const CCPoint& a, const CCPoint& b) { return (a - b).getLength(); }
CCPoint ccpForAngle(float radians);
float ccpToAngle(const CCPoint& v);  // radians
// Unit vector along v; the zero vector gives (0, 0).
CCPoint ccpNormalize(const CCPoint& v);
// v rotated counter-clockwise by an angle in radians about pivot.
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float radians);

namespace detail {

// Where the lines A-B and C-D cross, before the division: the parameters along each line are s and
// t over denom. Degenerate when A = B or C = D.
struct LineCrossing {
  bool degenerate;
  float denom;
  float s;
  float t;
};

inline LineCrossing lineCrossing(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D) {
  if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return LineCrossing{true, 0.0f, 0.0f, 0.0f};
  const float BAx = B.x - A.x;
  const float BAy = B.y - A.y;
  const float DCx = D.x - C.x;
  const float DCy = D.y - C.y;
  const float ACx = A.x - C.x;
  const float ACy = A.y - C.y;
  return LineCrossing{false, DCy * BAx - DCx * BAy, DCx * ACy - DCy * ACx, BAx * ACy - BAy * ACx};
}

}  // namespace detail

// Intersection of the lines A-B and C-D, as the parameters s (along A-B) and t (along C-D).
// False when A = B or C = D. Parallel lines give true only when they are the same line, and then
// s and t are left undivided.
// Inline: the field tests every object against the edges of its view in every step.
inline bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* s, float* t) {
  const detail::LineCrossing crossing = detail::lineCrossing(A, B, C, D);
  if (crossing.degenerate) return false;
  *s = crossing.s;
  *t = crossing.t;
  if (crossing.denom == 0.0f) {
    // Parallel: the same line only when a numerator vanishes too. Callers read s and t as they stand.
    return *s == 0.0f || *t == 0.0f;
  }
  *s = *s / crossing.denom;
  *t = *t / crossing.denom;
  return true;
}

// Whether ccpLineIntersect(A, B, C, D, &s, &t) holds with s > 1: the line through C and D crosses the
// line through A and B past B. The same answer without the divisions: a quotient of two floats
// rounds above 1 exactly when its numerator is beyond its denominator (for a negative denominator,
// below it), whatever their size.
inline bool ccpLineCrossesPastEnd(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D) {
  const detail::LineCrossing crossing = detail::lineCrossing(A, B, C, D);
  if (crossing.degenerate) return false;
  // Parallel: s is left undivided there.
  if (crossing.denom == 0.0f) return (crossing.s == 0.0f || crossing.t == 0.0f) && crossing.s > 1.0f;
  return crossing.denom > 0.0f ? crossing.s > crossing.denom : crossing.s < crossing.denom;
}

// "{x,y}", "{w,h}" and "{{x,y},{w,h}}", as the text forms written by the document's tools; a malformed
// text gives zero.
CCPoint CCPointFromString(const char* text);
CCSize CCSizeFromString(const char* text);
CCRect CCRectFromString(const char* text);

}  // namespace cc
