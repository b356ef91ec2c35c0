#pragma once

#include "engine/base/CCGeometry.h"
#include "model/core/KXAnimationCurve.h"
#include "model/core/KXPAttribute.h"

// A point value with a variable value (the spread of randomValue per axis), per-axis "empty" marks
// and keyframes per state for x and y.
class KXPAttributePoint : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kPoint;

  KXPAttributePoint(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}
  ~KXPAttributePoint() override;

  const cc::CCPoint& value() const { return m_value; }
  const cc::CCPoint& variableValue() const { return m_variableValue; }
  const cc::CCPoint& defaultValue() const { return m_defaultValue; }
  void setValue(const cc::CCPoint& value, bool silent = false);
  // Value and default; notifies nobody.
  void setDefaultValue(const cc::CCPoint& value);
  void setVariableValue(const cc::CCPoint& value) { m_variableValue = value; }
  bool useDefault() const { return m_useDefault; }
  void setUseDefault(bool useDefault) { m_useDefault = useDefault; }
  bool isXEmpty() const { return m_isXEmpty; }
  bool isYEmpty() const { return m_isYEmpty; }
  void setXEmpty(bool empty) { m_isXEmpty = empty; }
  void setYEmpty(bool empty) { m_isYEmpty = empty; }

  // Two draws of the game's generator: y first, then x.
  cc::CCPoint randomValue() const;
  void addKeyframe(const cc::CCPoint& value, float time, int state);
  // An axis without a curve for the state gives 0. Inline for the common attribute with no curve at
  // all: placed objects ask theirs in every frame.
  cc::CCPoint animatedValue(float time, int state) const {
    return m_curvesX.empty() && m_curvesY.empty() ? cc::CCPoint(0.0f, 0.0f) : curveValue(time, state);
  }

  void loadValue(const cc::CCDictionary* value) override;
  cc::CCDictionary* saveValue() const override;
  void copyFrom(const KXPAttribute* other) override;
  void debugPrint() const override;
  // The frames of the x curve (of the y curve when only y has one).
  std::vector<int> keyFrameNumbers(int state) const override;
  // x then y, only when the state has both.
  std::vector<KXAnimationCurve*> curves(int state) const override;
  void setCurves(std::vector<std::unique_ptr<KXAnimationCurve>>& curves, int state) override;

 private:
  cc::CCPoint curveValue(float time, int state) const;

  cc::CCPoint m_variableValue;
  cc::CCPoint m_value;
  cc::CCPoint m_defaultValue;
  bool m_isXEmpty = false;
  bool m_isYEmpty = false;
  bool m_useDefault = true;
  KXAnimationCurveMap m_curvesX;
  KXAnimationCurveMap m_curvesY;
};
