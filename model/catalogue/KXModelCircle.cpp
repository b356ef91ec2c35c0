/*
 * Keeps a circle as two points in the polygon's point list, centre first, and derives the radius
 * from them, so the overridden edits leave at most those two points.
 */
#include "model/catalogue/KXModelCircle.h"

#include <cmath>

using namespace cc;

KXModelCircle::KXModelCircle(const std::string& name) : KXModelPolygon(kClassName, name) {}

void KXModelCircle::addPoint(const CCPoint& point) {
  if (pointCount() < 2) mutablePoints().push_back(point);
}

void KXModelCircle::insertPoint(int index, const CCPoint& point) {
  (void)index;
  (void)point;
  if (!isEmpty()) return;
  mutablePoints().push_back(CCPointZero);
  mutablePoints().push_back(CCPoint(30.0f, 0.0f));
}

void KXModelCircle::removePoint(int index) {
  (void)index;
  clearPoints();
}

void KXModelCircle::setPoint(int index, const CCPoint& point) {
  if (index < 0 || index >= pointCount()) return;
  std::vector<CCPoint>& points = mutablePoints();
  // The rim moves first because the step needs the old centre: with centre (0, 0) and rim (30, 0),
  // a new centre of (5, 5) puts the rim at (35, 5).
  if (index == 0 && points.size() > 1) points[1] = points[1] + (point - points[0]);
  points[static_cast<size_t>(index)] = point;
}

void KXModelCircle::makeShape(const CCSize& size, const CCPoint& anchor) {
  const float r = size.width > 0.0f || size.height > 0.0f ? (size.width + size.height) / 5 : 30.0f;
  // addPoint drops anything past the second point, so a circle that already has both keeps its
  // shape.
  addPoint(CCPoint(-anchor.x, -anchor.y));
  addPoint(CCPoint(r - anchor.x, -anchor.y));
}

float KXModelCircle::radius() const {
  if (isEmpty()) return 0.0f;
  const CCPoint rim = pointAt(1);
  const CCPoint centre = pointAt(0);
  return std::hypot(rim.x - centre.x, rim.y - centre.y);
}

KXModel* KXModelCircle::clone() const { return registerCopy(new KXModelCircle("")); }
