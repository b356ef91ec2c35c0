#pragma once

#include "services/platform/KXAdObject.h"

// The "kAppLovin" network; on this platform it does nothing.
class KXAdAppLovin : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kAppLovin";
  static KXAdAppLovin* sharedInstance();

 private:
  KXAdAppLovin() : KXAdObject(kNetworkKey) {}
};
