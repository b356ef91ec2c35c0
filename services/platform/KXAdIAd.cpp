/*
 * Hands out one adapter, built on the first call.
 */
#include "services/platform/KXAdIAd.h"

KXAdIAd* KXAdIAd::sharedInstance() {
  static KXAdIAd* const instance = new KXAdIAd();
  return instance;
}
