/*
 * Holds one animation attribute, made in the constructor, and returns its model through a cast
 * that gives null when no animation of that class is set.
 */
#include "model/catalogue/KXModelComponentRotationMapper.h"

#include "model/catalogue/KXModelAnimation.h"
#include "model/core/KXPAttributeAnimation.h"

KXModelComponentRotationMapper::KXModelComponentRotationMapper() : KXModelComponent(kClassName) {
  m_animation = addAttributeOfKind<KXPAttributeAnimation>(kAnimation);
}

KXModelAnimation* KXModelComponentRotationMapper::animation() const {
  return dynamic_cast<KXModelAnimation*>(m_animation->animation());
}

KXModel* KXModelComponentRotationMapper::clone() const { return registerCopy(new KXModelComponentRotationMapper()); }
