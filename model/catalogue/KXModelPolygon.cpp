/*
 * Keeps a collision outline as editor points and turns it into a Box2D fixture shape at a given
 * scale. fixtureDef scales the points into a fixed buffer, then chooses a circle, the convex hull,
 * or the bounding box when no usable hull exists. The hull is worked out beforehand because
 * b2PolygonShape::Set asserts on bad input instead of reporting it. isValidAtScale applies the
 * same first tests without building a shape. Loading appends points one by one through the virtual
 * addPoint, while registerCopy replaces the whole list.
 */
#include "model/catalogue/KXModelPolygon.h"

#include <algorithm>
#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelCircle.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

// At scale 1 this is the length of one editor point. Squared distances are compared, which spares
// a square root.
constexpr float kNearDuplicateSquared = 0.0025f;  // (0.05 m)^2
// Box2D merges corners closer than half its linear slop.
constexpr float kWeldSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
// Box2D refuses a polygon whose area is not above its epsilon; keep a margin over it.
constexpr float kLeastArea = 4.0f * b2_epsilon;

// Comparisons with NaN are false, so the distance and cross product tests below can't be relied on
// to catch it; points are checked before those tests.
bool finite(const b2Vec2& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// Area of the hull as Box2D's centroid computes it: a fan of triangles from the first corner.
float hullArea(const b2Vec2* hull, int count) {
  // The sum is positive for counter-clockwise corners. For (1,0), (1,1), (0,1), (0,0) the
  // triangles give 0, 0.5, 0.5 and 0, an area of 1.
  float area = 0.0f;
  const b2Vec2 s = hull[0];
  for (int i = 0; i < count; ++i) {
    const b2Vec2 p1 = hull[0] - s;
    const b2Vec2 p2 = hull[i] - s;
    const b2Vec2 p3 = i + 1 < count ? hull[i + 1] - s : hull[0] - s;
    area += 0.5f * b2Cross(p2 - p1, p3 - p1);
  }
  return area;
}

// The convex hull b2PolygonShape::Set builds from the points (welding close corners, then gift
// wrapping from the right-most one), or 0 when Set would refuse them: Debian's Box2D keeps its
// assertions, so a refused polygon ends the program.
int convexHull(const b2Vec2* points, int count, b2Vec2* hull) {
  b2Vec2 unique[b2_maxPolygonVertices];
  int n = 0;
  for (int i = 0; i < count && i < b2_maxPolygonVertices; ++i) {
    if (!finite(points[i])) return 0;
    bool distinct = true;
    // A point is compared only with those already kept, so the first of a close group stays and
    // the later ones are dropped.
    for (int j = 0; j < n && distinct; ++j) distinct = b2DistanceSquared(points[i], unique[j]) >= kWeldSquared;
    if (distinct) unique[n++] = points[i];
  }
  if (n < 3) return 0;
  // The right-most point, the lower one on a tie, is certain to be a corner of the hull, so the
  // wrapping can start and end there.
  int first = 0;
  for (int i = 1; i < n; ++i) {
    if (unique[i].x > unique[first].x || (unique[i].x == unique[first].x && unique[i].y < unique[first].y)) first = i;
  }
  int order[b2_maxPolygonVertices];
  int m = 0;
  int current = first;
  for (;;) {
    if (m == n) return 0;  // cannot happen for finite points; never loop on a bad one
    order[m] = current;
    int next = 0;
    for (int j = 1; j < n; ++j) {
      // The current corner can't be its own successor: r would be zero and each cross product with
      // it 0, so the candidate moves on.
      if (next == current) {
        next = j;
        continue;
      }
      const b2Vec2 r = unique[next] - unique[order[m]];
      const b2Vec2 v = unique[j] - unique[order[m]];
      const float c = b2Cross(r, v);
      // A negative product means that j lies clockwise of the candidate, so j replaces it and the
      // hull runs counter-clockwise. From (1,0) with candidate (0,0), the point (1,1) gives r =
      // (-1,0), v = (0,1) and c = -1, so (1,1) is taken.
      if (c < 0.0f) next = j;
      // Of collinear corners the farther one.
      if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) next = j;
    }
    ++m;
    current = next;
    if (next == first) break;
  }
  // Points on one line end here: from (2,0), (1,0), (0,0) the wrap goes to (0,0) and straight
  // back, leaving m = 2.
  if (m < 3) return 0;
  for (int i = 0; i < m; ++i) hull[i] = unique[order[i]];
  return hullArea(hull, m) > kLeastArea ? m : 0;
}

// The axis-aligned box around the points, at least Box2D's linear slop in each half extent so that
// it has an area; null when a point is not finite.
std::unique_ptr<b2Shape> boundingBox(const b2Vec2* points, int count) {
  // Reads the first point before the loop, so count must be at least 1.
  b2Vec2 low = points[0];
  b2Vec2 high = points[0];
  for (int i = 0; i < count; ++i) {
    if (!finite(points[i])) return nullptr;
    low = b2Min(low, points[i]);
    high = b2Max(high, points[i]);
  }
  auto box = std::make_unique<b2PolygonShape>();
  // Points from (0,1) to (4,1) give a half width of 2 around the centre (2,1); their half height
  // of 0 is raised to the slop.
  const float halfWidth = std::max(0.5f * (high.x - low.x), b2_linearSlop);
  const float halfHeight = std::max(0.5f * (high.y - low.y), b2_linearSlop);
  box->SetAsBox(halfWidth, halfHeight, 0.5f * (low + high), 0.0f);
  return box;
}

}  // namespace

// The definition holds a plain pointer to the shape that m_shape owns. The shape lives on the
// heap, so its address stays the same when the whole record is moved, and the pointer moves along
// with its owner.
void KXFixtureDefinition::setShape(std::unique_ptr<b2Shape> shape) {
  m_shape = std::move(shape);
  m_definition.shape = m_shape.get();
}

KXModelPolygon::KXModelPolygon(const std::string& className, const std::string& name) : KXModel(className, name) {}

void KXModelPolygon::addPoint(const CCPoint& point) { m_points.push_back(point); }

void KXModelPolygon::insertPoint(int index, const CCPoint& point) {
  if (index < 0 || index > pointCount()) return;
  m_points.insert(m_points.begin() + index, point);
}

void KXModelPolygon::removePoint(int index) {
  if (index >= 0 && index < pointCount()) m_points.erase(m_points.begin() + index);
}

void KXModelPolygon::setPoint(int index, const CCPoint& point) {
  if (index >= 0 && index < pointCount()) m_points[static_cast<size_t>(index)] = point;
}

CCPoint KXModelPolygon::pointAt(int index) const {
  return index >= 0 && index < pointCount() ? m_points[static_cast<size_t>(index)] : CCPointZero;
}

bool KXModelPolygon::isConvex() const {
  const int n = pointCount();
  if (n < 3) return false;
  int first = 0;
  for (int i = 0; i < n; ++i) {
    const CCPoint& p = m_points[static_cast<size_t>(i)];
    const CCPoint& q = m_points[static_cast<size_t>((i + 1) % n)];
    const CCPoint& r = m_points[static_cast<size_t>((i + 2) % n)];
    const CCPoint d = q - p;
    // The sign tells which way the outline turns at q, negative for counter-clockwise with y up.
    // For (0,0), (10,0), (10,10) it is 0 x 10 - 10 x 10 = -100. Once the first turn is not zero, a
    // later product of 0 fails as well, so a straight corner there makes the outline not convex.
    const int c = saturatingToInt(d.y * (r.x - p.x) - d.x * (r.y - p.y));
    if (i == 0) {
      first = c;
    } else if ((c >= 0 && first < 0) || (c <= 0 && first > 0)) {
      return false;
    }
  }
  return true;
}

void KXModelPolygon::makeShape(const CCSize& size, const CCPoint& anchor) {
  const bool sized = size.width > 0.0f && size.height > 0.0f;
  const float w = sized ? size.width : 120.0f;
  const float h = sized ? size.height : 80.0f;
  // The corners run counter-clockwise from the lower left and are added after any points already
  // there. A 120 x 80 object with anchor (10,0) starts at (-70,-40), followed by (50,-40).
  addPoint(CCPoint(-w / 2 - anchor.x, -h / 2 - anchor.y));
  addPoint(CCPoint(w / 2 - anchor.x, -h / 2 - anchor.y));
  addPoint(CCPoint(w / 2 - anchor.x, h / 2 - anchor.y));
  addPoint(CCPoint(-w / 2 - anchor.x, h / 2 - anchor.y));
}

int KXModelPolygon::scaledPoints(b2Vec2* output, int n, float a, float b) const {
  // Points beyond n are left out, and a negative n writes nothing and answers 0.
  const int count = std::min(n, pointCount());
  for (int i = 0; i < count; ++i) {
    const CCPoint& point = m_points[static_cast<size_t>(i)];
    output[i].Set(point.x * a, point.y * b);
  }
  return std::max(count, 0);
}

bool KXModelPolygon::hasNearDuplicates(const b2Vec2* points, int count) {
  const int n = std::min(count, b2_maxPolygonVertices);
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (b2DistanceSquared(points[i], points[j]) < kNearDuplicateSquared) return true;
    }
  }
  return false;
}

bool KXModelPolygon::isValidAtScale(float sx, float sy) const {
  b2Vec2 scaled[kMostScaledPoints];
  // The factors must match those in fixtureDef, or the two would judge different points. At scale
  // (2, 1) they are 0.1 and -0.05, so the point (10, 20) becomes (1, -1) metres.
  const int n = scaledPoints(scaled, kMostScaledPoints, static_cast<float>(sx * 0.05), static_cast<float>(sy * -0.05));
  if (n == 0) return false;
  if (dynamic_cast<const KXModelCircle*>(this) != nullptr) return true;
  return n > 2 && !hasNearDuplicates(scaled, n);
}

// The bits are mutable because shapes are built in const methods. registerCopy doesn't carry them
// over, so a copy logs its own faults.
bool KXModelPolygon::firstReport(unsigned int fault) const {
  if ((m_reportedFaults & fault) != 0) return false;
  m_reportedFaults |= fault;
  return true;
}

KXFixtureDefinition KXModelPolygon::fixtureDef(float sx, float sy) const {
  KXFixtureDefinition result;
  b2Vec2 scaled[kMostScaledPoints];
  // The factors in double, rounded to float; y is flipped.
  const int n = scaledPoints(scaled, kMostScaledPoints, static_cast<float>(sx * 0.05), static_cast<float>(sy * -0.05));
  if (n == 0) return result;
  // Circles are handled before the tests for corners, since a single point, the centre, is enough
  // for them.
  if (const KXModelCircle* circle = dynamic_cast<const KXModelCircle*>(this)) {
    // Only sx scales the radius, and its sign is dropped because a mirrored object has a negative
    // scale: a radius of 40 at sx = -0.5 gives 40 x 0.05 x 0.5 = 1 metre.
    const float radius = circle->radius() * 0.05f * std::fabs(sx);
    if (!finite(scaled[0]) || !std::isfinite(radius)) {
      if (firstReport(kReportedNotFinite)) {
        debugLog("[KXModelCircle] - %s: centre or radius at scale (%f, %f) is not finite; no fixture",
                 kx_document::describe(*this).c_str(), static_cast<double>(sx), static_cast<double>(sy));
      }
      return result;
    }
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = scaled[0];
    shape->m_radius = radius;
    result.setShape(std::move(shape));
    return result;
  }
  // Distances are judged after scaling, so the same outline can pass at one scale and fail at
  // another: points 2 apart are 0.1 m apart at scale 1, but 0.04 m at scale 0.4, below the limit
  // of 0.05 m.
  if (n <= 2 || hasNearDuplicates(scaled, n)) return result;
  const int used = std::min(n, b2_maxPolygonVertices);
  // firstReport marks the fault as logged, so it stands last and is asked only when there really
  // are too many points.
  if (n > b2_maxPolygonVertices && firstReport(kReportedTooManyPoints)) {
    debugLog("[KXModelPolygon] - %s has %d points; its fixture is made of the first %d",
             kx_document::describe(*this).c_str(), n, used);
  }
  b2Vec2 hull[b2_maxPolygonVertices];
  // The flipped y reverses the direction of the outline; wrapping makes it counter-clockwise
  // again, whatever the input order. Inward corners are lost.
  const int corners = convexHull(scaled, used, hull);
  if (corners >= 3) {
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(hull, corners);
    result.setShape(std::move(shape));
    return result;
  }
  // convexHull answers 0 for several reasons; a null box singles out the points that are not
  // finite.
  std::unique_ptr<b2Shape> box = boundingBox(scaled, used);
  if (box == nullptr) {
    if (firstReport(kReportedNotFinite)) {
      debugLog("[KXModelPolygon] - %s: points at scale (%f, %f) are not finite; no fixture",
               kx_document::describe(*this).c_str(), static_cast<double>(sx), static_cast<double>(sy));
    }
    return result;
  }
  if (firstReport(kReportedNoArea)) {
    debugLog("[KXModelPolygon] - %s: its points make no convex polygon with an area; its fixture is their bounding box",
             kx_document::describe(*this).c_str());
  }
  result.setShape(std::move(box));
  return result;
}

void KXModelPolygon::loadAttributes(const CCDictionary* entry) {
  KXModel::loadAttributes(entry);
  if (const CCArray* texts = kx_document::arrayOf(entry, "points")) {
    for (const CCObject* element : *texts) {
      CCPoint point;
      if (kx_document::finitePointOf(kx_document::textOf(element), point)) {
        addPoint(point);
      } else {
        debugLog("[%s] - %s: a point of \"points\" is not a pair of finite numbers; skipped", className().c_str(),
                 kx_document::describe(*this).c_str());
      }
    }
  }
  // Cleared first, so that a vector from before the load doesn't survive where readPoint writes
  // nothing.
  m_oneWayCollisionVector = CCPointZero;
  kx_document::readPoint(entry, "oneWayCollisionVector", m_oneWayCollisionVector, *this);
}

CCDictionary* KXModelPolygon::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  CCArray* texts = CCArray::createWithCapacity(static_cast<unsigned int>(m_points.size()));
  for (const CCPoint& point : m_points) {
    // Six decimals are kept: (1.5, -2) is written as "{1.500000,-2.000000}".
    texts->addObject(CCString::createWithFormat("{%f,%f}", static_cast<double>(point.x), static_cast<double>(point.y)));
  }
  entry->setObject(texts, "points");
  entry->setObject(CCString::createWithFormat("{%f,%f}", static_cast<double>(m_oneWayCollisionVector.x),
                                              static_cast<double>(m_oneWayCollisionVector.y)),
                   "oneWayCollisionVector");
  return entry;
}

KXModel* KXModelPolygon::registerCopy(KXModelPolygon* copy) const {
  KXModelController* controller = KXModelController::sharedInstance();
  // A copy that the controller doesn't take is handed to keepUntilClean instead, so it is still
  // held somewhere.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  // The qualified call runs the base copy alone, whatever a derived shape overrides. The points
  // are then assigned, replacing any that the copy's constructor added.
  copy->KXModel::copyFrom(this);
  copy->m_points = m_points;
  copy->m_oneWayCollisionVector = m_oneWayCollisionVector;
  return copy;
}

KXModel* KXModelPolygon::clone() const { return registerCopy(new KXModelPolygon(kClassName, "")); }
