/*
 * Stores damage and delay as two float attributes, with damage read and written as a whole number.
 */
#include "model/catalogue/KXModelComponentDamage.h"

#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeFloat.h"

using namespace kx_attributes;

KXModelComponentDamage::KXModelComponentDamage() : KXModelComponent(kClassName) {
  m_damage = addFloat(this, kDamage, 1.0f);
  m_damageDelay = addFloat(this, kDamageDelay, 0.0f);
}

// A stored 2.7 gives 2 and -2.7 gives -2; reading leaves the fraction in the attribute.
int KXModelComponentDamage::damage() const { return m_damage->intValue(); }

float KXModelComponentDamage::damageDelay() const { return m_damageDelay->value(); }

void KXModelComponentDamage::setDamage(int damage) { m_damage->setIntValue(damage); }

void KXModelComponentDamage::setDamageDelay(float seconds) { m_damageDelay->setValue(seconds); }

KXModel* KXModelComponentDamage::clone() const { return registerCopy(new KXModelComponentDamage()); }
