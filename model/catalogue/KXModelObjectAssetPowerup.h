#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAsset.h"

class KXModelAnimation;
class KXModelAssetPowerup;

// A power-up placed on a level section. It has no values of its own: every question is answered by
// its power-up asset. Without one the appearance chance is 0 and every other answer is empty (null,
// 0, false or the empty key).
class KXModelObjectAssetPowerup : public KXModelObjectAsset {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetPowerup";

  explicit KXModelObjectAssetPowerup(const std::string& className = kClassName);

  KXModelAssetPowerup* powerupAsset() const;
  std::string powerupType() const;
  int rewardCoins() const;
  int rewardPoints() const;
  bool showCoinReward() const;
  bool showPointsReward() const;
  float duration() const;        // seconds
  int appearanceChance() const;  // percent
  float cameraShake() const;
  float cameraFlash() const;
  std::string animationPlacement() const;
  std::string animationBehaviour() const;
  KXModelAnimation* idleAnimation() const;
  KXModelSound* startSound() const;
  KXModelSound* endSound() const;
  // The asset's "Idle Sound".
  KXModelSound* idleSound() const override;

  // A registered power-up object copied from this one.
  KXModel* clone() const override;

 protected:
  bool acceptsAsset(const KXModel& model) const override;
  const char* acceptedAsset() const override { return "a power-up asset"; }
};
