/*
 * Geometry arithmetic kept out of line, plus the readers for the brace text forms. The readers
 * share a cursor that each helper moves past whatever it accepts. A result is built only once the
 * whole text has matched, so text that breaks off half way gives zero and not a partly filled
 * value.
 */
#include "engine/base/CCGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/detail/NumberText.h"

namespace cc {

bool CCPoint::equals(const CCPoint& target) const { return x == target.x && y == target.y; }

// Tested per axis, so the tolerance is a square: with variance 1, (0,0) and (1,1) match although
// they lie about 1.41 apart.
bool CCPoint::fuzzyEquals(const CCPoint& target, float variance) const {
  return std::fabs(x - target.x) <= variance && std::fabs(y - target.y) <= variance;
}

float CCPoint::getAngle() const { return std::atan2(y, x); }

CCPoint CCPoint::forAngle(float radians) { return CCPoint(std::cos(radians), std::sin(radians)); }

bool CCSize::equals(const CCSize& target) const { return width == target.width && height == target.height; }

void CCRect::setRect(float x, float y, float w, float h) {
  origin.setPoint(x, y);
  size.setSize(w, h);
}

bool CCRect::equals(const CCRect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }

// All four edges count as inside, so a point on an edge shared by two rectangles is in both.
bool CCRect::containsPoint(const CCPoint& point) const {
  return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

CCRect CCRect::unionWithRect(const CCRect& rect) const {
  const float minX = std::min(getMinX(), rect.getMinX());
  const float minY = std::min(getMinY(), rect.getMinY());
  const float maxX = std::max(getMaxX(), rect.getMaxX());
  const float maxY = std::max(getMaxY(), rect.getMaxY());
  return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCPoint ccpForAngle(float radians) { return CCPoint::forAngle(radians); }

float ccpToAngle(const CCPoint& v) { return v.getAngle(); }

CCPoint ccpNormalize(const CCPoint& v) {
  const float length = v.getLength();
  // Dividing by a zero length would give NaN components.
  if (length == 0.0f) return CCPointZero;
  return v / length;
}

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float radians) {
  const CCPoint offset = v - pivot;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // A quarter turn of (2,1) about (1,1): the offset is (1,0), c is about 0 and s about 1, giving
  // (1,2).
  return CCPoint(pivot.x + offset.x * c - offset.y * s, pivot.y + offset.x * s + offset.y * c);
}

namespace {

using detail::skipSpaces;

// Moves past c only on a match. At the terminator the comparison fails, so the cursor can't run
// off the text.
bool expect(const char*& cursor, char c) {
  skipSpaces(cursor);
  if (*cursor != c) return false;
  ++cursor;
  return true;
}

bool readPair(const char*& cursor, float& first, float& second) {
  return expect(cursor, '{') && detail::parseFloat(cursor, first) && expect(cursor, ',') &&
         detail::parseFloat(cursor, second) && expect(cursor, '}');
}

bool atEnd(const char* cursor) {
  skipSpaces(cursor);
  return *cursor == '\0';
}

}  // namespace

CCPoint CCPointFromString(const char* text) {
  if (text == nullptr) return CCPointZero;
  const char* cursor = text;
  float x = 0.0f;
  float y = 0.0f;
  // The end check rejects trailing text: "{1,2}x" gives zero.
  if (!readPair(cursor, x, y) || !atEnd(cursor)) return CCPointZero;
  return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* text) {
  // Null and malformed text come back as the zero point, and so as a zero size.
  const CCPoint pair = CCPointFromString(text);
  return CCSize(pair.x, pair.y);
}

CCRect CCRectFromString(const char* text) {
  if (text == nullptr) return CCRectZero;
  const char* cursor = text;
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  if (!expect(cursor, '{') || !readPair(cursor, x, y) || !expect(cursor, ',') || !readPair(cursor, w, h) ||
      !expect(cursor, '}') || !atEnd(cursor)) {
    return CCRectZero;
  }
  return CCRect(x, y, w, h);
}

}  // namespace cc
