/*
 * Declares the bool attribute kind, which pairs a current value with the default that decides
 * whether saving writes it, and holds its keyframe curves by state.
 */
#pragma once

#include "model/core/KXAnimationCurve.h"
#include "model/core/KXPAttribute.h"

// A bool value with keyframes per state.
class KXPAttributeBoolean : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kBoolean;

  KXPAttributeBoolean(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}
  ~KXPAttributeBoolean() override;

  bool value() const { return m_value; }
  bool defaultValue() const { return m_defaultValue; }
  // With silent set, the value changes without a valueChanged call.
  void setValue(bool value, bool silent = false);
  // Value and default; notifies nobody.
  void setDefaultValue(bool value) { m_value = m_defaultValue = value; }

  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;
  std::vector<int> keyFrameNumbers(int state) const override;
  std::vector<KXAnimationCurve*> curves(int state) const override;

 private:
  bool m_value = false;
  // Not changed by setValue, loadValue or copyFrom; saveValue compares against it.
  bool m_defaultValue = false;
  KXAnimationCurveMap m_curves;
};
