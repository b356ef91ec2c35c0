/*
 * Declares a sensitivity, 1 by default, and a choice between absolute and relative control, and
 * answers both as stored without applying them.
 */
#include "model/catalogue/KXModelObjectManipulator.h"

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"

namespace {

// Used both to build the choice and to check loaded keys, so a style added here is known to both.
const kx_buttons::Items kControlStyleItems = {{"kControlStyleAbsolute", "Absolute"},
                                              {"kControlStyleRelative", "Relative"}};

}  // namespace

KXModelObjectManipulator::KXModelObjectManipulator(const std::string& className)
    : KXModelObject(className, "Untitled") {
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_sensitivity = addAttributeOfKind<KXPAttributeFloat>("Sensitivity");
  m_sensitivity->setDefaultValue(1.0f);
  m_controlStyle = kx_buttons::addEnum(this, "Control Style", kControlStyleItems);
}

float KXModelObjectManipulator::sensitivity() const { return m_sensitivity->value(); }

std::string KXModelObjectManipulator::controlStyle() const { return m_controlStyle->value(); }

void KXModelObjectManipulator::loadAttributes(const cc::CCDictionary* entry) {
  KXModelObject::loadAttributes(entry);
  // Runs after the base has filled the attributes; before that it would check the default.
  kx_catalogue::reportUnknownKey(m_controlStyle, kControlStyleItems);
}

// The copy carries the default class name, so a kind that passes its own needs its own clone.
KXModel* KXModelObjectManipulator::clone() const { return registerCopy(new KXModelObjectManipulator()); }
