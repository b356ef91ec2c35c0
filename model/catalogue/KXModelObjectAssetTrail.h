#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAssetWaveStrip.h"

// A trail drawn behind the object it follows: 15 points wide at its head, 5 at its tail, 300 long.
class KXModelObjectAssetTrail : public KXModelObjectAssetWaveStrip {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetTrail";

  // Named "Trail".
  explicit KXModelObjectAssetTrail(const std::string& className = kClassName);

  // A registered trail with its own shape, copied from this one.
  KXModel* clone() const override;
};
