/*
 * Holds the hit and death settings as attributes and, beside them, a plain counter of remaining
 * lives that is not an attribute. The counter does not follow "Lives" by itself, so loading and
 * cloning both end by setting it from there.
 */
#include "model/catalogue/KXModelComponentHealth.h"

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeSound.h"

using namespace kx_attributes;

KXModelComponentHealth::KXModelComponentHealth() : KXModelComponent(kClassName) {
  m_takingDamageAnimation = addAttributeOfKind<KXPAttributeAnimation>(kTakingDamageAnimation);
  m_takingDamageSound = addAttributeOfKind<KXPAttributeSound>(kTakingDamageSound);
  m_deathDelay = addFloat(this, kDeathDelay, 0.0f);
  m_health = addFloat(this, kHealth, 1.0f);
  m_lives = addFloat(this, kLives, 1.0f);
}

KXModelAnimation* KXModelComponentHealth::takingDamageAnimation() const {
  return dynamic_cast<KXModelAnimation*>(m_takingDamageAnimation->animation());
}

KXModelSound* KXModelComponentHealth::takingDamageSound() const {
  return dynamic_cast<KXModelSound*>(m_takingDamageSound->sound());
}

float KXModelComponentHealth::deathDelay() const { return m_deathDelay->value(); }

int KXModelComponentHealth::health() const { return m_health->intValue(); }

int KXModelComponentHealth::lives() const { return m_lives->intValue(); }

void KXModelComponentHealth::loadAttributes(const cc::CCDictionary* entry) {
  KXModelComponent::loadAttributes(entry);
  // Has to come after the base call, since lives() gives the value from before loading until then.
  m_remainingLives = lives();
}

KXModel* KXModelComponentHealth::clone() const {
  KXModelComponentHealth* copy = new KXModelComponentHealth();
  registerCopy(copy);
  // The new object's counter starts at 1, whatever its "Lives" says. A source with 3 lives and 1
  // remaining gives a copy with 3 remaining.
  copy->m_remainingLives = copy->lives();
  return copy;
}
