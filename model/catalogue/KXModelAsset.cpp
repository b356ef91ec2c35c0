/*
 * Gives an asset its collision shape and the helpers that subclasses share. The constructor fills
 * the shape attribute with an empty polygon; the static helpers then add corners from a size or
 * from a container's current frame, and the validity check reads them back. Subclasses clone by
 * passing a fresh object to registerCopy.
 */
#include "model/catalogue/KXModelAsset.h"

#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

KXModelAsset::KXModelAsset(const std::string& className, const std::string& name) : KXModelCompound(className, name) {
  m_collisionShape = addAttributeOfKind<KXPAttributeShape>("Collision Shape");
  // An empty polygon of the attribute's own, not registered.
  KXModel* shape = KXPAttributeShape::makeShape(KXPAttributeShape::kPolygon);
  m_collisionShape->setShape(shape);
  // Drops the constructor's own reference, so from here on the shape is reached only through the
  // attribute.
  CC_SAFE_RELEASE(shape);
}

KXModelPolygon* KXModelAsset::collisionShape() const {
  return dynamic_cast<KXModelPolygon*>(m_collisionShape->shape());
}

int KXModelAsset::shapeType() const { return m_collisionShape->shapeType(); }

bool KXModelAsset::hasValidCollisionShape(float sx, float sy) const {
  const KXModelPolygon* shape = collisionShape();
  if (shape == nullptr || shape->isEmpty()) return false;
  return shape->isValidAtScale(sx, sy);
}

void KXModelAsset::makeShapeOf(const CCSize& size, const CCPoint& anchor, KXModelPolygon* shape) {
  if (shape != nullptr) shape->makeShape(size, anchor);
}

void KXModelAsset::fitShapeToSprites(const KXModelSpriteContainer* container, KXModelPolygon* shape) {
  if (container == nullptr || shape == nullptr) return;
  shape->makeShape(container->currentFrameSize(), container->anchorPoint());
}

KXModel* KXModelAsset::registerCopy(KXModelAsset* copy) const {
  KXModelController* controller = KXModelController::sharedInstance();
  // Done before copying, so the copy is already in the registry or on the keep list while it is
  // filled.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->cloneComponentsFrom(this);
  copy->copyFrom(this);
  return copy;
}
