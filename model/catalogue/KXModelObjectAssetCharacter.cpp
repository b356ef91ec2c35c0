/*
 * Answers questions about a character's animations, sounds and effects by passing each one to the
 * linked character asset. Every getter goes through characterAsset() and the ask helper, which
 * supplies an empty answer when there is no such asset. Nothing is cached, so a newly linked asset
 * takes effect with the next call. The acceptsAsset override narrows what the base class lets be
 * linked.
 */
#include "model/catalogue/KXModelObjectAssetCharacter.h"

#include "model/catalogue/KXModelAssetCharacter.h"

namespace {

// The asset's answer, or the empty one without an asset.
template <class Result>
Result ask(const KXModelAssetCharacter* asset, Result (KXModelAssetCharacter::*question)() const) {
  // Result is deduced from the member pointer, and Result() is value-initialised, so one helper
  // serves pointers, flags and numbers. A new question must be a const method of the asset without
  // parameters.
  return asset != nullptr ? (asset->*question)() : Result();
}

}  // namespace

KXModelObjectAssetCharacter::KXModelObjectAssetCharacter(const std::string& className)
    : KXModelObjectAsset(className) {}

KXModelAssetCharacter* KXModelObjectAssetCharacter::characterAsset() const {
  // The cast gives null both for no asset and for one of another kind, so ask has a single case to
  // handle.
  return dynamic_cast<KXModelAssetCharacter*>(asset());
}

KXModelAnimation* KXModelObjectAssetCharacter::defaultAnimation() const {
  return ask(characterAsset(), &KXModelAssetCharacter::defaultAnimation);
}
KXModelAnimation* KXModelObjectAssetCharacter::shootingAnimation() const {
  return ask(characterAsset(), &KXModelAssetCharacter::shootingAnimation);
}
KXModelAnimation* KXModelObjectAssetCharacter::bulletAnimation() const {
  return ask(characterAsset(), &KXModelAssetCharacter::bulletAnimation);
}
KXModelAnimation* KXModelObjectAssetCharacter::jumpAnimation() const {
  return ask(characterAsset(), &KXModelAssetCharacter::jumpAnimation);
}
KXModelAnimation* KXModelObjectAssetCharacter::moveAnimation() const {
  return ask(characterAsset(), &KXModelAssetCharacter::moveAnimation);
}
KXModelAnimation* KXModelObjectAssetCharacter::defeatedAnimation() const {
  return ask(characterAsset(), &KXModelAssetCharacter::defeatedAnimation);
}
KXModelSound* KXModelObjectAssetCharacter::jumpSound() const {
  return ask(characterAsset(), &KXModelAssetCharacter::jumpSound);
}
KXModelSound* KXModelObjectAssetCharacter::shootSound() const {
  return ask(characterAsset(), &KXModelAssetCharacter::shootSound);
}
KXModelSound* KXModelObjectAssetCharacter::defeatedSound() const {
  return ask(characterAsset(), &KXModelAssetCharacter::defeatedSound);
}
KXModelSound* KXModelObjectAssetCharacter::groundCollisionSound() const {
  return ask(characterAsset(), &KXModelAssetCharacter::groundCollisionSound);
}
bool KXModelObjectAssetCharacter::castShadow() const {
  return ask(characterAsset(), &KXModelAssetCharacter::castShadow);
}
bool KXModelObjectAssetCharacter::autoTilt() const { return ask(characterAsset(), &KXModelAssetCharacter::autoTilt); }
float KXModelObjectAssetCharacter::fallAttribute() const {
  // Since the empty answer is 0, a caller that must tell a missing asset from a real 0 has to
  // check characterAsset() itself.
  return ask(characterAsset(), &KXModelAssetCharacter::fallAttribute);
}
float KXModelObjectAssetCharacter::cameraShake() const {
  return ask(characterAsset(), &KXModelAssetCharacter::cameraShake);
}
float KXModelObjectAssetCharacter::cameraFlash() const {
  return ask(characterAsset(), &KXModelAssetCharacter::cameraFlash);
}

// The default constructor argument gives the copy this class's name, whatever name the source was
// built with.
KXModel* KXModelObjectAssetCharacter::clone() const { return registerCopy(new KXModelObjectAssetCharacter()); }

bool KXModelObjectAssetCharacter::acceptsAsset(const KXModel& model) const {
  // The base class applies this test when an asset is set and when links are loaded, so a general
  // asset is unlinked in both cases.
  return dynamic_cast<const KXModelAssetCharacter*>(&model) != nullptr;
}
