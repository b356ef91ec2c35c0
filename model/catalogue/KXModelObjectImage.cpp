/*
 * Declares an object that shows one image, with an autohide value and an edge setting, and passes
 * its animation time on to the sprite container on each update.
 */
#include "model/catalogue/KXModelObjectImage.h"

#include "engine/base/CCCachedCast.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeSprite.h"

KXModelObjectImage::KXModelObjectImage(const std::string& className) : KXModelObject(className, "Untitled") {
  m_image = addAttributeOfKind<KXPAttributeSprite>("Image");
  m_autohide = addAttributeOfKind<KXPAttributeFloat>("Autohide");
  m_autohide->setDefaultValue(0.0f);
  m_stickToEdge = addAttributeOfKind<KXPAttributeBoolean>("Stick To Edge");
  m_stickToEdge->setDefaultValue(true);
}

KXModelSpriteContainer* KXModelObjectImage::image() const {
  // Asked by every playback of the image in every frame.
  return cc::cachedDynamicCast<KXModelSpriteContainer>(m_image->spriteContainer());
}

float KXModelObjectImage::autohide() const { return m_autohide->value(); }

bool KXModelObjectImage::stickToEdge() const { return m_stickToEdge->value(); }

void KXModelObjectImage::setStickToEdge(bool stick) { m_stickToEdge->setValue(stick, true); }

void KXModelObjectImage::update(float dt) {
  (void)dt;
  // The time comes from animationTime() rather than from dt, so nothing is accumulated here.
  // Without a container the update does nothing.
  if (KXModelSpriteContainer* container = image()) container->setAnimationTimeScaled(animationTime());
}

// The copy gets the default class name even though the constructor accepts another, so a derived
// class must override this.
KXModel* KXModelObjectImage::clone() const { return registerCopy(new KXModelObjectImage()); }
