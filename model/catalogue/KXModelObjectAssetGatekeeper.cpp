/*
 * Builds on the shaped asset object, adding the number of characters a gate lets pass, one by
 * default.
 */
#include "model/catalogue/KXModelObjectAssetGatekeeper.h"

#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

KXModelObjectAssetGatekeeper::KXModelObjectAssetGatekeeper(const std::string& className)
    : KXModelObjectAssetShaped(className, "Gatekeeper", KXPAttributeShape::kCircle, CCSize(60.0f, 60.0f)) {
  opacityAttribute()->hide();
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_passedAmount = addAttributeOfKind<KXPAttributeFloat>("Passed Amount");
  m_passedAmount->setDefaultValue(1.0f);
}

// The amount is a float and is handed on unrounded, so code that counts whole characters has to
// allow for fractions.
float KXModelObjectAssetGatekeeper::passedAmount() const { return m_passedAmount->value(); }

KXModel* KXModelObjectAssetGatekeeper::clone() const { return registerCopy(new KXModelObjectAssetGatekeeper()); }
