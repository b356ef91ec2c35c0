/*
 * Describes one background as an image link plus scrolling and rotation settings, each kept in an
 * attribute that its getter reads directly.
 */
#include "model/catalogue/KXModelObjectBackground.h"

#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeSprite.h"

KXModelObjectBackground::KXModelObjectBackground(const std::string& name) : KXModelObject(kClassName, name) {
  m_image = addAttributeOfKind<KXPAttributeSprite>("Image");
  m_speed = addAttributeOfKind<KXPAttributeFloat>("Speed");
  // The starting speed is 1, not 0, unlike the tiling offset below.
  m_speed->setDefaultValue(1.0f);
  // A heading that gathers nothing: documents carry it.
  addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_tilingOffset = addAttributeOfKind<KXPAttributeFloat>("Tiling Offset");
  m_tilingOffset->setDefaultValue(0.0f);
  m_fixedRotation = addAttributeOfKind<KXPAttributeBoolean>("Fixed Rotation");
  m_fixedRotation->setDefaultValue(false);
}

// The cast gives null both without a linked container and for one of another kind, so callers must
// test the result.
KXModelSpriteContainer* KXModelObjectBackground::image() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_image->spriteContainer());
}

float KXModelObjectBackground::speed() const { return m_speed->value(); }

float KXModelObjectBackground::tilingOffset() const { return m_tilingOffset->value(); }

bool KXModelObjectBackground::fixedRotation() const { return m_fixedRotation->value(); }

// The constructor has no default for the name, so the copy starts as "Untitled" before
// registerCopy receives it.
KXModel* KXModelObjectBackground::clone() const { return registerCopy(new KXModelObjectBackground("Untitled")); }
