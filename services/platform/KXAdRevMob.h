#pragma once

#include "services/platform/KXAdObject.h"

// The "kRevMob" network; on this platform it does nothing.
class KXAdRevMob : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kRevMob";
  static KXAdRevMob* sharedInstance();

 private:
  KXAdRevMob() : KXAdObject(kNetworkKey) {}
};
