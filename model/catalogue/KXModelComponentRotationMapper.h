#pragma once

#include "model/core/KXModelComponent.h"

class KXModelAnimation;
class KXPAttributeAnimation;

// Shows the frame of its animation that matches the object's rotation.
class KXModelComponentRotationMapper : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentRotationMapper";
  static constexpr const char* kAnimation = "Animation";

  KXModelComponentRotationMapper();

  KXModelAnimation* animation() const;
  KXPAttributeAnimation* animationAttribute() const { return m_animation; }

  // A registered mapper with this one's animation, so that copies of its owner keep a working mapper.
  KXModel* clone() const override;

 private:
  KXPAttributeAnimation* m_animation;
};
