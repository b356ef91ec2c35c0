#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAssetWaveStrip.h"

// A flag waving from its pole: 50 points wide at both ends, 200 long.
class KXModelObjectAssetFlag : public KXModelObjectAssetWaveStrip {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetFlag";

  // Named "Flag".
  explicit KXModelObjectAssetFlag(const std::string& className = kClassName);

  // A registered flag with its own shape, copied from this one.
  KXModel* clone() const override;
};
