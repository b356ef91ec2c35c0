#pragma once

#include <string>

#include "engine/base/ccTypes.h"
#include "model/catalogue/KXModelObjectAssetShaped.h"

class KXPAttributeBoolean;
class KXPAttributeColor;
class KXPAttributeFloat;
class KXPAttributeGroup;

// A light on the game field: a coloured glow of a radius, optionally with the shadows that
// shadow-casting objects throw.
class KXModelObjectAssetLight : public KXModelObjectAssetShaped {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetLight";

  // Named "Light"; a 10 x 10 polygon.
  explicit KXModelObjectAssetLight(const std::string& className = kClassName);

  float radius() const;  // metres (20 points per metre)
  // Components 0 to 255.
  cc::ccColor4F color() const;
  bool castShadow() const;

  // A registered light with its own shape, copied from this one.
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_radius;
  KXPAttributeColor* m_color;
  KXPAttributeBoolean* m_castShadow;
};
