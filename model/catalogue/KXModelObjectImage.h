#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

class KXPAttributeSprite;

// A placed picture: a sprite container shown still or as a frame animation. The base of every button.
class KXModelObjectImage : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectImage";

  // Kinds pass their own class name; the model is named "Untitled".
  explicit KXModelObjectImage(const std::string& className = kClassName);

  // The linked container (also what displaySprites answers), or null.
  KXModelSpriteContainer* image() const;
  KXPAttributeSprite* imageAttribute() const { return m_image; }
  float autohide() const;  // seconds
  bool stickToEdge() const;
  // Without notifying: the animation player clears it on the images it shows.
  void setStickToEdge(bool stick);

  // Replaces the model update: the linked container's clock follows this model's clock, scaled by the
  // container's speed. The attributes are not updated.
  void update(float dt) override;
  KXModelSpriteContainer* displaySprites() const override { return image(); }
  KXModel* clone() const override;

 private:
  KXPAttributeSprite* m_image;
  KXPAttributeFloat* m_autohide;
  KXPAttributeBoolean* m_stickToEdge;
};
