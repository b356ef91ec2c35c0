/*
 * Declares a portal's settings as attributes with defaults and answers each getter straight from
 * its attribute. No pairing of portals happens here: the class only holds the group, the radius
 * and the switches that describe one. The collision shape comes from the shaped base.
 */
#include "model/catalogue/KXModelObjectAssetTeleport.h"

#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

KXModelObjectAssetTeleport::KXModelObjectAssetTeleport(const std::string& className)
    : KXModelObjectAssetShaped(className, "Portal", KXPAttributeShape::kPolygon, CCSize(60.0f, 60.0f)) {
  // The attribute is inherited, so it is hidden here rather than left out.
  opacityAttribute()->hide();
  // A heading only: the values after it are not its members.
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_groupId = addAttributeOfKind<KXPAttributeFloat>("Group ID");
  // Portals left at this default share group 0.
  m_groupId->setDefaultValue(0.0f);
  m_deleteInputObject = addAttributeOfKind<KXPAttributeBoolean>("Delete Input Object");
  m_deleteInputObject->setDefaultValue(true);
  m_singleUse = addAttributeOfKind<KXPAttributeBoolean>("Single Use");
  m_singleUse->setDefaultValue(true);
  m_exitOnly = addAttributeOfKind<KXPAttributeBoolean>("Exit Only");
  // With this default a new portal is not limited to being an exit.
  m_exitOnly->setDefaultValue(false);
  m_searchRadius = addAttributeOfKind<KXPAttributeFloat>("Search Radius");
  m_searchRadius->setDefaultValue(600.0f);
}

float KXModelObjectAssetTeleport::groupId() const { return m_groupId->value(); }
bool KXModelObjectAssetTeleport::deleteInputObject() const { return m_deleteInputObject->value(); }
bool KXModelObjectAssetTeleport::singleUse() const { return m_singleUse->value(); }
bool KXModelObjectAssetTeleport::exitOnly() const { return m_exitOnly->value(); }
float KXModelObjectAssetTeleport::searchRadius() const { return m_searchRadius->value(); }

// The constructor gives the copy its own polygon, so the two portals share no shape.
KXModel* KXModelObjectAssetTeleport::clone() const { return registerCopy(new KXModelObjectAssetTeleport()); }
