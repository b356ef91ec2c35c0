#pragma once

#include "model/catalogue/KXModelObjectButton.h"

// A game-control button: its "Action" drives the character, the motors or a component's input.
class KXModelObjectButtonControl : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonControl";
  static constexpr const char* kInputControllerActionButton = "kInputControllerActionButton";

  KXModelObjectButtonControl();

  // Offers the control items to "Action"; they change only an empty selection.
  void fillActionItems();

  // The object's entry; an "Action" that is none of the control items is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // The button copy, then the control items again.
  void copyFrom(const KXModel* other) override;
};
