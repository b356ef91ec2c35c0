#pragma once

#include "services/platform/KXAdObject.h"

// The "kiAd" network; on this platform it does nothing.
class KXAdIAd : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kiAd";
  static KXAdIAd* sharedInstance();

 private:
  KXAdIAd() : KXAdObject(kNetworkKey) {}
};
