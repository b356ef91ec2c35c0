#pragma once

#include <string>

#include "model/catalogue/KXModelAsset.h"

class KXModelAnimation;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeGroup;
class KXPAttributeSound;

// The asset of every unit (platforms, loose objects, enemies, bullets, decorations, wheels): the
// animation shown while the unit lives and the one played when it dies, and its sounds.
class KXModelAssetObstacle : public KXModelAsset {
 public:
  static constexpr const char* kClassName = "KXModelAssetObstacle";

  explicit KXModelAssetObstacle(const std::string& name);

  // The linked models, or null.
  KXModelAnimation* idleAnimation() const;
  KXModelAnimation* defeatedAnimation() const;
  // Loops while the unit lives.
  KXModelSound* idleSound() const;
  KXModelSound* deathSound() const;
  KXModelSound* wakeUpSound() const;
  KXPAttributeAnimation* idleAnimationAttribute() const { return m_idleAnimation; }

  // For assets built at run time (a character's bullets). Null is ignored; the animation takes the
  // attribute's loop flag.
  void setIdleAnimation(KXModel* animation);
  // With a container: "Idle Animation" is rebuilt as one image of it and the collision shape gets the
  // corners of its current frame. Without one the animation stays and the shape gets a 10 x 10 box.
  // Both append corners, so they are meant for a fresh obstacle whose shape is still empty.
  void setIdleSpriteContainer(KXModelSpriteContainer* container);

  // The container "Idle Animation" was built from.
  KXModelSpriteContainer* displaySprites() const override;
  // A registered obstacle with a copy of each component and of every attribute.
  KXModel* clone() const override;

 private:
  KXPAttributeGroup* m_animationGroup;
  KXPAttributeAnimation* m_idleAnimation;
  KXPAttributeAnimation* m_defeatedAnimation;
  KXPAttributeGroup* m_soundGroup;
  KXPAttributeSound* m_idleSound;
  KXPAttributeSound* m_deathSound;
  KXPAttributeSound* m_wakeUpSound;
};
