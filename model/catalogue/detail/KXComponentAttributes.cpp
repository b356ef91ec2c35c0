#include "model/catalogue/detail/KXComponentAttributes.h"

#include "model/catalogue/KXModelPolygon.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeShape.h"

namespace kx_components {

KXPAttributeFloat* addFloat(KXModel* model, const char* name, float value, int flags) {
  KXPAttributeFloat* attribute = model->addAttributeOfKind<KXPAttributeFloat>(name, flags);
  attribute->setDefaultValue(value);
  return attribute;
}

KXPAttributePoint* addPoint(KXModel* model, const char* name, const cc::CCPoint& value, int flags) {
  KXPAttributePoint* attribute = model->addAttributeOfKind<KXPAttributePoint>(name, flags);
  attribute->setDefaultValue(value);
  return attribute;
}

KXPAttributeBoolean* addBoolean(KXModel* model, const char* name, bool value) {
  KXPAttributeBoolean* attribute = model->addAttributeOfKind<KXPAttributeBoolean>(name);
  attribute->setDefaultValue(value);
  return attribute;
}

KXPAttributeEnum* addEnum(KXModel* model, const char* name, const KXComponentEvent::Items& items) {
  KXPAttributeEnum* attribute = model->addAttributeOfKind<KXPAttributeEnum>(name);
  for (const auto& [label, key] : items) attribute->addItem(label, key);
  return attribute;
}

KXPAttributeShape* addOwnPolygon(KXModel* model, const char* name) {
  KXPAttributeShape* attribute = model->addAttributeOfKind<KXPAttributeShape>(name);
  KXModelPolygon* polygon = new KXModelPolygon();
  attribute->setShape(polygon);
  polygon->release();
  return attribute;
}

void setShown(KXPAttribute* attribute, bool shown) {
  if (shown) {
    attribute->show();
  } else {
    attribute->hide();
  }
}

void offerItems(KXPAttributeEnum* attribute, const KXComponentEvent::Items& items) {
  const std::string selected = attribute->value();
  for (const auto& [label, key] : items) attribute->addItem(label, key);
  attribute->setValue(selected);
}

}  // namespace kx_components
