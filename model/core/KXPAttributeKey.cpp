/*
 * Holds one key code and its default, and stores the code as decimal text under "value". The
 * setters notify through valueChanged, while loading and copying assign the code directly.
 */
#include "model/core/KXPAttributeKey.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"

using namespace cc;

namespace {

const char* const kValueKey[] = {"value"};

}  // namespace

void KXPAttributeKey::setValue(int code) {
  m_value = code;
  valueChanged();
}

void KXPAttributeKey::setDefaultValue(int code) {
  m_value = code;
  // Runs before the new default is stored, so code called from here still reads the previous one.
  valueChanged();
  m_defaultValue = code;
}

void KXPAttributeKey::loadValue(const CCDictionary* value) {
  bool visible = true;
  bool hasValue = false;
  // Replaces the initial -1, so a missing or non-text "value" ends as 0.
  m_value = 0;
  for (const CCDictionary::Entry& entry : value->entries()) {
    const CCString* text = kx_document::textOf(entry.value);
    const std::string_view key = entry.key;
    if (kx_document::readVisible(key, text, visible) || key != "value") continue;
    hasValue = true;
    if (text != nullptr) m_value = text->intValue();
  }
  setVisible(visible);
  if (!hasValue) kx_document::reportMissingKeys(value, kValueKey, 1, {"KXPAttributeKey", *this}, "read as key code 0");
}

CCDictionary* KXPAttributeKey::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  // Written for -1 too, since a missing key would load as 0.
  value->setObject(CCString::createWithFormat("%d", m_value), "value");
  return value;
}

void KXPAttributeKey::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeKey* source = dynamic_cast<const KXPAttributeKey*>(other);
  // The default stays this attribute's own.
  if (source != nullptr && source != this) m_value = source->m_value;
}
