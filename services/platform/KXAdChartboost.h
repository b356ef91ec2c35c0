#pragma once

#include "services/platform/KXAdObject.h"

// The "kChartboost" network; on this platform it does nothing.
class KXAdChartboost : public KXAdObject {
 public:
  static constexpr const char* kNetworkKey = "kChartboost";
  static KXAdChartboost* sharedInstance();

 private:
  KXAdChartboost() : KXAdObject(kNetworkKey) {}
};
