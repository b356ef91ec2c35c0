#pragma once

#include <string>

#include "model/core/KXModelComponent.h"

class KXModelAnimation;
class KXModelPolygon;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeEnum;
class KXPAttributeShape;
class KXPAttributeSound;

// A slide on its event: the object takes the slide's collision shape and animation for a while.
class KXModelComponentSlide : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentSlide";
  static constexpr const char* kCollisionShape = "Collision Shape";
  static constexpr const char* kAnimation = "Animation";
  static constexpr const char* kEvent = "Event";
  static constexpr const char* kSlideSound = "Slide Sound";

  KXModelComponentSlide();

  // The shape model held by "Collision Shape" (a polygon or a circle).
  KXModelPolygon* collisionShape() const;
  KXModelAnimation* animation() const;
  std::string event() const;
  KXModelSound* slideSound() const;

  KXPAttributeShape* collisionShapeAttribute() const { return m_collisionShape; }
  KXPAttributeAnimation* animationAttribute() const { return m_animation; }

  // The model's entry; an "Event" outside the trigger vocabulary is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // A registered slide with this one's values, so that copies of its owner keep a working slide.
  KXModel* clone() const override;
  KXModel* animationSprites() const override;

 private:
  KXPAttributeShape* m_collisionShape;
  KXPAttributeAnimation* m_animation;
  KXPAttributeEnum* m_event;
  KXPAttributeSound* m_slideSound;
};
