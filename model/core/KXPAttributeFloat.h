#pragma once

#include <cfloat>

#include "model/core/KXAnimationCurve.h"
#include "model/core/KXPAttribute.h"

// A float value with a clamp range, a variable value (the spread of randomValue) and keyframes per
// state. The setters clamp; loading does not, and new bounds do not re-clamp the current value.
class KXPAttributeFloat : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kFloat;

  KXPAttributeFloat(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}
  ~KXPAttributeFloat() override;

  float value() const { return m_value; }
  // Truncated toward zero, saturating.
  int intValue() const;
  void setValue(float value, bool silent = false);
  void setIntValue(int value);
  // Value and default, clamped; notifies nobody.
  void setDefaultValue(float value);
  void setDefaultVariableValue(float value);
  float defaultValue() const { return m_defaultValue; }
  float variableValue() const { return m_variableValue; }
  float defaultVariableValue() const { return m_defaultVariableValue; }
  void setMin(float min) { m_min = min; }
  void setMax(float max) { m_max = max; }
  float min() const { return m_min; }
  float max() const { return m_max; }
  bool isEmpty() const { return m_isEmpty; }
  void setEmpty(bool empty) { m_isEmpty = empty; }
  bool useDefault() const { return m_useDefault; }
  void setUseDefault(bool useDefault) { m_useDefault = useDefault; }
  bool useDefaultVariable() const { return m_useDefaultVariable; }
  void setUseDefaultVariable(bool useDefaultVariable) { m_useDefaultVariable = useDefaultVariable; }

  // value + variableValue x a factor in [-1, 1] from one draw of the game's generator.
  float randomValue() const;
  void addKeyframe(float value, float time, int state);
  // 0 when the state has no curve. Inline for the common attribute with no curve at all: placed
  // objects ask theirs in every frame.
  float animatedValue(float time, int state) const { return m_curves.empty() ? 0.0f : curveValue(time, state); }

  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;
  void debugPrint() const override;
  std::vector<int> keyFrameNumbers(int state) const override;
  std::vector<KXAnimationCurve*> curves(int state) const override;
  void setCurves(std::vector<std::unique_ptr<KXAnimationCurve>>& curves, int state) override;

 private:
  float clamp(float value) const { return value < m_min ? m_min : (value > m_max ? m_max : value); }
  float curveValue(float time, int state) const;

  float m_min = -FLT_MAX;
  float m_max = FLT_MAX;
  bool m_isEmpty = false;
  bool m_useDefault = true;
  bool m_useDefaultVariable = true;
  float m_defaultValue = 0.0f;
  float m_defaultVariableValue = 0.0f;
  float m_variableValue = 0.0f;
  float m_value = 0.0f;
  KXAnimationCurveMap m_curves;
};
