/*
 * Keeps the minimum, the maximum and the increase of a speed as three float attributes, and sets
 * no order between minimum and maximum.
 */
#include "model/catalogue/KXModelComponentForcedMovement.h"

#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeFloat.h"

using namespace kx_attributes;

KXModelComponentForcedMovement::KXModelComponentForcedMovement() : KXModelComponent(kClassName) {
  m_forceMin = addFloat(this, kForceMin, 3.0f);
  // The caption is separate from the stored name, so changing it leaves the name that documents
  // use as it is.
  m_forceMin->setCaption("Min");
  m_forceMax = addFloat(this, kForceMax, 10.0f);
  m_forceMax->setCaption("Max");
  // With the starting values it takes (10 - 3) / 0.1 = 70 increases to get from minimum to
  // maximum.
  m_forceIncrease = addFloat(this, kForceIncrease, 0.1f);
  m_forceIncrease->setCaption("Increase");
}

float KXModelComponentForcedMovement::forceMin() const { return m_forceMin->value(); }

float KXModelComponentForcedMovement::forceMax() const { return m_forceMax->value(); }

float KXModelComponentForcedMovement::forceIncrease() const { return m_forceIncrease->value(); }

void KXModelComponentForcedMovement::setForceMin(float force) { m_forceMin->setValue(force); }

void KXModelComponentForcedMovement::setForceMax(float force) { m_forceMax->setValue(force); }

KXModel* KXModelComponentForcedMovement::clone() const { return registerCopy(new KXModelComponentForcedMovement()); }
