#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

class KXPAttributeEnum;
class KXPAttributeGroup;

// An on-screen touch joystick: its transform sets the touch area, "Sensitivity" scales the input and
// "Control Style" chooses between a move direction ("kControlStyleAbsolute") and an analog nudge
// ("kControlStyleRelative").
class KXModelObjectManipulator : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectManipulator";

  // The accelerometer passes its own class name; the model is named "Untitled".
  explicit KXModelObjectManipulator(const std::string& className = kClassName);

  float sensitivity() const;
  std::string controlStyle() const;

  // The object's entry; a "Control Style" that is neither choice is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;

 protected:
  KXPAttributeEnum* controlStyleAttribute() const { return m_controlStyle; }

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_sensitivity;
  KXPAttributeEnum* m_controlStyle;
};
