#pragma once

#include <string>

#include "model/catalogue/KXModelAsset.h"

class KXModelAnimation;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeGroup;
class KXPAttributeSound;
class KXPAttributeString;

// A player character: its animations and sounds, its light and tilt effects, what happens on the
// field when it dies, and how the player unlocks it. The character assets in registration order are
// the characters the progress store numbers, selects and unlocks. Its components include the
// character's own movement values and its selector icons.
class KXModelAssetCharacter : public KXModelAsset {
 public:
  static constexpr const char* kClassName = "KXModelAssetCharacter";
  // "Purchase Method" keys.
  static constexpr const char* kFree = "kFree";
  static constexpr const char* kInGameCurrency = "kInGameCurrency";
  static constexpr const char* kInAppPurchase = "kInAppPurchase";
  static constexpr const char* kRewardedVideos = "kRewardedVideos";
  static constexpr const char* kWebLink = "kWebLink";

  explicit KXModelAssetCharacter(const std::string& name);

  // The linked models, or null.
  KXModelAnimation* defaultAnimation() const;
  KXModelAnimation* shootingAnimation() const;
  // The projectile the character builds its bullets from.
  KXModelAnimation* bulletAnimation() const;
  // Plays once unless its animation model says otherwise.
  KXModelAnimation* jumpAnimation() const;
  KXModelAnimation* moveAnimation() const;
  KXModelAnimation* defeatedAnimation() const;
  KXModelSound* jumpSound() const;
  // Looped while shooting.
  KXModelSound* shootSound() const;
  KXModelSound* defeatedSound() const;
  // Played on landing.
  KXModelSound* groundCollisionSound() const;
  KXPAttributeAnimation* jumpAnimationAttribute() const { return m_jumpAnimation; }

  // Whether the character blocks light rays.
  bool castShadow() const;
  // Whether the body tilts with its horizontal speed.
  bool autoTilt() const;
  float gameOverDelay() const;  // seconds
  float cameraShake() const;
  float cameraFlash() const;
  // The speed at which a dead character falls.
  float fallAttribute() const;
  std::string purchaseMethod() const;
  // Coins.
  float price() const;
  // Truncated toward zero, saturating.
  int priceAsInt() const;
  std::string storeIdentifier() const;
  std::string webLink() const;
  std::string adNetwork() const;

  // The container "Default Animation" was built from.
  KXModelSpriteContainer* displaySprites() const override;
  // "Purchase Method" shows the value its method needs and hides the others.
  void attributeChanged(KXPAttribute* attribute) override;
  // The asset's entry; a purchase method or ad network that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // A registered character named "Untitled" with a copy of each component and of every attribute.
  KXModel* clone() const override;
  // The compound's links; then the icons that older documents linked directly ("Unlocked Animation",
  // "Locked Animation") move into a new icon component.
  void loadConnections(const cc::CCDictionary* entry) override;

 private:
  KXPAttributeAnimation* m_defaultAnimation;
  KXPAttributeGroup* m_animationGroup;
  KXPAttributeAnimation* m_shootingAnimation;
  KXPAttributeAnimation* m_bulletAnimation;
  KXPAttributeAnimation* m_jumpAnimation;
  KXPAttributeAnimation* m_moveAnimation;
  KXPAttributeAnimation* m_defeatedAnimation;
  KXPAttributeGroup* m_soundGroup;
  KXPAttributeSound* m_jumpSound;
  KXPAttributeSound* m_shootSound;
  KXPAttributeSound* m_defeatedSound;
  KXPAttributeSound* m_groundCollision;
  KXPAttributeGroup* m_gameplayEffects;
  KXPAttributeBoolean* m_castShadow;
  KXPAttributeBoolean* m_autoTilt;
  KXPAttributeGroup* m_gameOverEffects;
  KXPAttributeFloat* m_gameOverDelay;
  KXPAttributeFloat* m_cameraShake;
  KXPAttributeFloat* m_cameraFlash;
  KXPAttributeFloat* m_fallAttribute;
  KXPAttributeGroup* m_monetization;
  KXPAttributeEnum* m_purchaseMethod;
  KXPAttributeFloat* m_price;
  KXPAttributeString* m_storeIdentifier;
  KXPAttributeString* m_webLink;
  KXPAttributeEnum* m_adNetwork;
};
