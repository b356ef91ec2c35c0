#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAssetShaped.h"

class KXPAttributeFloat;
class KXPAttributeGroup;
class KXPAttributeSprite;

// Base of the trail and the flag: a textured strip that narrows from its start to its end and waves
// as it moves.
class KXModelObjectAssetWaveStrip : public KXModelObjectAssetShaped {
 public:
  struct Defaults {
    float startWidth;  // points
    float endWidth;    // points
    float speed;
    float length;  // points
    float waveHeight;
    float waveLength;
  };

  // A 10 x 10 polygon; name becomes the default of "Name".
  KXModelObjectAssetWaveStrip(const std::string& className, const std::string& name, const Defaults& defaults);

  // The linked container, which serves its stand-alone texture; null when none is linked.
  KXModelSpriteContainer* texture() const;
  KXPAttributeSprite* textureAttribute() const { return m_texture; }
  float startWidth() const;
  float endWidth() const;
  float speed() const;
  float length() const;
  float waveHeight() const;
  float waveLength() const;

 private:
  KXPAttributeGroup* m_image;
  KXPAttributeSprite* m_texture;
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_startWidth;
  KXPAttributeFloat* m_endWidth;
  KXPAttributeFloat* m_speed;
  KXPAttributeFloat* m_length;
  KXPAttributeFloat* m_waveHeight;
  KXPAttributeFloat* m_waveLength;
};
