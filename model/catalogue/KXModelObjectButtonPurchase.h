#pragma once

#include <string>

#include "model/catalogue/KXModelObjectButton.h"

class KXPAttributeString;

// A button that buys stock of a power-up or the removal of ads, paid with coins, a store purchase or
// a rewarded video. Its "Action" is stored as "Powerup Selection" and holds the power-up asset's id.
// It can be shown on every n-th build of its screen only ("Interval" n).
class KXModelObjectButtonPurchase : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonPurchase";
  // "Type" keys.
  static constexpr const char* kPurchasePowerup = "kPurchasePowerup";
  static constexpr const char* kPurchaseRemoveAds = "kPurchaseRemoveAds";
  // "Purchase Method" keys.
  static constexpr const char* kInGameCurrency = "kInGameCurrency";
  static constexpr const char* kInAppPurchase = "kInAppPurchase";
  static constexpr const char* kRewardedVideos = "kRewardedVideos";

  KXModelObjectButtonPurchase();

  std::string purchaseType() const;
  std::string purchaseMethod() const;
  bool isInAppPurchase() const;
  bool isRewardedVideos() const;
  float visibilityThreshold() const;
  // Truncated.
  int interval() const;
  bool buyAndUse() const;
  // Truncated.
  int quantity() const;
  KXModelSound* purchaseCompleteSound() const;
  float price() const;  // coins
  bool oneTimePurchase() const;
  std::string storeIdentifier() const;
  std::string adNetwork() const;

  // The interval count starts again at "Interval"; the loader resets every purchase button.
  void resetInterval();
  // One build of the button: the count goes down by one and the shown mark clears.
  void countDown();
  void markShown();
  // Not after markShown; always for "Interval" 0; otherwise when the count less one is a multiple of
  // the interval (the count goes negative after a few builds).
  bool isVisibleNow() const;
  int intervalCounter() const { return m_intervalCounter; }

  // See kx_buttons::refreshPowerupList.
  void refreshPowerupList();
  // Every purchase button refreshes its list, only while the automatic refresh is on.
  static void refreshAll();

  // The object's entry; then the older key "In App Purchase" (a true "value" selects the store
  // purchase); then the interval reset. Keys that are none of their choices are reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // Replaces the button's rule: "Type", "Purchase Method" and "Buy And Use" decide what is shown.
  void attributeChanged(KXPAttribute* attribute) override;

 private:
  KXPAttributeEnum* m_type;
  KXPAttributeFloat* m_visibilityThreshold;
  KXPAttributeFloat* m_interval;
  KXPAttributeGroup* m_monetization;
  KXPAttributeBoolean* m_buyAndUse;
  KXPAttributeFloat* m_quantity;
  KXPAttributeSound* m_purchaseComplete;
  KXPAttributeEnum* m_purchaseMethod;
  KXPAttributeFloat* m_price;  // coins
  KXPAttributeBoolean* m_oneTimePurchase;
  KXPAttributeString* m_storeIdentifier;
  KXPAttributeEnum* m_adNetwork;
  int m_intervalCounter = 0;  // builds; not stored
  bool m_shownMark = false;
};
