#include "model/catalogue/KXModelObjectAssetScreenJump.h"

#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeShape.h"

using namespace cc;

KXModelObjectAssetScreenJump::KXModelObjectAssetScreenJump(const std::string& className)
    : KXModelObjectAssetShaped(className, "Menu Jump", KXPAttributeShape::kPolygon, CCSize(60.0f, 60.0f)) {
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_function = addAttributeOfKind<KXPAttributeEnum>("Function");
  m_function->addItem("Default", kNoAction);
  m_function->addItem("Start Checkpoint", kStartCheckpointJump);
  m_pauseCurrentWorld = addAttributeOfKind<KXPAttributeBoolean>("Pause Current World");
  m_pauseCurrentWorld->setDefaultValue(false);
}

std::string KXModelObjectAssetScreenJump::function() const { return m_function->value(); }
bool KXModelObjectAssetScreenJump::pauseCurrentWorld() const { return m_pauseCurrentWorld->value(); }

KXModel* KXModelObjectAssetScreenJump::clone() const { return registerCopy(new KXModelObjectAssetScreenJump()); }
