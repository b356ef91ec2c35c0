#pragma once

#include "services/platform/KXAdObject.h"

// The "kFacebook" network; on this platform it logs its banner and interstitial calls.
class KXAdFacebook : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kFacebook";
  static KXAdFacebook* sharedInstance();

  void showBanner() override;
  void hideBanner() override;
  void showInterstitial() override;

 private:
  KXAdFacebook() : KXAdObject(kNetworkKey) {}
};
