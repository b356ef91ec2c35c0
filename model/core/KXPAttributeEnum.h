#pragma once

#include <string>

#include "model/core/KXPAttribute.h"

// The selected key of an enumeration. The items themselves are not kept: the first one added is the
// default selection, and any key can be set.
class KXPAttributeEnum : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kEnum;

  KXPAttributeEnum(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  // Selects the key when nothing is selected yet; the label belongs to the editor.
  void addItem(const std::string& label, const std::string& key);
  const std::string& value() const { return m_selected; }
  void setValue(const std::string& key);

  // A value dictionary without "selectedStringValue" selects the empty key.
  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  std::string m_selected;
};
