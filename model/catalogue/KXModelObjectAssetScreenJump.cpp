/*
 * Builds the screen jump on the shaped base: the constructor declares the attributes and their
 * defaults, and the getters read whatever those attributes hold at the time of the call. Loading
 * goes through the base first and then checks the one value that is limited to a list of choices.
 */
#include "model/catalogue/KXModelObjectAssetScreenJump.h"

#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

namespace {

using ScreenJump = KXModelObjectAssetScreenJump;

// Shared by the declaration of "Function" and by the check after loading, so a choice added here
// is both offered and accepted.
const kx_attributes::EnumItems kFunctionItems = {{"Default", ScreenJump::kNoAction},
                                                 {"Start Checkpoint", ScreenJump::kStartCheckpointJump}};

}  // namespace

KXModelObjectAssetScreenJump::KXModelObjectAssetScreenJump(const std::string& className)
    : KXModelObjectAssetShaped(className, "Menu Jump", KXPAttributeShape::kPolygon, CCSize(60.0f, 60.0f)) {
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_function = kx_attributes::addEnum(this, "Function", kFunctionItems);
  m_pauseCurrentWorld = addAttributeOfKind<KXPAttributeBoolean>("Pause Current World");
  m_pauseCurrentWorld->setDefaultValue(false);
}

std::string KXModelObjectAssetScreenJump::function() const { return m_function->value(); }
bool KXModelObjectAssetScreenJump::pauseCurrentWorld() const { return m_pauseCurrentWorld->value(); }

void KXModelObjectAssetScreenJump::loadAttributes(const CCDictionary* entry) {
  KXModelObjectAssetShaped::loadAttributes(entry);
  // Has to follow the base call, because it looks at the value that the entry has just put into
  // m_function.
  kx_catalogue::reportUnknownKey(m_function, kFunctionItems);
}

KXModel* KXModelObjectAssetScreenJump::clone() const { return registerCopy(new KXModelObjectAssetScreenJump()); }
