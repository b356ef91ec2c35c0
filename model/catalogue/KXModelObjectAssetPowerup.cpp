/*
 * Answers questions about a placed powerup by asking the asset it links to, and keeps no settings
 * of its own. Each getter finds the asset again through powerupAsset() and passes it to ask() with
 * the matching asset method, so a change to the asset shows at the next call. Without a powerup
 * asset the getters return empty values, which a caller cannot tell from an asset that really
 * holds zero or nothing.
 */
#include "model/catalogue/KXModelObjectAssetPowerup.h"

#include "model/catalogue/KXModelAssetPowerup.h"

namespace {

// The asset's answer, or the empty one without an asset.
template <class Result>
Result ask(const KXModelAssetPowerup* asset, Result (KXModelAssetPowerup::*question)() const) {
  // Result is deduced from the asset's method, and Result() is its zero value: 0 for numbers,
  // false for flags, an empty string for text and null for pointers such as the sounds.
  return asset != nullptr ? (asset->*question)() : Result();
}

}  // namespace

KXModelObjectAssetPowerup::KXModelObjectAssetPowerup(const std::string& className) : KXModelObjectAsset(className) {}

KXModelAssetPowerup* KXModelObjectAssetPowerup::powerupAsset() const {
  // A linked asset of another class gives null here, and so counts as no asset in the getters
  // below.
  return dynamic_cast<KXModelAssetPowerup*>(asset());
}

std::string KXModelObjectAssetPowerup::powerupType() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::powerupType);
}
int KXModelObjectAssetPowerup::rewardCoins() const { return ask(powerupAsset(), &KXModelAssetPowerup::rewardCoins); }
int KXModelObjectAssetPowerup::rewardPoints() const { return ask(powerupAsset(), &KXModelAssetPowerup::rewardPoints); }
bool KXModelObjectAssetPowerup::showCoinReward() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::showCoinReward);
}
bool KXModelObjectAssetPowerup::showPointsReward() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::showPointsReward);
}
float KXModelObjectAssetPowerup::duration() const { return ask(powerupAsset(), &KXModelAssetPowerup::duration); }
int KXModelObjectAssetPowerup::appearanceChance() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::appearanceChance);
}
float KXModelObjectAssetPowerup::cameraShake() const { return ask(powerupAsset(), &KXModelAssetPowerup::cameraShake); }
float KXModelObjectAssetPowerup::cameraFlash() const { return ask(powerupAsset(), &KXModelAssetPowerup::cameraFlash); }
std::string KXModelObjectAssetPowerup::animationPlacement() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::animationPlacement);
}
std::string KXModelObjectAssetPowerup::animationBehaviour() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::animationBehaviour);
}
KXModelAnimation* KXModelObjectAssetPowerup::idleAnimation() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::idleAnimation);
}
KXModelSound* KXModelObjectAssetPowerup::startSound() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::startSound);
}
KXModelSound* KXModelObjectAssetPowerup::endSound() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::endSound);
}
KXModelSound* KXModelObjectAssetPowerup::idleSound() const {
  return ask(powerupAsset(), &KXModelAssetPowerup::idleSound);
}

KXModel* KXModelObjectAssetPowerup::clone() const { return registerCopy(new KXModelObjectAssetPowerup()); }

bool KXModelObjectAssetPowerup::acceptsAsset(const KXModel& model) const {
  // The same class test as in powerupAsset(), so a model accepted here is one the getters can
  // read. Classes derived from the powerup asset pass too.
  return dynamic_cast<const KXModelAssetPowerup*>(&model) != nullptr;
}
