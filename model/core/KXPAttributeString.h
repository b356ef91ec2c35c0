#pragma once

#include <string>

#include "model/core/KXPAttribute.h"

// A text value.
class KXPAttributeString : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kString;

  KXPAttributeString(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  const std::string& value() const { return m_value; }
  const std::string& defaultValue() const { return m_defaultValue; }
  void setValue(const std::string& value);
  // Value and default; notifies nobody.
  void setDefaultValue(const std::string& value) { m_value = m_defaultValue = value; }

  // A value dictionary without "value" empties the text.
  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  std::string m_value;
  std::string m_defaultValue;
};
