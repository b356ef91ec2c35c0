#pragma once

#include "services/platform/KXAdObject.h"

// The "kAdMob" network; on this platform it logs its banner and interstitial calls.
class KXAdAdMob : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kAdMob";
  static KXAdAdMob* sharedInstance();

  void showBanner() override;
  void hideBanner() override;
  void showInterstitial() override;

 private:
  KXAdAdMob() : KXAdObject(kNetworkKey) {}
};
