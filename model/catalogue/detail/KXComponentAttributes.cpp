/*
 * Gives component models a shape attribute with a polygon of its own, and extends option lists
 * without losing the selection.
 */
#include "model/catalogue/detail/KXComponentAttributes.h"

#include "model/catalogue/KXModelPolygon.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeShape.h"

namespace kx_components {

KXPAttributeShape* addOwnPolygon(KXModel* model, const char* name) {
  KXPAttributeShape* attribute = model->addAttributeOfKind<KXPAttributeShape>(name);
  KXModelPolygon* polygon = new KXModelPolygon();
  attribute->setShape(polygon);
  // Gives up the reference from new, leaving the polygon to the attribute.
  polygon->release();
  return attribute;
}

void offerItems(KXPAttributeEnum* attribute, const KXComponentEvent::Items& items) {
  // Copied before the loop, because adding items can fill an empty selection.
  const std::string selected = attribute->value();
  for (const auto& [label, key] : items) attribute->addItem(label, key);
  attribute->setValue(selected);
}

}  // namespace kx_components
