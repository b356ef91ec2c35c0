#pragma once

#include "model/catalogue/KXModelObjectButton.h"

// A two-state switch that drives a component's input: its action is always the component action.
class KXModelObjectButtonSwitch : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonSwitch";

  KXModelObjectButtonSwitch();

  KXModel* clone() const override;
};
