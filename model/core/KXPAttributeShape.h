#pragma once

#include <functional>

#include "model/core/KXPAttribute.h"

// A polygon or circle model that the attribute owns and stores inline in its value dictionary, beside
// "shapeType". A shape read from a file is not registered; a copy (KXModel::clone) is, and then the
// registry and the attribute both hold it.
class KXPAttributeShape : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kShape;
  static constexpr int kNone = 0;
  static constexpr int kPolygon = 1;
  static constexpr int kCircle = 2;

  // Builds the shape model of a shape type (1 polygon, 2 circle), unregistered, with one reference
  // the caller owns; null for other types. The catalogue installs the factory of its polygon and
  // circle classes; until then shapes are plain models of class "KXModelPolygon" or "KXModelCircle".
  using ShapeFactory = std::function<KXModel*(int shapeType)>;
  static void setShapeFactory(ShapeFactory factory);
  static KXModel* makeShape(int shapeType);

  KXPAttributeShape(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}
  ~KXPAttributeShape() override;

  KXModel* shape() const { return m_shape; }
  int shapeType() const { return m_shapeType; }
  // Holds the shape (retained) and takes its type from its class name.
  void setShape(KXModel* shape);

  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  // Takes over one reference to shape.
  void adopt(KXModel* shape);

  KXModel* m_shape = nullptr;  // retained
  int m_shapeType = kNone;
};
