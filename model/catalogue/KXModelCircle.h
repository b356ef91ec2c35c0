#pragma once

#include "model/catalogue/KXModelPolygon.h"

// A circle shape: point 0 is the centre, point 1 lies on the rim; it never holds more than two.
class KXModelCircle : public KXModelPolygon {
 public:
  static constexpr const char* kClassName = "KXModelCircle";

  explicit KXModelCircle(const std::string& name = "");

  // Appends only while the circle has fewer than two points.
  void addPoint(const cc::CCPoint& point) override;
  // Gives an empty circle the default one (centre (0, 0), rim (30, 0)); the arguments are ignored.
  void insertPoint(int index, const cc::CCPoint& point) override;
  // Removes every point, whatever the index.
  void removePoint(int index) override;
  // Moving the centre moves the rim with it, so the radius stays.
  void setPoint(int index, const cc::CCPoint& point) override;
  // Radius (width + height) / 5, or 30 when neither side is positive, around the anchor offset.
  void makeShape(const cc::CCSize& size, const cc::CCPoint& anchor) override;
  // Centre to rim (a missing rim counts as (0, 0)); 0 without points.
  float radius() const;
  KXModel* clone() const override;
};
