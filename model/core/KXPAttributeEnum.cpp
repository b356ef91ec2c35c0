/*
 * Tracks which key of an enumeration is selected; keys are not checked against the items offered.
 */
#include "model/core/KXPAttributeEnum.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"

using namespace cc;

namespace {

const char* const kSelectedKey[] = {"selectedStringValue"};

}  // namespace

void KXPAttributeEnum::addItem(std::string_view label, std::string_view key) {
  (void)label;
  // Offering "a" and then "b" selects "a" and notifies once. An empty selection counts as none, so
  // an empty first key leaves the choice to the next item.
  if (!m_selected.empty()) return;
  m_selected = key;
  valueChanged();
}

void KXPAttributeEnum::setValue(const std::string& key) {
  m_selected = key;
  valueChanged();
}

void KXPAttributeEnum::loadValue(const CCDictionary* value) {
  bool visible = true;
  bool hasSelection = false;
  // Cleared first, so a missing or non-text entry ends in the empty key and not in the earlier
  // selection.
  m_selected.clear();
  for (const CCDictionary::Entry& entry : value->entries()) {
    const CCString* text = kx_document::textOf(entry.value);
    const std::string_view key = entry.key;
    if (kx_document::readVisible(key, text, visible) || key != "selectedStringValue") continue;
    hasSelection = true;
    if (text != nullptr) m_selected = text->m_sString;
  }
  setVisible(visible);
  if (!hasSelection) {
    kx_document::reportMissingKeys(value, kSelectedKey, 1, {"KXPAttributeEnum", *this}, "selected the empty key");
  }
  // Called last, when both visibility and selection are final.
  valueChanged();
}

CCDictionary* KXPAttributeEnum::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  // Written even for the default selection, because a load without this entry would select the
  // empty key.
  value->setObject(CCString::create(m_selected), "selectedStringValue");
  return value;
}

void KXPAttributeEnum::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeEnum* source = dynamic_cast<const KXPAttributeEnum*>(other);
  if (source != nullptr && source != this) m_selected = source->m_selected;
}
