/*
 * Keeps two distances as float attributes, which start at 300 and 550 points and can be replaced
 * through the setters.
 */
#include "model/catalogue/KXModelComponentDeletionThreshold.h"

#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeFloat.h"

using namespace kx_attributes;

KXModelComponentDeletionThreshold::KXModelComponentDeletionThreshold() : KXModelComponent(kClassName) {
  m_backThreshold = addFloat(this, kBackThreshold, 300.0f);
  m_sidesThreshold = addFloat(this, kSidesThreshold, 550.0f);
}

float KXModelComponentDeletionThreshold::backThreshold() const { return m_backThreshold->value(); }

float KXModelComponentDeletionThreshold::sidesThreshold() const { return m_sidesThreshold->value(); }

// The distance is passed on as it comes; this class sets no range for it.
void KXModelComponentDeletionThreshold::setBackThreshold(float points) { m_backThreshold->setValue(points); }

void KXModelComponentDeletionThreshold::setSidesThreshold(float points) { m_sidesThreshold->setValue(points); }

KXModel* KXModelComponentDeletionThreshold::clone() const {
  return registerCopy(new KXModelComponentDeletionThreshold());
}
