/*
 * Declares a mirror as a shaped object with an editor group and an opaque white default colour;
 * clone() passes a fresh default mirror to registerCopy(), which fills it from this one.
 */
#include "model/catalogue/KXModelObjectAssetMirror.h"

#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

KXModelObjectAssetMirror::KXModelObjectAssetMirror(const std::string& className)
    : KXModelObjectAssetShaped(className, "Mirror", KXPAttributeShape::kPolygon, CCSize(10.0f, 10.0f)) {
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_color = addAttributeOfKind<KXPAttributeColor>("Color");
  m_color->setDefaultValue(255.0f, 255.0f, 255.0f, 255.0f);
}

KXModel* KXModelObjectAssetMirror::clone() const { return registerCopy(new KXModelObjectAssetMirror()); }
