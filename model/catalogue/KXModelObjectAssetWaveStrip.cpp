/*
 * Keeps the settings of a textured strip as attributes: a link to the texture's container and six
 * numbers. The derived class passes its name and its Defaults to the constructor, and the getters
 * then read the current attribute values, which may have been edited since.
 */
#include "model/catalogue/KXModelObjectAssetWaveStrip.h"

#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSprite.h"

using namespace cc;
using namespace kx_attributes;

// The collision polygon does not follow the strip's measures: a trail with a length of 300 still
// gets 10 x 10.
KXModelObjectAssetWaveStrip::KXModelObjectAssetWaveStrip(const std::string& className, const std::string& name,
                                                         const Defaults& defaults)
    : KXModelObjectAssetShaped(className, name, KXPAttributeShape::kPolygon, CCSize(10.0f, 10.0f)) {
  m_image = addAttributeOfKind<KXPAttributeGroup>("Image");
  m_texture = addAttributeOfKind<KXPAttributeSprite>("Texture");
  // Marks the link as one that needs the container's stand-alone texture.
  m_texture->setNeedsTexture(true);
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_startWidth = addFloat(this, "Start Width", defaults.startWidth);
  m_endWidth = addFloat(this, "End Width", defaults.endWidth);
  m_speed = addFloat(this, "Speed", defaults.speed);
  m_length = addFloat(this, "Length", defaults.length);
  m_waveHeight = addFloat(this, "Wave Height", defaults.waveHeight);
  m_waveLength = addFloat(this, "Wave Length", defaults.waveLength);
}

// Looks the link up at each call, so a changed link is seen at once. A linked object of another
// kind gives null, just as no link does.
KXModelSpriteContainer* KXModelObjectAssetWaveStrip::texture() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_texture->spriteContainer());
}

float KXModelObjectAssetWaveStrip::startWidth() const { return m_startWidth->value(); }
float KXModelObjectAssetWaveStrip::endWidth() const { return m_endWidth->value(); }
float KXModelObjectAssetWaveStrip::speed() const { return m_speed->value(); }
float KXModelObjectAssetWaveStrip::length() const { return m_length->value(); }
float KXModelObjectAssetWaveStrip::waveHeight() const { return m_waveHeight->value(); }
float KXModelObjectAssetWaveStrip::waveLength() const { return m_waveLength->value(); }
