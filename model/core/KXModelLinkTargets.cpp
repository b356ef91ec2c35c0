/*
 * Tests by dynamic_cast whether a model's class also implements a link interface, so a null model
 * or one of another class gives null.
 */
#include "model/core/KXModelLinkTargets.h"

#include "model/core/KXModel.h"

// The cast serves only as a test; the same KXModel pointer comes back, not the interface pointer.
KXModel* asSpriteContainer(KXModel* model) {
  return dynamic_cast<KXSpriteContainerLinkTarget*>(model) != nullptr ? model : nullptr;
}

KXModel* asAnimation(KXModel* model) {
  return dynamic_cast<KXAnimationLinkTarget*>(model) != nullptr ? model : nullptr;
}

KXModel* asSound(KXModel* model) { return dynamic_cast<KXSoundLinkTarget*>(model) != nullptr ? model : nullptr; }

KXModel* asParticlesEmitter(KXModel* model) {
  return dynamic_cast<KXParticlesEmitterLinkTarget*>(model) != nullptr ? model : nullptr;
}

KXSpriteContainerLinkTarget* spriteContainerTarget(KXModel* model) {
  return dynamic_cast<KXSpriteContainerLinkTarget*>(model);
}

KXAnimationLinkTarget* animationTarget(KXModel* model) { return dynamic_cast<KXAnimationLinkTarget*>(model); }
