/*
 * Ends a rewarded video immediately by calling back into KXAdController before showRewardedVideo()
 * returns.
 */
#include "services/platform/KXAdHeyzap.h"

#include "services/platform/KXAdController.h"

KXAdHeyzap* KXAdHeyzap::sharedInstance() {
  static KXAdHeyzap* const instance = new KXAdHeyzap();
  return instance;
}

void KXAdHeyzap::showRewardedVideo() { KXAdController::sharedInstance()->rewardedVideoFinished(); }
