#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

// The loading bar of the loading screen: the object transform only.
class KXModelObjectLoadingBar : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectLoadingBar";

  // Named "Loading Bar".
  explicit KXModelObjectLoadingBar(const std::string& className = kClassName);

  KXModel* clone() const override;
};
