#include "model/core/KXPAttributeEnum.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/detail/KXDocumentValues.h"

using namespace cc;

namespace {

const char* const kSelectedKey[] = {"selectedStringValue"};

}  // namespace

void KXPAttributeEnum::addItem(const std::string& label, const std::string& key) {
  (void)label;
  if (!m_selected.empty()) return;
  m_selected = key;
  valueChanged();
}

void KXPAttributeEnum::setValue(const std::string& key) {
  m_selected = key;
  valueChanged();
}

void KXPAttributeEnum::loadValue(const CCDictionary* value) {
  KXPAttribute::loadValue(value);
  kx_detail::reportMissingKeys(value, kSelectedKey, 1, "KXPAttributeEnum", *this, "selected the empty key");
  m_selected = value->valueForKey("selectedStringValue")->m_sString;
  valueChanged();
}

CCDictionary* KXPAttributeEnum::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  value->setObject(CCString::create(m_selected), "selectedStringValue");
  return value;
}

void KXPAttributeEnum::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeEnum* source = dynamic_cast<const KXPAttributeEnum*>(other);
  if (source != nullptr && source != this) m_selected = source->m_selected;
}
