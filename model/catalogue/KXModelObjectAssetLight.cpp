/*
 * Adds radius, colour and a shadow switch to a shaped asset object and hands their static values
 * to the caller.
 */
#include "model/catalogue/KXModelObjectAssetLight.h"

#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

KXModelObjectAssetLight::KXModelObjectAssetLight(const std::string& className)
    : KXModelObjectAssetShaped(className, "Light", KXPAttributeShape::kPolygon, CCSize(10.0f, 10.0f)) {
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_radius = addAttributeOfKind<KXPAttributeFloat>("Radius");
  // At 20 points per metre the default of 25 reaches 500 points.
  m_radius->setDefaultValue(25.0f);
  m_color = addAttributeOfKind<KXPAttributeColor>("Color");
  // The default is opaque white on a scale of 0 to 255. The engine's float colours normally run
  // from 0 to 1, so drawing code has to divide by 255 first.
  m_color->setDefaultValue(255.0f, 255.0f, 255.0f, 255.0f);
  m_castShadow = addAttributeOfKind<KXPAttributeBoolean>("Cast Shadow");
  m_castShadow->setDefaultValue(false);
}

float KXModelObjectAssetLight::radius() const { return m_radius->value(); }
ccColor4F KXModelObjectAssetLight::color() const { return m_color->value(); }
bool KXModelObjectAssetLight::castShadow() const { return m_castShadow->value(); }

KXModel* KXModelObjectAssetLight::clone() const { return registerCopy(new KXModelObjectAssetLight()); }
