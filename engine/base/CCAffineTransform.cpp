/*
 * Arithmetic on 2D affine transforms held as six floats, for points, sizes and rectangles, and
 * conversion to and from GL matrices. The functions keep no state: each works from its arguments,
 * and a transform passed in is left as it was. Translate, rotate and scale put the new step before
 * t, so it acts on the point first and t then maps the result. Concat instead takes both steps in
 * the order given.
 */
#include "engine/base/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cc {

const CCAffineTransform CCAffineTransformIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
  return CCAffineTransform{a, b, c, d, tx, ty};
}

CCAffineTransform CCAffineTransformMakeIdentity() { return CCAffineTransformIdentity; }

CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t) {
  return CCPoint(t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty);
}

CCSize CCSizeApplyAffineTransform(const CCSize& size, const CCAffineTransform& t) {
  // A size has no position, so tx and ty are left out. Mirroring transforms give negative sizes: a
  // = -1 turns width 5 into -5.
  return CCSize(t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height);
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t) {
  const float top = rect.getMinY();
  const float left = rect.getMinX();
  const float right = rect.getMaxX();
  const float bottom = rect.getMaxY();

  const CCPoint topLeft = CCPointApplyAffineTransform(CCPoint(left, top), t);
  const CCPoint topRight = CCPointApplyAffineTransform(CCPoint(right, top), t);
  const CCPoint bottomLeft = CCPointApplyAffineTransform(CCPoint(left, bottom), t);
  const CCPoint bottomRight = CCPointApplyAffineTransform(CCPoint(right, bottom), t);

  // The result is the upright box around the four mapped corners. A quarter turn (a 0, b 1, c -1,
  // d 0) takes the 2 x 1 rectangle at the origin to x -1, y 0, width 1, height 2.
  const float minX = std::min({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
  const float maxX = std::max({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
  const float minY = std::min({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
  const float maxY = std::max({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
  return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty) {
  // The offset goes through t's linear part: with a scale of 2, translating by (3, 0) adds 6 to
  // tx.
  return CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float radians) {
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  return CCAffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx,
                               t.ty);
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy) {
  return CCAffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
  return CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                               t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                               t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2) {
  return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
  const float determinant = t.a * t.d - t.b * t.c;
  if (determinant == 0.0f) return t;
  const float inverse = 1.0f / determinant;
  // For a scale of 2 with tx 6, the determinant is 4, a becomes 0.5 and tx becomes -3, so 8 maps
  // back to 1.
  return CCAffineTransformMake(inverse * t.d, -inverse * t.b, -inverse * t.c, inverse * t.a,
                               inverse * (t.c * t.ty - t.d * t.tx), inverse * (t.b * t.tx - t.a * t.ty));
}

// Writes all sixteen floats, so m needs that much room but no clearing beforehand.
void CGAffineToGL(const CCAffineTransform* t, float* m) {
  // | a c 0 tx |
  // | b d 0 ty |
  // | 0 0 1 0  |
  // | 0 0 0 1  |
  m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
  m[10] = m[15] = 1.0f;
  m[0] = t->a;
  m[4] = t->c;
  m[12] = t->tx;
  m[1] = t->b;
  m[5] = t->d;
  m[13] = t->ty;
}

void GLToCGAffine(const float* m, CCAffineTransform* t) {
  t->a = m[0];
  t->c = m[4];
  t->tx = m[12];
  t->b = m[1];
  t->d = m[5];
  t->ty = m[13];
}

}  // namespace cc
