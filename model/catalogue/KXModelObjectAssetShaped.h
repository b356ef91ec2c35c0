#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAsset.h"

// Base of the game-field objects that link no asset and carry a default collision shape of their own
// (logic, teleport, gatekeeper, screen-jump, mirror, light, trail and flag objects). The shape is made
// at construction and is neither stored in the document nor read from it; every copy makes its own.
class KXModelObjectAssetShaped : public KXModelObjectAsset {
 public:
  // A polygon (1) or circle (2) shape made for an object of shapeSize, around (0, 0). name becomes
  // the default of "Name".
  KXModelObjectAssetShaped(const std::string& className, const std::string& name, int shapeType,
                           const cc::CCSize& shapeSize);
  ~KXModelObjectAssetShaped() override;

  // The own shape: the one these objects' fixtures are made from.
  KXModelPolygon* collisionShape() const override { return m_shape; }
  int shapeType() const override { return m_shapeType; }
  // 60 x 60.
  cc::CCSize contentSize() const override;

 private:
  KXModelPolygon* m_shape;  // owned, not registered
  int m_shapeType;
};
