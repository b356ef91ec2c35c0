#pragma once

#include "model/core/KXPAttribute.h"

// A key code in the game document's key codes; -1 is no key.
class KXPAttributeKey : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kKey;

  KXPAttributeKey(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  int value() const { return m_value; }
  int defaultValue() const { return m_defaultValue; }
  void setValue(int code);
  void setDefaultValue(int code);

  // A value dictionary without "value" reads as key code 0.
  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  int m_value = -1;
  int m_defaultValue = -1;
};
