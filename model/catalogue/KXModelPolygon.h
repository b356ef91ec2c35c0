#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModel.h"

// A Box2D fixture definition and the shape it points to, which this record owns: the definition's
// shape is null when there is none. Box2D copies the shape when it creates the fixture.
class KXFixtureDefinition {
 public:
  KXFixtureDefinition() = default;
  KXFixtureDefinition(KXFixtureDefinition&&) = default;
  KXFixtureDefinition& operator=(KXFixtureDefinition&&) = default;
  KXFixtureDefinition(const KXFixtureDefinition&) = delete;
  KXFixtureDefinition& operator=(const KXFixtureDefinition&) = delete;

  // Box2D's defaults: friction 0.2, no restitution, density 0, no sensor, category 1, mask 0xFFFF.
  b2FixtureDef& definition() { return m_definition; }
  const b2FixtureDef& definition() const { return m_definition; }
  bool hasShape() const { return m_shape != nullptr; }
  const b2Shape* shape() const { return m_shape.get(); }
  void setShape(std::unique_ptr<b2Shape> shape);

 private:
  b2FixtureDef m_definition;
  std::unique_ptr<b2Shape> m_shape;
};

// A collision shape held by a Shape attribute: corner points in pixels of the editor's picture space
// around the object's centre, y up. Box2D works in metres, 20 points per metre, y flipped. Shapes read
// from documents are owned by their attribute and not registered.
class KXModelPolygon : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelPolygon";
  // Points per metre is 20: one point is 0.05 m.
  static constexpr float kMetresPerPoint = 0.05f;
  // Points scaled for Box2D at most.
  static constexpr int kMostScaledPoints = 64;

  KXModelPolygon(const std::string& className = kClassName, const std::string& name = "");

  virtual void addPoint(const cc::CCPoint& point);
  // An index equal to the count appends; from 0 below the count inserts before that point; any other
  // index is ignored.
  virtual void insertPoint(int index, const cc::CCPoint& point);
  virtual void removePoint(int index);
  virtual void setPoint(int index, const cc::CCPoint& point);
  // Every turn the same way as the first one (cross products truncated to integers); false below 3
  // points.
  virtual bool isConvex() const;
  // Appends the default shape for an object of size (120 x 80 when a side is not positive) around the
  // anchor offset.
  virtual void makeShape(const cc::CCSize& size, const cc::CCPoint& anchor);

  // (0, 0) outside 0 .. count - 1.
  cc::CCPoint pointAt(int index) const;
  int pointCount() const { return static_cast<int>(m_points.size()); }
  bool isEmpty() const { return m_points.empty(); }
  void clearPoints() { m_points.clear(); }
  const std::vector<cc::CCPoint>& points() const { return m_points; }
  // Direction through which a one-way platform lets objects pass; (0, 0) for none.
  const cc::CCPoint& oneWayCollisionVector() const { return m_oneWayCollisionVector; }
  void setOneWayCollisionVector(const cc::CCPoint& vector) { m_oneWayCollisionVector = vector; }

  // Writes at most n points, each (x * a, y * b), and answers how many.
  int scaledPoints(b2Vec2* output, int n, float a, float b) const;
  // True when two of the first min(count, 8) points lie closer than 0.05 m.
  static bool hasNearDuplicates(const b2Vec2* points, int count);
  // Whether the shape makes a fixture at this scale: a circle with a point; a polygon of more than 2
  // points without near duplicates.
  bool isValidAtScale(float sx, float sy) const;
  // The one place where shapes become Box2D fixtures, at the object's scale (sx, sy). A polygon of
  // more than 2 points without near duplicates gets the convex hull of its first 8 points; a hull that
  // Box2D would refuse (too few distinct points, no area) becomes the bounding box of those points,
  // with a log line. A circle gets a Box2D circle at its scaled centre, radius x 0.05 x |sx| metres.
  // Without points, or for a polygon the tests refuse, there is no shape. Each kind of fault is
  // logged once per shape: every object of an asset asks again.
  KXFixtureDefinition fixtureDef(float sx, float sy) const;

  // The model's entry, then "points" (each through this shape's own addPoint) and
  // "oneWayCollisionVector".
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // A registered shape of the same class with the same points.
  KXModel* clone() const override;

 protected:
  std::vector<cc::CCPoint>& mutablePoints() { return m_points; }
  // Registers a copy, then copies the attribute values, the points and the one-way vector.
  KXModel* registerCopy(KXModelPolygon* copy) const;

 private:
  enum ReportedFault : unsigned int { kReportedNotFinite = 0x1, kReportedTooManyPoints = 0x2, kReportedNoArea = 0x4 };
  // True the first time the fault is reported for this shape.
  bool firstReport(unsigned int fault) const;

  std::vector<cc::CCPoint> m_points;
  cc::CCPoint m_oneWayCollisionVector;
  mutable unsigned int m_reportedFaults = 0;  // ReportedFault bits already logged
};
