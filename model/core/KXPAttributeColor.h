#pragma once

#include "engine/base/ccTypes.h"
#include "model/core/KXPAttribute.h"

// Four floats r, g, b, a; there is no separate default.
class KXPAttributeColor : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kColor;

  KXPAttributeColor(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  const cc::ccColor4F& value() const { return m_color; }
  void setValue(float r, float g, float b, float a);
  // Notifies nobody.
  void setDefaultValue(float r, float g, float b, float a) { m_color = cc::ccColor4F{r, g, b, a}; }

  // Each channel missing from a value dictionary reads as 0.
  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  cc::ccColor4F m_color = {0.0f, 0.0f, 0.0f, 1.0f};
};
