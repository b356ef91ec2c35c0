#pragma once

#include <string>
#include <string_view>

#include "model/core/KXPAttribute.h"

// The selected key of an enumeration. The items themselves are not kept: the first one added is the
// default selection, and any key can be set.
class KXPAttributeEnum : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kEnum;

  KXPAttributeEnum(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  // Selects the key when nothing is selected yet; the label belongs to the editor. Views: the items
  // of a class are literals, offered again for every model made, and only the first key is kept.
  void addItem(std::string_view label, std::string_view key);
  const std::string& value() const { return m_selected; }
  void setValue(const std::string& key);

  // A value dictionary without "selectedStringValue" selects the empty key.
  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  std::string m_selected;
};
