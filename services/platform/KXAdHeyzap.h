#pragma once

#include "services/platform/KXAdObject.h"

// The "kHeyzap" network; on this platform it finishes a rewarded video at once.
class KXAdHeyzap : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kHeyzap";
  static KXAdHeyzap* sharedInstance();

  void showRewardedVideo() override;
  bool isRewardedVideoAvailable() override { return true; }

 private:
  KXAdHeyzap() : KXAdObject(kNetworkKey) {}
};
