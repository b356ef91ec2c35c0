/*
 * Declares the settings of a button that sells power-ups or ad removal and decides on which builds
 * it appears. The getters read straight through to the attributes, while attributeChanged shows or
 * hides the ones that depend on the type, the purchase method and the buy-and-use flag. Visibility
 * rests on two run-time fields, a counter and a shown mark: resetInterval starts the count,
 * countDown moves it, and markShown hides the button until either of those runs again. Loading
 * ends with a reset, so the count starts from the loaded interval. The power-up list is filled at
 * construction and can be refreshed for all registered buttons at once.
 */
#include "model/catalogue/KXModelObjectButtonPurchase.h"

#include <vector>

#include <climits>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;

namespace {

const char* const kPowerupSelection = "Powerup Selection";
const char* const kType = "Type";
const char* const kVisibilityThreshold = "Visibility Threshold";
const char* const kInterval = "Interval";
const char* const kMonetization = "Monetization";
const char* const kBuyAndUse = "Buy And Use";
const char* const kQuantity = "Quantity";
const char* const kPurchaseComplete = "Purchase Complete";
const char* const kPurchaseMethod = "Purchase Method";
const char* const kPrice = "Price";
const char* const kOneTimePurchase = "One Time Purchase";
const char* const kStoreIdentifier = "Store Identifier";
const char* const kAdNetwork = "Ad Network";
// Older documents flag a store purchase with this key instead of "Purchase Method".
const char* const kLegacyInAppPurchase = "In App Purchase";

using Button = KXModelObjectButtonPurchase;
// Each pair holds the stored key first and the label second; the code compares only the keys, so a
// label can change without touching the logic.
const kx_buttons::Items kTypeItems = {{Button::kPurchasePowerup, "Action"}, {Button::kPurchaseRemoveAds, "Remove Ads"}};
const kx_buttons::Items kMethodItems = {{Button::kInGameCurrency, "In Game Currency"},
                                        {Button::kInAppPurchase, "In App Purchase"},
                                        {Button::kRewardedVideos, "Rewarded Videos"}};
const kx_buttons::Items kAdNetworkItems = {{"kHeyzap", "HeyZap"}};

}  // namespace

KXModelObjectButtonPurchase::KXModelObjectButtonPurchase() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Purchase Button");
  // The inherited action attribute is reused under another name, so the power-up selection needs
  // no attribute of its own.
  actionAttribute()->setName(kPowerupSelection);
  m_type = kx_buttons::addEnum(this, kType, kTypeItems);
  m_visibilityThreshold = addAttributeOfKind<KXPAttributeFloat>(kVisibilityThreshold);
  m_visibilityThreshold->setDefaultValue(0.0f);
  m_interval = addAttributeOfKind<KXPAttributeFloat>(kInterval);
  m_interval->setDefaultValue(0.0f);
  m_monetization = addAttributeOfKind<KXPAttributeGroup>(kMonetization);
  // Passing m_monetization makes the attribute a child of that group; the attributes added before
  // it stay outside.
  m_buyAndUse = addAttributeOfKind<KXPAttributeBoolean>(kBuyAndUse, 0, m_monetization);
  m_buyAndUse->setDefaultValue(false);
  m_quantity = addAttributeOfKind<KXPAttributeFloat>(kQuantity, 0, m_monetization);
  m_quantity->setDefaultValue(1.0f);
  m_purchaseComplete = addAttributeOfKind<KXPAttributeSound>(kPurchaseComplete, 0, m_monetization);
  m_purchaseMethod = kx_buttons::addEnum(this, kPurchaseMethod, kMethodItems, m_monetization);
  m_price = addAttributeOfKind<KXPAttributeFloat>(kPrice, 0, m_monetization);
  m_price->setDefaultValue(0.0f);
  m_oneTimePurchase = addAttributeOfKind<KXPAttributeBoolean>(kOneTimePurchase, 0, m_monetization);
  m_oneTimePurchase->setDefaultValue(false);
  m_storeIdentifier = addAttributeOfKind<KXPAttributeString>(kStoreIdentifier, 0, m_monetization);
  m_storeIdentifier->setDefaultValue("");
  // The identifier and the ad network start hidden and the price visible, which is the state
  // attributeChanged gives for the in-game currency method.
  m_storeIdentifier->hide();
  m_adNetwork = kx_buttons::addEnum(this, kAdNetwork, kAdNetworkItems, m_monetization);
  m_adNetwork->hide();
  // Each call anchors on the attribute placed by the call before, giving the order action, type,
  // visibility threshold, interval. Reordering these calls would anchor on an attribute that has
  // not been moved yet.
  kx_buttons::placeAfter(this, m_type, actionAttribute());
  kx_buttons::placeAfter(this, m_visibilityThreshold, m_type);
  kx_buttons::placeAfter(this, m_interval, m_visibilityThreshold);
  refreshPowerupList();
}

std::string KXModelObjectButtonPurchase::purchaseType() const { return m_type->value(); }
std::string KXModelObjectButtonPurchase::purchaseMethod() const { return m_purchaseMethod->value(); }
bool KXModelObjectButtonPurchase::isInAppPurchase() const { return m_purchaseMethod->value() == kInAppPurchase; }
bool KXModelObjectButtonPurchase::isRewardedVideos() const { return m_purchaseMethod->value() == kRewardedVideos; }
float KXModelObjectButtonPurchase::visibilityThreshold() const { return m_visibilityThreshold->value(); }
// An "Interval" of 2.9 counts as 2, and 0.5 becomes 0, which isVisibleNow treats as shown on every
// build.
int KXModelObjectButtonPurchase::interval() const { return m_interval->intValue(); }
bool KXModelObjectButtonPurchase::buyAndUse() const { return m_buyAndUse->value(); }
int KXModelObjectButtonPurchase::quantity() const { return m_quantity->intValue(); }

// The result is null when the attribute refers to no sound model, so callers must check it.
KXModelSound* KXModelObjectButtonPurchase::purchaseCompleteSound() const {
  return dynamic_cast<KXModelSound*>(m_purchaseComplete->sound());
}

float KXModelObjectButtonPurchase::price() const { return m_price->value(); }
bool KXModelObjectButtonPurchase::oneTimePurchase() const { return m_oneTimePurchase->value(); }
std::string KXModelObjectButtonPurchase::storeIdentifier() const { return m_storeIdentifier->value(); }
std::string KXModelObjectButtonPurchase::adNetwork() const { return m_adNetwork->value(); }

void KXModelObjectButtonPurchase::resetInterval() {
  // Copies the interval as it is now. A later change of "Interval" does not move the running
  // count, though isVisibleNow divides by the new value at once.
  m_intervalCounter = interval();
  m_shownMark = false;
}

void KXModelObjectButtonPurchase::countDown() {
  // Stops at the bottom of the range rather than wrapping round to a large count.
  if (m_intervalCounter > INT_MIN) --m_intervalCounter;
  m_shownMark = false;
}

void KXModelObjectButtonPurchase::markShown() { m_shownMark = true; }

// With interval 3 the count starts at 3, and (3 - 1) % 3 = 2 hides the button. Count 2 leaves 1
// and hides it too, count 1 leaves 0 and shows it, and the next shown counts are -2 and -5.
// Interval 1 always leaves 0. A negative interval works too, since the sign of the divisor does
// not affect a zero remainder.
bool KXModelObjectButtonPurchase::isVisibleNow() const {
  if (m_shownMark) return false;
  const int every = interval();
  // This also keeps zero away from the remainder below, where it would be a division by zero.
  if (every == 0) return true;
  // In 64 bits: the lowest count less one, and the lowest count over -1, leave the int range.
  return (static_cast<long long>(m_intervalCounter) - 1) % every == 0;
}

void KXModelObjectButtonPurchase::refreshPowerupList() { kx_buttons::refreshPowerupList(actionAttribute()); }

void KXModelObjectButtonPurchase::refreshAll() {
  // The switch stops only this bulk refresh; a direct call of refreshPowerupList on one button
  // still works.
  if (!KXModelController::autoRefreshEnabled()) return;
  const std::vector<KXModel*> buttons = KXModelController::sharedInstance()->modelsOfClass(kClassName);
  if (buttons.empty()) return;
  // The assets do not change while the buttons refresh: one list serves them all.
  const std::vector<kx_buttons::AssetItem> items = kx_buttons::powerupItems();
  for (KXModel* model : buttons) {
    if (auto* button = dynamic_cast<KXModelObjectButtonPurchase*>(model)) {
      kx_buttons::refreshPowerupList(button->actionAttribute(), items);
    }
  }
}

void KXModelObjectButtonPurchase::loadAttributes(const CCDictionary* entry) {
  // The base load comes first so that the older key can override the purchase method it has read.
  KXModelObjectButton::loadAttributes(entry);
  if (entry != nullptr) {
    if (const CCDictionary* legacy = dynamic_cast<const CCDictionary*>(entry->objectForKey(kLegacyInAppPurchase))) {
      // Only a true flag changes anything; a false one leaves the loaded method alone.
      if (legacy->valueForKey("value")->boolValue()) m_purchaseMethod->setValue(kInAppPurchase);
    }
  }
  kx_buttons::reportUnknownKey(m_type, kTypeItems);
  kx_buttons::reportUnknownKey(m_purchaseMethod, kMethodItems);
  kx_buttons::reportUnknownKey(m_adNetwork, kAdNetworkItems);
  // Must follow the load, because the count starts from the interval just read.
  resetInterval();
}

KXModel* KXModelObjectButtonPurchase::clone() const { return registerCopy(new KXModelObjectButtonPurchase()); }

void KXModelObjectButtonPurchase::attributeChanged(KXPAttribute* attribute) {
  if (attribute == nullptr) return;
  if (attribute == m_type) {
    const std::string& type = m_type->value();
    // The two tests cover the known types only, so an unknown type leaves the action as visible as
    // it was.
    if (type == kPurchasePowerup) actionAttribute()->show();
    if (type == kPurchaseRemoveAds) actionAttribute()->hide();
  } else if (attribute == m_purchaseMethod) {
    const std::string& method = m_purchaseMethod->value();
    // For a known method exactly one of the three attributes below ends up shown. Without this
    // check an unknown key would hide all three.
    if (method == kInGameCurrency || method == kInAppPurchase || method == kRewardedVideos) {
      kx_attributes::setShown(m_price, method == kInGameCurrency);
      kx_attributes::setShown(m_storeIdentifier, method == kInAppPurchase);
      kx_attributes::setShown(m_adNetwork, method == kRewardedVideos);
    }
  } else if (attribute == m_buyAndUse) {
    // Hiding affects display only: quantity() still returns the attribute's value while "Buy And
    // Use" is on.
    kx_attributes::setShown(m_quantity, !m_buyAndUse->value());
  }
}
