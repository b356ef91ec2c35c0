#pragma once

#include "services/platform/KXAdObject.h"

// The "kLeadBolt" network; on this platform it does nothing but clear its interstitial flag when asked to hide it.
class KXAdLeadBolt : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kLeadBolt";
  static KXAdLeadBolt* sharedInstance();

  void hideInterstitial() override;

 private:
  KXAdLeadBolt() : KXAdObject(kNetworkKey) {}
};
