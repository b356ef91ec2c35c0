#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

class KXPAttributeSprite;

// A scrolling, tiled background strip of the game field.
class KXModelObjectBackground : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectBackground";

  explicit KXModelObjectBackground(const std::string& name);

  KXModelSpriteContainer* image() const;
  // Scroll speed factor relative to the field.
  float speed() const;
  float tilingOffset() const;  // points
  bool fixedRotation() const;

  KXModelSpriteContainer* displaySprites() const override { return image(); }
  KXModel* clone() const override;

 private:
  KXPAttributeSprite* m_image;
  KXPAttributeFloat* m_speed;
  KXPAttributeFloat* m_tilingOffset;
  KXPAttributeBoolean* m_fixedRotation;
};
