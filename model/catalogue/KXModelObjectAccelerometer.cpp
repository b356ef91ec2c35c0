/*
 * Sets up the tilt input as a manipulator with two enum choices and keeps the shown attributes in
 * step with the control type. The visibility rule runs after loading and again whenever that type
 * changes, so both paths end in updateVisibility.
 */
#include "model/catalogue/KXModelObjectAccelerometer.h"

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"

using namespace cc;

namespace {

const CCSize kMarkerSize(60.0f, 60.0f);

// Each pair has the key first, which is what value() is compared with, and the label second.
const kx_buttons::Items kControlTypeItems = {{"kControlTypeMove", "Move"},
                                             {KXModelObjectAccelerometer::kControlTypeRotate, "Rotate"}};
const kx_buttons::Items kActiveAxesItems = {
    {"kActiveAxeX", "Only X"}, {"kActiveAxeY", "Only Y"}, {"kActiveAxeBoth", "Both"}};

}  // namespace

KXModelObjectAccelerometer::KXModelObjectAccelerometer() : KXModelObjectManipulator(kClassName) {
  rotationAttribute()->hide();
  scaleAttribute()->hide();
  opacityAttribute()->hide();
  // Rotation and scale are also left out of saving, while opacity is only hidden.
  rotationAttribute()->setSaved(false);
  scaleAttribute()->setSaved(false);
  m_controlType = kx_buttons::addEnum(this, "Control Type", kControlTypeItems);
  m_activeAxes = kx_buttons::addEnum(this, "Active Axes", kActiveAxesItems);
}

std::string KXModelObjectAccelerometer::controlType() const { return m_controlType->value(); }

std::string KXModelObjectAccelerometer::activeAxes() const { return m_activeAxes->value(); }

void KXModelObjectAccelerometer::updateVisibility() {
  // Testing against the rotate key alone means that an unknown loaded key counts as moving and
  // keeps both attributes shown.
  const bool moves = m_controlType->value() != kControlTypeRotate;
  kx_attributes::setShown(controlStyleAttribute(), moves);
  kx_attributes::setShown(m_activeAxes, moves);
}

CCSize KXModelObjectAccelerometer::contentSize() const { return kMarkerSize; }

void KXModelObjectAccelerometer::loadAttributes(const CCDictionary* entry) {
  KXModelObjectManipulator::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(m_controlType, kControlTypeItems);
  kx_catalogue::reportUnknownKey(m_activeAxes, kActiveAxesItems);
  // This has to follow the base load, because the rule depends on the control type just read.
  updateVisibility();
}

KXModel* KXModelObjectAccelerometer::clone() const { return registerCopy(new KXModelObjectAccelerometer()); }

void KXModelObjectAccelerometer::attributeChanged(KXPAttribute* attribute) {
  KXModelObjectManipulator::attributeChanged(attribute);
  // Other attributes cannot affect the rule, so their changes end with the base class.
  if (attribute != nullptr && attribute == m_controlType) updateVisibility();
}
