#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModelCompound.h"

class KXModelPolygon;
class KXModelSpriteContainer;
class KXPAttributeShape;

// A reusable definition of a game-field thing (a character, an obstacle, a power-up): its pictures,
// sounds, collision shape and component models. Placed objects link an asset (KXModelObjectAsset);
// runtime objects take their fixture from the asset's shape and one runtime component per component
// model of the asset. Abstract in the document: there is no factory for it.
class KXModelAsset : public KXModelCompound {
 public:
  KXModelAsset(const std::string& className, const std::string& name);

  // The sprite container that shows the asset, or null.
  virtual KXModelSpriteContainer* displaySprites() const { return nullptr; }

  // The polygon or circle held by "Collision Shape" (a fresh asset holds an empty polygon); null when
  // the attribute holds no shape model of the catalogue.
  KXModelPolygon* collisionShape() const;
  // 1 polygon, 2 circle, 0 none.
  int shapeType() const;
  KXPAttributeShape* collisionShapeAttribute() const { return m_collisionShape; }
  // False without a shape or without points; otherwise whether the shape makes a fixture at the
  // scale.
  bool hasValidCollisionShape(float sx, float sy) const;

  // Appends the default corners for an object of the size around the anchor offset to the shape
  // (nothing for a null shape): meant for a shape that is still empty.
  static void makeShapeOf(const cc::CCSize& size, const cc::CCPoint& anchor, KXModelPolygon* shape);
  // The same with the size of the container's current frame and the container's anchor point.
  static void fitShapeToSprites(const KXModelSpriteContainer* container, KXModelPolygon* shape);

 protected:
  // Registers a copy made by a clone (a refused id keeps it alive until the next clean), gives it a
  // copy of each component, then copies this asset's attributes into it.
  KXModel* registerCopy(KXModelAsset* copy) const;

 private:
  KXPAttributeShape* m_collisionShape;
};
