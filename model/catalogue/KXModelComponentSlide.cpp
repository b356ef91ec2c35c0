/*
 * Builds the attributes of a slide and gives typed access to the models and the event key they
 * hold. The constructor must create all four attributes, since the getters use the stored pointers
 * without a check. Loading and cloning lean on the base class, and loading adds a check of the
 * event key.
 */
#include "model/catalogue/KXModelComponentSlide.h"

#include "model/catalogue/KXComponentEvent.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/catalogue/detail/KXComponentAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSound.h"

using namespace kx_attributes;
using namespace kx_components;

KXModelComponentSlide::KXModelComponentSlide() : KXModelComponent(kClassName) {
  m_collisionShape = addOwnPolygon(this, kCollisionShape);
  m_animation = addAttributeOfKind<KXPAttributeAnimation>(kAnimation);
  m_event = addEnum(this, kEvent, {{"None", KXComponentEvent::kEventNone}, {"Button", KXComponentEvent::kEventButton}});
  m_slideSound = addAttributeOfKind<KXPAttributeSound>(kSlideSound);
}

KXModelPolygon* KXModelComponentSlide::collisionShape() const {
  // The cast gives null for an empty attribute or a model of another class, as in the animation
  // and sound getters.
  return dynamic_cast<KXModelPolygon*>(m_collisionShape->shape());
}

KXModelAnimation* KXModelComponentSlide::animation() const {
  return dynamic_cast<KXModelAnimation*>(m_animation->animation());
}

std::string KXModelComponentSlide::event() const { return m_event->value(); }

KXModelSound* KXModelComponentSlide::slideSound() const { return dynamic_cast<KXModelSound*>(m_slideSound->sound()); }

void KXModelComponentSlide::loadAttributes(const cc::CCDictionary* entry) {
  KXModelComponent::loadAttributes(entry);
  // Runs after the base has stored the key, and accepts the whole trigger vocabulary, not just the
  // two choices listed in the constructor.
  kx_catalogue::reportUnknownKey(m_event, KXComponentEvent::isTriggerKey);
}

KXModel* KXModelComponentSlide::clone() const { return registerCopy(new KXModelComponentSlide()); }

KXModel* KXModelComponentSlide::animationSprites() const { return m_animation->spriteContainer(); }
