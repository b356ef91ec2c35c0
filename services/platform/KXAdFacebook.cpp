/*
 * Logs banner and interstitial calls through debugLog and leaves the visibility flags alone, so
 * isBannerVisible() stays false after showBanner().
 */
#include "services/platform/KXAdFacebook.h"

#include "platform/DebugLog.h"

KXAdFacebook* KXAdFacebook::sharedInstance() {
  static KXAdFacebook* const instance = new KXAdFacebook();
  return instance;
}

void KXAdFacebook::showBanner() { debugLog("[KXAdFacebook] show banner"); }

void KXAdFacebook::hideBanner() { debugLog("[KXAdFacebook] hide banner"); }

void KXAdFacebook::showInterstitial() { debugLog("[KXAdFacebook] show interstitial"); }
