#pragma once

#include "model/catalogue/KXModelObject.h"

// A swipe area on a menu or game screen: its scale x 100 points is the touch area, and its Name is
// what the trigger keys of move and jump components refer to.
class KXModelObjectSwipeControl : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectSwipeControl";

  KXModelObjectSwipeControl() : KXModelObject(kClassName, "Untitled") {}

  KXModel* clone() const override;
};
