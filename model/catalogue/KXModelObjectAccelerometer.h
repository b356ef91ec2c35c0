#pragma once

#include <string>

#include "model/catalogue/KXModelObjectManipulator.h"

// The device tilt as an input: "Control Type" moves ("kControlTypeMove") or leans
// ("kControlTypeRotate") the character, "Active Axes" says which axes count. It has no rotation or
// scale of its own.
class KXModelObjectAccelerometer : public KXModelObjectManipulator {
 public:
  static constexpr const char* kClassName = "KXModelObjectAccelerometer";
  static constexpr const char* kControlTypeRotate = "kControlTypeRotate";

  KXModelObjectAccelerometer();

  std::string controlType() const;
  std::string activeAxes() const;

  // "kControlTypeRotate" hides "Control Style" and "Active Axes"; any other type shows them.
  void updateVisibility();

  cc::CCSize contentSize() const override;
  // The object's entry, then the visibility rule.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // "Control Type" applies the visibility rule.
  void attributeChanged(KXPAttribute* attribute) override;

 private:
  KXPAttributeEnum* m_controlType;
  KXPAttributeEnum* m_activeAxes;
};
