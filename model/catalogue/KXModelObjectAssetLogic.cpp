/*
 * Describes a change to be made to an asset: modifiers for position, rotation, scale and both
 * velocities, the asset affected, and the operation that combines old and new values. This code
 * only declares, loads and hands out those settings; it applies none of them. Modifiers start
 * blank, so that one left unset can be told from one set to zero.
 */
#include "model/catalogue/KXModelObjectAssetLogic.h"

#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

namespace {

using Logic = KXModelObjectAssetLogic;

// Here the label comes first and the key second, the same order as in the addItem call for "None".
const kx_attributes::EnumItems kAffectOperationItems = {
    {"Add", Logic::kAdd}, {"Multiply", Logic::kMultiply}, {"Replace", Logic::kReplace}};

// Blank: both axes marked empty, no default in use.
KXPAttributePoint* addBlankPoint(KXModel* logic, const char* name, KXPAttributeGroup* group) {
  // The attribute is added to the model passed in, under the given group; the returned pointer is
  // kept only for later reads.
  KXPAttributePoint* attribute = logic->addAttributeOfKind<KXPAttributePoint>(name, 0, group);
  attribute->setXEmpty(true);
  attribute->setYEmpty(true);
  // Turning the default off goes with the empty marks: the attribute is then blank instead of
  // standing for a default value.
  attribute->setUseDefault(false);
  return attribute;
}

KXPAttributeFloat* addBlankFloat(KXModel* logic, const char* name, KXPAttributeGroup* group) {
  KXPAttributeFloat* attribute = logic->addAttributeOfKind<KXPAttributeFloat>(name, 0, group);
  attribute->setEmpty(true);
  attribute->setUseDefault(false);
  return attribute;
}

}  // namespace

KXModelObjectAssetLogic::KXModelObjectAssetLogic(const std::string& className)
    : KXModelObjectAssetShaped(className, "Transform", KXPAttributeShape::kPolygon, CCSize(60.0f, 60.0f)) {
  opacityAttribute()->hide();
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  // The order of these declarations fixes the attribute indexes by which a clone receives its
  // values, so source and copy must declare them alike.
  m_positionModifier = addBlankPoint(this, "Position Modifier", m_properties);
  m_rotationModifier = addBlankFloat(this, "Rotation Modifier", m_properties);
  m_scaleModifier = addBlankPoint(this, "Scale Modifier", m_properties);
  m_linearVelocityModifier = addBlankPoint(this, "Linear Velocity Modifier", m_properties);
  m_angularVelocityModifier = addBlankFloat(this, "Angular Velocity Modifier", m_properties);
  m_affectedAsset = addAttributeOfKind<KXPAttributeEnum>("Affected asset", 0, m_properties);
  // "None" is the one item declared here, and the key check after loading covers the operation,
  // not this list.
  m_affectedAsset->addItem("None", kNone);
  m_affectOperation = kx_attributes::addEnum(this, "Affect operation", kAffectOperationItems, 0, m_properties);
}

// The modifier getters return bare values without the empty marks, so a caller that treats blank
// differently from zero must ask the attribute.
CCPoint KXModelObjectAssetLogic::positionModifier() const { return m_positionModifier->value(); }
float KXModelObjectAssetLogic::rotationModifier() const { return m_rotationModifier->value(); }
CCPoint KXModelObjectAssetLogic::scaleModifier() const { return m_scaleModifier->value(); }
CCPoint KXModelObjectAssetLogic::linearVelocityModifier() const { return m_linearVelocityModifier->value(); }
float KXModelObjectAssetLogic::angularVelocityModifier() const { return m_angularVelocityModifier->value(); }
std::string KXModelObjectAssetLogic::affectedAsset() const { return m_affectedAsset->value(); }
std::string KXModelObjectAssetLogic::affectOperation() const { return m_affectOperation->value(); }

void KXModelObjectAssetLogic::loadAttributes(const CCDictionary* entry) {
  KXModelObjectAssetShaped::loadAttributes(entry);
  // The check uses the same list that declared the enum, so an operation added there is accepted
  // here too. It runs after the base load, when the stored key is in place.
  kx_catalogue::reportUnknownKey(m_affectOperation, kAffectOperationItems);
}

KXModel* KXModelObjectAssetLogic::clone() const { return registerCopy(new KXModelObjectAssetLogic()); }
