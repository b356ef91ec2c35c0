/*
 * Creates attributes through the model and fills in their starting content. Each add function has
 * the model append an attribute of the wanted kind, then sets its default or items and returns it,
 * so that the constructor can adjust it further. Callers neither create nor attach attributes
 * themselves.
 */
#include "model/core/KXAttributeDeclarations.h"

#include "model/core/KXModel.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"

namespace kx_attributes {

// The value comes before the flags and has no default: addFloat(model, name, 2) means a value of 2
// with flags 0, not flags 2.
KXPAttributeFloat* addFloat(KXModel* model, const std::string& name, float value, int flags, KXPAttributeGroup* group) {
  KXPAttributeFloat* attribute = model->addAttributeOfKind<KXPAttributeFloat>(name, flags, group);
  attribute->setDefaultValue(value);
  return attribute;
}

KXPAttributeBoolean* addBoolean(KXModel* model, const std::string& name, bool value, int flags,
                                KXPAttributeGroup* group) {
  KXPAttributeBoolean* attribute = model->addAttributeOfKind<KXPAttributeBoolean>(name, flags, group);
  attribute->setDefaultValue(value);
  return attribute;
}

KXPAttributePoint* addPoint(KXModel* model, const std::string& name, const cc::CCPoint& value, int flags,
                            KXPAttributeGroup* group) {
  KXPAttributePoint* attribute = model->addAttributeOfKind<KXPAttributePoint>(name, flags, group);
  attribute->setDefaultValue(value);
  return attribute;
}

KXPAttributeString* addString(KXModel* model, const std::string& name, const std::string& value, int flags,
                              KXPAttributeGroup* group) {
  KXPAttributeString* attribute = model->addAttributeOfKind<KXPAttributeString>(name, flags, group);
  attribute->setDefaultValue(value);
  return attribute;
}

KXPAttributeEnum* addEnum(KXModel* model, const std::string& name, const EnumItems& items, int flags,
                          KXPAttributeGroup* group) {
  KXPAttributeEnum* attribute = model->addAttributeOfKind<KXPAttributeEnum>(name, flags, group);
  // The caption comes first here, whereas kx_buttons::Items puts the key first. Pairs copied from
  // one list to the other must be swapped, or captions end up as keys.
  for (const auto& [caption, key] : items) attribute->addItem(caption, key);
  return attribute;
}

// Folds the two opposite calls into one flag, so a caller can pass a condition directly.
void setShown(KXPAttribute* attribute, bool shown) {
  if (shown) {
    attribute->show();
  } else {
    attribute->hide();
  }
}

}  // namespace kx_attributes
