#pragma once

#include <string>

#include "model/catalogue/KXModelObjectAsset.h"

class KXModelAnimation;
class KXModelAssetCharacter;

// A player character placed on a level section. It has no values of its own: every question is
// answered by its character asset (null, false or 0 while it links none).
class KXModelObjectAssetCharacter : public KXModelObjectAsset {
 public:
  static constexpr const char* kClassName = "KXModelObjectAssetCharacter";

  explicit KXModelObjectAssetCharacter(const std::string& className = kClassName);

  KXModelAssetCharacter* characterAsset() const;
  KXModelAnimation* defaultAnimation() const;
  KXModelAnimation* shootingAnimation() const;
  KXModelAnimation* bulletAnimation() const;
  KXModelAnimation* jumpAnimation() const;
  KXModelAnimation* moveAnimation() const;
  KXModelAnimation* defeatedAnimation() const;
  KXModelSound* jumpSound() const;
  KXModelSound* shootSound() const;
  KXModelSound* defeatedSound() const;
  KXModelSound* groundCollisionSound() const;
  bool castShadow() const;
  bool autoTilt() const;
  float fallAttribute() const;
  float cameraShake() const;
  float cameraFlash() const;

  // A registered character object copied from this one.
  KXModel* clone() const override;

 protected:
  bool acceptsAsset(const KXModel& model) const override;
  const char* acceptedAsset() const override { return "a character asset"; }
};
