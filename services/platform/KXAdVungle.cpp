/*
 * Reports a rewarded video finished at once, through the same controller call as KXAdHeyzap.
 */
#include "services/platform/KXAdVungle.h"

#include "services/platform/KXAdController.h"

KXAdVungle* KXAdVungle::sharedInstance() {
  static KXAdVungle* const instance = new KXAdVungle();
  return instance;
}

void KXAdVungle::showRewardedVideo() { KXAdController::sharedInstance()->rewardedVideoFinished(); }
