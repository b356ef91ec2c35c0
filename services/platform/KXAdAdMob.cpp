/*
 * Hands out one shared ad object, made on the first request, whose banner and interstitial calls
 * each write a log line.
 */
#include "services/platform/KXAdAdMob.h"

#include "platform/DebugLog.h"

KXAdAdMob* KXAdAdMob::sharedInstance() {
  static KXAdAdMob* const instance = new KXAdAdMob();
  return instance;
}

void KXAdAdMob::showBanner() { debugLog("[KXAdAdMob] show banner"); }

void KXAdAdMob::hideBanner() { debugLog("[KXAdAdMob] hide banner"); }

void KXAdAdMob::showInterstitial() { debugLog("[KXAdAdMob] show interstitial"); }
