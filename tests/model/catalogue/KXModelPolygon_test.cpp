/*
 * Exercises the polygon and circle collision shapes, from editing their points to the Box2D
 * fixtures made of them. Points arrive through addPoint, makeShape or a parsed attribute entry;
 * fixtureDef then scales them, converts 20 points to a metre and flips y, and gives a definition
 * without a shape when the result is unusable. A circle is a polygon with two points, its centre
 * and one on its rim, so the same editing calls act differently on it. The last test puts both
 * kinds into shape attributes and follows them through saving, reading back and copying.
 */
#include "model/catalogue/KXModelPolygon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/CCDictionary.h"
#include "model/catalogue/KXModelCircle.h"
#include "model/catalogue/KXModelObject.h"
#include "model/core/KXPAttributeShape.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class PolygonTest : public CatalogueTest {
 protected:
  // Autoreleased.
  static KXModelPolygon* polygon(std::initializer_list<CCPoint> points) {
    // Made with new because the autorelease pool drops its reference later, which an object on the
    // stack could not survive. Callers use the result without releasing it, and only until the
    // pool drains.
    KXModelPolygon* made = new KXModelPolygon();
    made->autorelease();
    for (const CCPoint& point : points) made->addPoint(point);
    return made;
  }
  static std::vector<CCPoint> pointsOf(const KXModelPolygon& shape) { return shape.points(); }
  // Gives null for a missing shape or one of another type, so the static_cast is reached only by
  // polygons. The result points at the fixture's shape, so callers keep the fixture in a local
  // while they read it.
  static const b2PolygonShape* polygonOf(const KXFixtureDefinition& fixture) {
    return fixture.hasShape() && fixture.shape()->GetType() == b2Shape::e_polygon
               ? static_cast<const b2PolygonShape*>(fixture.shape())
               : nullptr;
  }
};

// Order counts: the same corners listed from another starting point compare as different. The size
// check comes first to keep b[i] in range.
bool same(const std::vector<CCPoint>& a, const std::vector<CCPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].equals(b[i])) return false;
  }
  return true;
}

}  // namespace

TEST_F(PolygonTest, ConvexityFollowsTheSignOfTheFirstTurn) {
  struct Case {
    const char* name;
    std::vector<CCPoint> points;
    bool convex;
  };
  // A turn is the cross product of two neighbouring edges, cut to an integer. In "dented" the
  // first is 10 * 2 - 0 * -5 = 20 and the next -5 * 8 - 2 * 5 = -50, so the signs clash. In the
  // half-point square every turn is 0.5 * 0.5 = 0.25, which becomes 0, so nothing clashes.
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {"dented", {{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}}, false},
      {"two points", {{0, 0}, {10, 0}}, false},
      // A first turn of 0 never makes the answer false; a later 0 against a turn does.
      {"first turn straight", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {"later turn straight", {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}, false},
      {"tiny turns truncate to 0", {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}}, true},
  };
  for (const Case& test : cases) {
    KXModelPolygon shape;
    for (const CCPoint& point : test.points) shape.addPoint(point);
    EXPECT_EQ(shape.isConvex(), test.convex) << test.name;
  }
}

TEST_F(PolygonTest, PointOperationsCheckTheirIndexes) {
  KXModelPolygon& shape = *polygon({{1, 1}, {2, 2}});
  // An index equal to the count appends, so 2 is accepted here. The calls with 9 and -1 further
  // down change nothing.
  shape.insertPoint(2, CCPoint(3, 3));
  shape.insertPoint(0, CCPoint(0, 0));
  shape.insertPoint(9, CCPoint(9, 9));
  shape.insertPoint(-1, CCPoint(9, 9));
  shape.setPoint(4, CCPoint(9, 9));
  shape.setPoint(1, CCPoint(5, 5));
  shape.removePoint(-1);
  // The list is now (0, 0), (5, 5), (2, 2), (3, 3), so this takes out (2, 2).
  shape.removePoint(2);
  EXPECT_TRUE(same(pointsOf(shape), {{0, 0}, {5, 5}, {3, 3}}));
  EXPECT_TRUE(shape.pointAt(7).equals(CCPointZero));

  KXModelCircle circle;
  circle.addPoint(CCPoint(0, 0));
  circle.addPoint(CCPoint(30, 0));
  // Two points fill a circle, so this third one is dropped.
  circle.addPoint(CCPoint(90, 90));
  EXPECT_EQ(circle.pointCount(), 2);
  // Moving the centre carries the rim point along: (30, 0) becomes (35, 5) and the radius stays
  // 30.
  circle.setPoint(0, CCPoint(5, 5));
  EXPECT_TRUE(same(pointsOf(circle), {{5, 5}, {35, 5}}));
  EXPECT_FLOAT_EQ(circle.radius(), 30.0f);
  circle.insertPoint(3, CCPoint(1, 1));
  EXPECT_EQ(circle.pointCount(), 2);
  // Removing from a circle empties it whatever the index, even one out of range.
  circle.removePoint(7);
  EXPECT_TRUE(circle.isEmpty());
  EXPECT_EQ(circle.radius(), 0.0f);
  // On an empty circle both the index and the point are ignored, and the default circle of radius
  // 30 around (0, 0) is made.
  circle.insertPoint(3, CCPoint(1, 1));
  EXPECT_TRUE(same(pointsOf(circle), {{0, 0}, {30, 0}}));
}

TEST_F(PolygonTest, DefaultShapesFollowTheObjectsSize) {
  KXModelPolygon& box = *polygon({{7, 7}});
  // With a width of 0 the box falls back to 120 by 80. The corners are appended, so the earlier
  // (7, 7) stays in front.
  box.makeShape(CCSize(0, 50), CCPointZero);
  EXPECT_TRUE(same(pointsOf(box), {{7, 7}, {-60, -40}, {60, -40}, {60, 40}, {-60, 40}}));
  KXModelPolygon anchored;
  // The anchor is subtracted from a box centred on the origin: x runs from -10 - 1 = -11 to 10 - 1
  // = 9, y from -5 - 2 = -7 to 5 - 2 = 3.
  anchored.makeShape(CCSize(20, 10), CCPoint(1, 2));
  EXPECT_TRUE(same(pointsOf(anchored), {{-11, -7}, {9, -7}, {9, 3}, {-11, 3}}));

  KXModelCircle small;
  // A width of 0 beside a height of 50 gives radius 10, while two zero sides give the default 30
  // below, moved by the anchor.
  small.makeShape(CCSize(0, 50), CCPointZero);
  EXPECT_FLOAT_EQ(small.radius(), 10.0f);
  KXModelCircle unsized;
  unsized.makeShape(CCSize(0, 0), CCPoint(2, 3));
  EXPECT_TRUE(same(pointsOf(unsized), {{-2, -3}, {28, -3}}));
}

TEST_F(PolygonTest, FixturesAreScaledToMetresWithYFlipped) {
  KXModelCircle circle;
  circle.insertPoint(0, CCPointZero);
  KXFixtureDefinition round = circle.fixtureDef(2.0f, 2.0f);
  ASSERT_TRUE(round.hasShape());
  ASSERT_EQ(round.shape()->GetType(), b2Shape::e_circle);
  const b2CircleShape* disc = static_cast<const b2CircleShape*>(round.shape());
  // 30 points at scale 2 are 60 points, and at 20 points to the metre that is 3 m.
  EXPECT_FLOAT_EQ(disc->m_radius, 3.0f);
  EXPECT_FLOAT_EQ(disc->m_p.x, 0.0f);
  EXPECT_EQ(round.definition().shape, round.shape());
  // These equal the values of a freshly constructed b2FixtureDef.
  EXPECT_FLOAT_EQ(round.definition().friction, 0.2f);
  EXPECT_EQ(round.definition().density, 0.0f);
  EXPECT_EQ(round.definition().filter.maskBits, 0xFFFF);
  // Off the origin the centre flips with y; the radius follows the size of x's scale, mirrored or not.
  KXModelCircle offCentre;
  offCentre.addPoint(CCPoint(10, 20));
  offCentre.addPoint(CCPoint(40, 20));
  const struct {
    float sx, sy;
    b2Vec2 centre;
    float radius;
  } scales[] = {{2, 2, {1, -2}, 3}, {-2, 3, {-1, -3}, 3}, {1, -1, {0.5f, 1}, 1.5f}};
  // In the second row the centre (10, 20) under (-2, 3) gives x = 10 * -2 / 20 = -1 and y = -(20 *
  // 3 / 20) = -3, and the radius is 30 * 2 / 20 = 3.
  for (const auto& scale : scales) {
    KXFixtureDefinition placed = offCentre.fixtureDef(scale.sx, scale.sy);
    ASSERT_TRUE(placed.hasShape()) << scale.sx << "," << scale.sy;
    const b2CircleShape* placedDisc = static_cast<const b2CircleShape*>(placed.shape());
    EXPECT_FLOAT_EQ(placedDisc->m_p.x, scale.centre.x) << scale.sx << "," << scale.sy;
    EXPECT_FLOAT_EQ(placedDisc->m_p.y, scale.centre.y) << scale.sx << "," << scale.sy;
    EXPECT_FLOAT_EQ(placedDisc->m_radius, scale.radius) << scale.sx << "," << scale.sy;
  }

  KXModelPolygon box;
  box.makeShape(CCSize(40, 20), CCPoint(0, 10));
  KXFixtureDefinition fixture = box.fixtureDef(1.0f, 1.0f);
  const b2PolygonShape* shape = polygonOf(fixture);
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->m_count, 4);
  // Points y from -20 to 0 become metres y from 0 to 1.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < shape->m_count; ++i) {
    lowest = std::min(lowest, shape->m_vertices[i].y);
    highest = std::max(highest, shape->m_vertices[i].y);
    EXPECT_FLOAT_EQ(std::fabs(shape->m_vertices[i].x), 1.0f);
  }
  EXPECT_FLOAT_EQ(lowest, 0.0f);
  EXPECT_FLOAT_EQ(highest, 1.0f);

  // A moved definition still points at its own shape.
  KXFixtureDefinition moved = std::move(fixture);
  // The definition holds a raw pointer. If the move left it aimed at the source's shape, Box2D
  // would be handed one that the moved object does not hold.
  EXPECT_EQ(moved.definition().shape, moved.shape());
}

TEST_F(PolygonTest, ShapesBox2DWouldRefuseNeverReachIt) {
  // Capturing starts before the first fixture is asked for, so the count of 0 below shows that
  // refusing these shapes writes no log line.
  testing_support::LogCapture log;
  // Nothing to make: no points, two points, two corners 0.04 m apart among the first eight.
  EXPECT_FALSE(KXModelPolygon().fixtureDef(1, 1).hasShape());
  EXPECT_FALSE(polygon({{0, 0}, {100, 0}})->fixtureDef(1, 1).hasShape());
  EXPECT_FALSE(polygon({{0, 0}, {0.8f, 0}, {100, 0}, {100, 100}})->fixtureDef(1, 1).hasShape());
  EXPECT_FALSE(polygon({{0, 0}, {100, 0}})->isValidAtScale(1, 1));
  // A scale of 0 puts all three corners on one spot.
  EXPECT_FALSE(polygon({{0, 0}, {100, 0}, {100, 100}})->isValidAtScale(0, 0));
  EXPECT_TRUE(polygon({{0, 0}, {100, 0}, {100, 100}})->isValidAtScale(1, 1));
  KXModelCircle dot;
  dot.addPoint(CCPoint(3, 4));
  // A circle passes with a single point and even at scale 0, where the triangle above fails.
  EXPECT_TRUE(dot.isValidAtScale(0, 0));
  EXPECT_EQ(log.count("KXModelPolygon"), 0u);

  // Collinear corners have no area: their bounding box, at least Box2D's slop thick.
  KXModelPolygon* collinear = polygon({{0, 0}, {50, 0}, {100, 0}});
  KXFixtureDefinition line = collinear->fixtureDef(1, 1);
  const b2PolygonShape* box = polygonOf(line);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_count, 4);
  // The line is 100 / 20 = 5 m long. The box runs counter-clockwise, so vertex 1 is the far end
  // and vertex 2 lies one slop above it.
  EXPECT_NEAR(box->m_vertices[1].x, 5.0f, 1e-5f);
  EXPECT_NEAR(box->m_vertices[2].y, b2_linearSlop, 1e-6f);
  // Every object of an asset asks again (spawned copies, every level start): one line per shape.
  EXPECT_TRUE(collinear->fixtureDef(2, 2).hasShape());
  EXPECT_EQ(log.count("its fixture is their bounding box"), 1u);

  // Ten corners of a circle-like ring: the hull of the first eight, with a log line.
  KXModelPolygon ring;
  // The corners stand 36 degrees apart on one circle, so none of the first eight falls inside the
  // hull and all eight are kept.
  for (int i = 0; i < 10; ++i) {
    const double angle = i * 2.0 * M_PI / 10.0;
    ring.addPoint(CCPoint(static_cast<float>(100.0 * std::cos(angle)), static_cast<float>(100.0 * std::sin(angle))));
  }
  const KXFixtureDefinition ringFixture = ring.fixtureDef(1, 1);
  const b2PolygonShape* hull = polygonOf(ringFixture);
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull->m_count, 8);
  EXPECT_EQ(log.count("has 10 points; its fixture is made of the first 8"), 1u);

  // Points past the float range: no fixture rather than a broken one.
  KXFixtureDefinition huge = polygon({{0, 0}, {100, 0}, {100, 100}})->fixtureDef(1e38f, 1e38f);
  // 100 * 1e38 / 20 is 5e38, beyond the largest float of about 3.4e38.
  EXPECT_FALSE(huge.hasShape());
}

TEST_F(PolygonTest, AShapeAttributeHoldsTheRealShapesAndTheirEntriesRoundTrip) {
  std::vector<std::string> ten;
  // Ten points are more than a circle holds, so loading them has to stop at two.
  for (int i = 0; i < 10; ++i) ten.push_back(str("{" + std::to_string(i) + ",1}"));
  load({dict({{"className", str("KXModelObject")}, {"id", str("1")}})});
  KXModelObject* owner = model<KXModelObject>(1);
  KXPAttributeShape* polygonShape = owner->addAttributeOfKind<KXPAttributeShape>("Collision Shape");
  KXPAttributeShape* circleShape = owner->addAttributeOfKind<KXPAttributeShape>("Sensor Shape");
  // A shapeType of 1 makes a polygon and 2 a circle. The point with nan in it is left out and the
  // points around it close up.
  polygonShape->loadValue(parse(dict({{"shapeType", str("1")},
                                      {"points", array({str("{1,2}"), str("{nan,2}"), str("{3,4}")})},
                                      {"oneWayCollisionVector", str("{0,1}")}})));
  circleShape->loadValue(parse(dict({{"shapeType", str("2")}, {"points", array(ten)}})));
  const KXModelPolygon* loaded = dynamic_cast<const KXModelPolygon*>(polygonShape->shape());
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(same(pointsOf(*loaded), {{1, 2}, {3, 4}}));
  EXPECT_TRUE(loaded->oneWayCollisionVector().equals(CCPoint(0, 1)));
  const KXModelCircle* circle = dynamic_cast<const KXModelCircle*>(circleShape->shape());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->pointCount(), 2);
  // Shapes loaded into attributes do not appear in the listing by class.
  EXPECT_TRUE(controller().modelsOfClass("KXModelCircle").empty());

  // Saved inline, the shapes read back the same.
  CCDictionary* saved = polygonShape->saveValue();
  KXModelObject other("KXModelObject", "");
  KXPAttributeShape* reread = other.addAttributeOfKind<KXPAttributeShape>("Collision Shape");
  reread->loadValue(saved);
  const KXModelPolygon* copy = dynamic_cast<const KXModelPolygon*>(reread->shape());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(same(pointsOf(*copy), pointsOf(*loaded)));
  EXPECT_TRUE(copy->oneWayCollisionVector().equals(CCPoint(0, 1)));

  // A copy of the attribute holds a registered clone of the same class.
  reread->copyFrom(circleShape);
  // The attribute held a polygon until the copy, so copying replaces the shape object and its
  // class, not just its points.
  ASSERT_NE(dynamic_cast<const KXModelCircle*>(reread->shape()), nullptr);
  EXPECT_TRUE(controller().isRegistered(reread->shape()));
  EXPECT_EQ(dynamic_cast<const KXModelCircle*>(reread->shape())->pointCount(), 2);
}
