#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAssetShaped.h"

class KXPAttributeFloat;
class KXPAttributeGroup;

// A gate that lets a number of characters pass and stops the ones after them.
class KXModelObjectAssetGatekeeper : public KXModelObjectAssetShaped {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetGatekeeper";

  // Named "Gatekeeper"; a circle made for 60 x 60 (radius 24).
  explicit KXModelObjectAssetGatekeeper(const std::string& className = kClassName);

  float passedAmount() const;

  // A registered gatekeeper with its own shape, copied from this one (components are not copied).
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_passedAmount;
};
