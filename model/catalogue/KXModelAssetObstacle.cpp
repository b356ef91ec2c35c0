/*
 * Declares an obstacle's animations and sounds as attributes and reads them back as typed models,
 * null when none fits. An obstacle built at run time takes either a ready animation or a sprite
 * container; the container route also gives the collision shape its corners, while the animation
 * route only passes the model to its attribute.
 */
#include "model/catalogue/KXModelAssetObstacle.h"

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeSound.h"

using namespace cc;

namespace {

const CCSize kNoSpritesShapeSize(10.0f, 10.0f);

}  // namespace

KXModelAssetObstacle::KXModelAssetObstacle(const std::string& name) : KXModelAsset(kClassName, name) {
  m_animationGroup = addAttributeOfKind<KXPAttributeGroup>("Animation");
  m_idleAnimation = addAttributeOfKind<KXPAttributeAnimation>("Idle Animation", 0, m_animationGroup);
  m_defeatedAnimation = addAttributeOfKind<KXPAttributeAnimation>("Defeated Animation", 0, m_animationGroup);
  m_soundGroup = addAttributeOfKind<KXPAttributeGroup>("Sound");
  m_idleSound = addAttributeOfKind<KXPAttributeSound>("Idle Sound", 0, m_soundGroup);
  m_deathSound = addAttributeOfKind<KXPAttributeSound>("Death Sound", 0, m_soundGroup);
  m_wakeUpSound = addAttributeOfKind<KXPAttributeSound>("WakeUp Sound", 0, m_soundGroup);
}

KXModelAnimation* KXModelAssetObstacle::idleAnimation() const {
  return dynamic_cast<KXModelAnimation*>(m_idleAnimation->animation());
}

KXModelAnimation* KXModelAssetObstacle::defeatedAnimation() const {
  return dynamic_cast<KXModelAnimation*>(m_defeatedAnimation->animation());
}

KXModelSound* KXModelAssetObstacle::idleSound() const { return dynamic_cast<KXModelSound*>(m_idleSound->sound()); }

KXModelSound* KXModelAssetObstacle::deathSound() const { return dynamic_cast<KXModelSound*>(m_deathSound->sound()); }

KXModelSound* KXModelAssetObstacle::wakeUpSound() const { return dynamic_cast<KXModelSound*>(m_wakeUpSound->sound()); }

void KXModelAssetObstacle::setIdleAnimation(KXModel* animation) { m_idleAnimation->setAnimation(animation); }

void KXModelAssetObstacle::setIdleSpriteContainer(KXModelSpriteContainer* container) {
  if (container == nullptr) {
    // Without pictures there is no frame to measure, so the fixed size and a zero anchor offset
    // are used; the return leaves the idle animation as it was.
    makeShapeOf(kNoSpritesShapeSize, CCPointZero, collisionShape());
    return;
  }
  m_idleAnimation->setSpriteContainer(container);
  // Must follow the line above, because the container is read back from the attribute, not taken
  // from the argument; if the attribute holds none, the cast gives null and fitShapeToSprites adds
  // nothing.
  fitShapeToSprites(dynamic_cast<KXModelSpriteContainer*>(m_idleAnimation->spriteContainer()), collisionShape());
}

KXModelSpriteContainer* KXModelAssetObstacle::displaySprites() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_idleAnimation->spriteContainer());
}

KXModel* KXModelAssetObstacle::clone() const { return registerCopy(new KXModelAssetObstacle("Obstacle")); }
