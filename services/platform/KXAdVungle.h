#pragma once

#include "services/platform/KXAdObject.h"

// The "kVungle" network; on this platform it finishes a rewarded video at once.
class KXAdVungle : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kVungle";
  static KXAdVungle* sharedInstance();

  void showRewardedVideo() override;
  bool isRewardedVideoAvailable() override { return true; }

 private:
  KXAdVungle() : KXAdObject(kNetworkKey) {}
};
