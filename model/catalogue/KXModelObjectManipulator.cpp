#include "model/catalogue/KXModelObjectManipulator.h"

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"

KXModelObjectManipulator::KXModelObjectManipulator(const std::string& className)
    : KXModelObject(className, "Untitled") {
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_sensitivity = addAttributeOfKind<KXPAttributeFloat>("Sensitivity");
  m_sensitivity->setDefaultValue(1.0f);
  m_controlStyle = kx_buttons::addEnum(this, "Control Style",
                                       {{"kControlStyleAbsolute", "Absolute"}, {"kControlStyleRelative", "Relative"}});
}

float KXModelObjectManipulator::sensitivity() const { return m_sensitivity->value(); }

std::string KXModelObjectManipulator::controlStyle() const { return m_controlStyle->value(); }

KXModel* KXModelObjectManipulator::clone() const { return registerCopy(new KXModelObjectManipulator()); }
