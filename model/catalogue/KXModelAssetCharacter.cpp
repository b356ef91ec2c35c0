/*
 * Declares a character's animations, sounds, effects and purchase settings as grouped attributes
 * and offers typed reads of them. The getters hold no state of their own: each asks its attribute
 * at the time of the call, so a changed link or value shows at once. A change of purchase method
 * decides which of four detail fields is visible. After loading, the two enum keys are checked,
 * and loading the connections turns icon links of the older form into a component.
 */
#include "model/catalogue/KXModelAssetCharacter.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelComponentCharacterIcon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;
using namespace kx_attributes;

namespace {

const char* const kUnlockedAnimation = "Unlocked Animation";
const char* const kLockedAnimation = "Locked Animation";

using Character = KXModelAssetCharacter;

// Each pair is the label and then the stored key. The constructor and the check after loading
// share this table, but attributeChanged lists the keys by hand, so a new method has to be added
// there too or its choice will leave the detail fields as they were.
const EnumItems kPurchaseMethodItems = {{"Free", Character::kFree},
                                        {"In Game Currency", Character::kInGameCurrency},
                                        {"In App Purchase", Character::kInAppPurchase},
                                        {"Rewarded Videos", Character::kRewardedVideos},
                                        {"Web Link", Character::kWebLink}};
const EnumItems kAdNetworkItems = {{"HeyZap", "kHeyzap"}};

// The attribute hands out a general model, so the cast gives null both when nothing is linked and
// when the linked model is of another class. The attribute itself must not be null.
KXModelAnimation* animationOf(const KXPAttributeAnimation* attribute) {
  return dynamic_cast<KXModelAnimation*>(attribute->animation());
}

KXModelSound* soundOf(const KXPAttributeSound* attribute) { return dynamic_cast<KXModelSound*>(attribute->sound()); }

// The id under "value" of the entry's sub-dictionary, or -1 when there is no such sub-dictionary.
int legacyIconId(const CCDictionary* entry, const char* key) {
  const CCDictionary* links = dynamic_cast<const CCDictionary*>(entry->objectForKey(key));
  return links != nullptr ? links->valueForKey("value")->intValue() : -1;
}

}  // namespace

KXModelAssetCharacter::KXModelAssetCharacter(const std::string& name) : KXModelAsset(kClassName, name) {
  m_defaultAnimation = addAttributeOfKind<KXPAttributeAnimation>("Default Animation");
  m_animationGroup = addAttributeOfKind<KXPAttributeGroup>("Animation");
  // Each group is passed on by its member pointer, so it has to be created before the first
  // attribute placed in it; in the other order an uninitialised pointer would be handed over.
  m_shootingAnimation = addAttributeOfKind<KXPAttributeAnimation>("Shooting Animation", 0, m_animationGroup);
  m_bulletAnimation = addAttributeOfKind<KXPAttributeAnimation>("Bullet Animation", 0, m_animationGroup);
  m_jumpAnimation = addAttributeOfKind<KXPAttributeAnimation>("Jump Animation", 0, m_animationGroup);
  // Set on the attribute before any animation is linked; the other animation attributes keep the
  // loop flag they are created with.
  m_jumpAnimation->setLooped(false);
  m_moveAnimation = addAttributeOfKind<KXPAttributeAnimation>("Move Animation", 0, m_animationGroup);
  m_defeatedAnimation = addAttributeOfKind<KXPAttributeAnimation>("Defeated Animation", 0, m_animationGroup);
  m_soundGroup = addAttributeOfKind<KXPAttributeGroup>("Sound");
  m_jumpSound = addAttributeOfKind<KXPAttributeSound>("Jump Sound", 0, m_soundGroup);
  m_shootSound = addAttributeOfKind<KXPAttributeSound>("Shoot Sound", 0, m_soundGroup);
  m_defeatedSound = addAttributeOfKind<KXPAttributeSound>("Defeated Sound", 0, m_soundGroup);
  m_groundCollision = addAttributeOfKind<KXPAttributeSound>("Ground Collision", 0, m_soundGroup);
  m_gameplayEffects = addAttributeOfKind<KXPAttributeGroup>("Gameplay Effects");
  m_castShadow = addAttributeOfKind<KXPAttributeBoolean>("Cast Shadow", 0, m_gameplayEffects);
  m_castShadow->setDefaultValue(true);
  m_autoTilt = addAttributeOfKind<KXPAttributeBoolean>("Auto Tilt", 0, m_gameplayEffects);
  m_autoTilt->setDefaultValue(false);
  m_gameOverEffects = addAttributeOfKind<KXPAttributeGroup>("Game Over Effects");
  m_gameOverDelay = addAttributeOfKind<KXPAttributeFloat>("Game Over Delay", 0, m_gameOverEffects);
  m_gameOverDelay->setDefaultValue(0.0f);
  m_cameraShake = addAttributeOfKind<KXPAttributeFloat>("Camera Shake", 0, m_gameOverEffects);
  m_cameraShake->setDefaultValue(0.0f);
  m_cameraFlash = addAttributeOfKind<KXPAttributeFloat>("Camera Flash", 0, m_gameOverEffects);
  m_cameraFlash->setDefaultValue(0.0f);
  m_fallAttribute = addAttributeOfKind<KXPAttributeFloat>("Fall Attribute", 0, m_gameOverEffects);
  m_fallAttribute->setDefaultValue(0.0f);
  m_monetization = addAttributeOfKind<KXPAttributeGroup>("Monetization");
  m_purchaseMethod = addEnum(this, "Purchase Method", kPurchaseMethodItems, 0, m_monetization);
  m_price = addAttributeOfKind<KXPAttributeFloat>("Price", 0, m_monetization);
  m_price->setDefaultValue(0.0f);
  // The price, store identifier, web link and ad network start hidden, which is the same state
  // attributeChanged sets for kFree.
  m_price->hide();
  m_storeIdentifier = addAttributeOfKind<KXPAttributeString>("Store Identifier", 0, m_monetization);
  m_storeIdentifier->setDefaultValue("");
  m_storeIdentifier->hide();
  m_webLink = addAttributeOfKind<KXPAttributeString>("Web Link", 0, m_monetization);
  m_webLink->setDefaultValue("");
  m_webLink->hide();
  m_adNetwork = addEnum(this, "Ad Network", kAdNetworkItems, 0, m_monetization);
  m_adNetwork->hide();
}

KXModelAnimation* KXModelAssetCharacter::defaultAnimation() const { return animationOf(m_defaultAnimation); }
KXModelAnimation* KXModelAssetCharacter::shootingAnimation() const { return animationOf(m_shootingAnimation); }
KXModelAnimation* KXModelAssetCharacter::bulletAnimation() const { return animationOf(m_bulletAnimation); }
KXModelAnimation* KXModelAssetCharacter::jumpAnimation() const { return animationOf(m_jumpAnimation); }
KXModelAnimation* KXModelAssetCharacter::moveAnimation() const { return animationOf(m_moveAnimation); }
KXModelAnimation* KXModelAssetCharacter::defeatedAnimation() const { return animationOf(m_defeatedAnimation); }
KXModelSound* KXModelAssetCharacter::jumpSound() const { return soundOf(m_jumpSound); }
KXModelSound* KXModelAssetCharacter::shootSound() const { return soundOf(m_shootSound); }
KXModelSound* KXModelAssetCharacter::defeatedSound() const { return soundOf(m_defeatedSound); }
KXModelSound* KXModelAssetCharacter::groundCollisionSound() const { return soundOf(m_groundCollision); }
bool KXModelAssetCharacter::castShadow() const { return m_castShadow->value(); }
bool KXModelAssetCharacter::autoTilt() const { return m_autoTilt->value(); }
float KXModelAssetCharacter::gameOverDelay() const { return m_gameOverDelay->value(); }
float KXModelAssetCharacter::cameraShake() const { return m_cameraShake->value(); }
float KXModelAssetCharacter::cameraFlash() const { return m_cameraFlash->value(); }
float KXModelAssetCharacter::fallAttribute() const { return m_fallAttribute->value(); }
std::string KXModelAssetCharacter::purchaseMethod() const { return m_purchaseMethod->value(); }
float KXModelAssetCharacter::price() const { return m_price->value(); }
int KXModelAssetCharacter::priceAsInt() const { return m_price->intValue(); }
std::string KXModelAssetCharacter::storeIdentifier() const { return m_storeIdentifier->value(); }
std::string KXModelAssetCharacter::webLink() const { return m_webLink->value(); }
std::string KXModelAssetCharacter::adNetwork() const { return m_adNetwork->value(); }

KXModelSpriteContainer* KXModelAssetCharacter::displaySprites() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_defaultAnimation->spriteContainer());
}

void KXModelAssetCharacter::attributeChanged(KXPAttribute* attribute) {
  KXModelAsset::attributeChanged(attribute);
  // The base has already seen the change; only a change of the method, recognised by its address,
  // affects the fields below.
  if (attribute != m_purchaseMethod) return;
  const std::string& method = m_purchaseMethod->value();
  // The comparison is by text. With a key outside the five, the fields stay as last set: if the
  // web link was visible, it remains so, and loadAttributes reports such a key after loading.
  if (method != kFree && method != kInGameCurrency && method != kInAppPurchase && method != kRewardedVideos &&
      method != kWebLink) {
    return;
  }
  // Every field is set on each change, so the previous method's field is hidden as well: going
  // from kInGameCurrency to kInAppPurchase hides the price and shows the store identifier. kFree
  // matches none of the four and hides them all.
  setShown(m_price, method == kInGameCurrency);
  setShown(m_storeIdentifier, method == kInAppPurchase);
  setShown(m_adNetwork, method == kRewardedVideos);
  setShown(m_webLink, method == kWebLink);
}

KXModel* KXModelAssetCharacter::clone() const { return registerCopy(new KXModelAssetCharacter("Untitled")); }

void KXModelAssetCharacter::loadAttributes(const CCDictionary* entry) {
  KXModelAsset::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(m_purchaseMethod, kPurchaseMethodItems);
  kx_catalogue::reportUnknownKey(m_adNetwork, kAdNetworkItems);
}

void KXModelAssetCharacter::loadConnections(const CCDictionary* entry) {
  KXModelAsset::loadConnections(entry);
  if (entry == nullptr) return;
  const int regular = legacyIconId(entry, kUnlockedAnimation);
  const int locked = legacyIconId(entry, kLockedAnimation);
  // With neither link there is nothing to move, and leaving here keeps an empty icon component
  // from being added to the character.
  if (regular == -1 && locked == -1) return;
  KXModelController* controller = KXModelController::sharedInstance();
  KXModelComponentCharacterIcon* icon = new KXModelComponentCharacterIcon();
  // The test against -1 must precede the lookup, as the cast would turn -1 into the id 4294967295.
  // An entry with only a locked icon of id 7 skips this call and sets just the locked one.
  if (regular != -1) icon->setRegularIcon(controller->modelById(static_cast<unsigned int>(regular)));
  if (locked != -1) icon->setLockedIcon(controller->modelById(static_cast<unsigned int>(locked)));
  // A refused icon goes on the keep list so that it is still alive when addComponent receives it
  // below.
  if (!controller->addModel(icon, -1)) controller->keepUntilClean(icon);
  addComponent(icon);
}
