/*
 * Holds a text and moves it to and from a value dictionary under the key "value". Setting notifies
 * through valueChanged; loading walks the entries once, replaces both text and visibility, and
 * logs when the key is missing.
 */
#include "model/core/KXPAttributeString.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"

using namespace cc;

namespace {

const char* const kValueKey[] = {"value"};

}  // namespace

void KXPAttributeString::setValue(const std::string& value) {
  m_value = value;
  valueChanged();
}

void KXPAttributeString::loadValue(const CCDictionary* value) {
  // Stays true without a "visible" entry, so such a dictionary makes the attribute visible.
  bool visible = true;
  bool hasValue = false;
  m_value.clear();
  for (const CCDictionary::Entry& entry : value->entries()) {
    const CCString* text = kx_document::textOf(entry.value);
    const std::string_view key = entry.key;
    if (kx_document::readVisible(key, text, visible) || key != "value") continue;
    // Set before the null check: a "value" that is not a string reads as empty text but is not
    // reported missing.
    hasValue = true;
    if (text != nullptr) m_value = text->m_sString;
  }
  setVisible(visible);
  if (!hasValue)
    kx_document::reportMissingKeys(value, kValueKey, 1, {"KXPAttributeString", *this}, "read as empty text");
}

CCDictionary* KXPAttributeString::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  value->setObject(CCString::create(m_value), "value");
  return value;
}

void KXPAttributeString::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeString* source = dynamic_cast<const KXPAttributeString*>(other);
  if (source != nullptr && source != this) m_value = source->m_value;
}
