/*
 * Shares one adapter, whose interstitial hide clears the base class's flag.
 */
#include "services/platform/KXAdLeadBolt.h"

KXAdLeadBolt* KXAdLeadBolt::sharedInstance() {
  static KXAdLeadBolt* const instance = new KXAdLeadBolt();
  return instance;
}

void KXAdLeadBolt::hideInterstitial() { m_interstitialVisible = false; }
