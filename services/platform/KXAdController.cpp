/*
 * Routes banner, interstitial and rewarded-video calls to shared network adapters picked by key. A
 * show call looks the adapter up, remembers it in a member pointer and forwards to it; hide and
 * query calls go to the remembered one. initAdNetworks() starts what the screens name and selects
 * the rewarded network. A rewarded video comes back through rewardedVideoFinished(), which the
 * adapter calls from inside its own showRewardedVideo(), so the reward callback runs before the
 * controller's showRewardedVideo() returns.
 */
#include "services/platform/KXAdController.h"

#include "model/catalogue/KXModelScreen.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"
#include "services/platform/KXAdAdMob.h"
#include "services/platform/KXAdAppLovin.h"
#include "services/platform/KXAdChartboost.h"
#include "services/platform/KXAdFacebook.h"
#include "services/platform/KXAdHeyzap.h"
#include "services/platform/KXAdIAd.h"
#include "services/platform/KXAdLeadBolt.h"
#include "services/platform/KXAdRevMob.h"
#include "services/platform/KXAdVungle.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"

namespace {

const char* const kNoAds = "kNoAds";
const char* const kCustom = "kCustom";

}  // namespace

KXAdController* KXAdController::sharedInstance() {
  static KXAdController* const instance = new KXAdController();
  return instance;
}

void KXAdController::start(KXAdObject* network) {
  network->init();
  m_startedNetworks.push_back(network);
}

void KXAdController::initAdNetworks() {
  debugLog("[KXAdController] init Ad Networks");
  // Clearing makes the list describe this run alone; the adapters themselves stay as they are.
  m_startedNetworks.clear();
  m_rewardedNetwork = KXAdHeyzap::sharedInstance();
  start(m_rewardedNetwork);
  // The rewarded network is started above this return, so removing ads leaves rewarded videos
  // working.
  if (KXPSettingsController::sharedInstance()->removeAds()) return;
  for (const KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelScreen::kClassName)) {
    const auto* screen = dynamic_cast<const KXModelScreen*>(model);
    if (screen == nullptr) continue;
    const std::string banner = screen->adBanner();
    const std::string interstitial = screen->adInterstitial();
    // Networks tested through named() are started for either slot, while those compared with
    // interstitial alone are started for that slot only. KXAdHeyzap has no test here because it
    // has already been started.
    const auto named = [&](const char* key) { return banner == key || interstitial == key; };
    if (interstitial == KXAdChartboost::kNetworkKey) start(KXAdChartboost::sharedInstance());
    if (interstitial == KXAdVungle::kNetworkKey) start(KXAdVungle::sharedInstance());
    if (named(KXAdAdMob::kNetworkKey)) start(KXAdAdMob::sharedInstance());
    if (named(KXAdIAd::kNetworkKey)) start(KXAdIAd::sharedInstance());
    if (named(KXAdRevMob::kNetworkKey)) start(KXAdRevMob::sharedInstance());
    if (named(KXAdFacebook::kNetworkKey)) start(KXAdFacebook::sharedInstance());
    if (named(KXAdAppLovin::kNetworkKey)) {
      // Naming this network brings in KXAdRevMob as well, even when no screen names that one.
      start(KXAdAppLovin::sharedInstance());
      start(KXAdRevMob::sharedInstance());
    }
    if (interstitial == KXAdLeadBolt::kNetworkKey) start(KXAdLeadBolt::sharedInstance());
  }
}

KXAdObject* KXAdController::bannerNetworkForKey(const std::string& key) const {
  if (key == kNoAds) return nullptr;
  if (key == KXAdAdMob::kNetworkKey) return KXAdAdMob::sharedInstance();
  if (key == KXAdIAd::kNetworkKey) return KXAdIAd::sharedInstance();
  if (key == KXAdRevMob::kNetworkKey) return KXAdRevMob::sharedInstance();
  if (key == KXAdAppLovin::kNetworkKey) return KXAdAppLovin::sharedInstance();
  if (key == KXAdLeadBolt::kNetworkKey) return KXAdLeadBolt::sharedInstance();
  if (key == KXAdFacebook::kNetworkKey) return KXAdFacebook::sharedInstance();
  if (key == KXAdHeyzap::kNetworkKey) return KXAdHeyzap::sharedInstance();
  return nullptr;
}

KXAdObject* KXAdController::interstitialNetworkForKey(const std::string& key) const {
  if (key == kNoAds) return nullptr;
  if (key == KXAdAdMob::kNetworkKey) return KXAdAdMob::sharedInstance();
  if (key == KXAdChartboost::kNetworkKey) return KXAdChartboost::sharedInstance();
  if (key == KXAdIAd::kNetworkKey) return KXAdIAd::sharedInstance();
  if (key == KXAdRevMob::kNetworkKey) return KXAdRevMob::sharedInstance();
  if (key == KXAdAppLovin::kNetworkKey) return KXAdAppLovin::sharedInstance();
  if (key == KXAdLeadBolt::kNetworkKey) return KXAdLeadBolt::sharedInstance();
  if (key == KXAdFacebook::kNetworkKey) return KXAdFacebook::sharedInstance();
  if (key == KXAdVungle::kNetworkKey) return KXAdVungle::sharedInstance();
  if (key == KXAdHeyzap::kNetworkKey) return KXAdHeyzap::sharedInstance();
  // The platform shows this one itself, so the lookup has a side effect and still falls through to
  // null, leaving showInterstitial() no adapter to call now or hide later.
  if (key == kCustom) KXPlatformController::sharedInstance()->showCustomInterstitial();
  return nullptr;
}

void KXAdController::showBanner(const std::string& key) {
  if (m_bannerNetwork != nullptr && m_bannerNetwork->isBannerVisible()) {
    debugLog("[KXAdController] banner already visible");
    return;
  }
  if (KXAdObject* network = bannerNetworkForKey(key)) {
    m_bannerNetwork = network;
    network->showBanner();
  } else if (m_bannerNetwork != nullptr) {
    m_bannerNetwork->hideBanner();
    m_bannerNetwork = nullptr;
  }
}

void KXAdController::hideBanner() {
  debugLog("[KXAdController] hide banner");
  if (m_bannerNetwork != nullptr) m_bannerNetwork->hideBanner();
}

void KXAdController::showInterstitial(const std::string& key) {
  // Hiding comes first because the next line overwrites the pointer to the old network; asking for
  // the same network again therefore hides it and shows it anew.
  if (m_interstitialNetwork != nullptr) m_interstitialNetwork->hideInterstitial();
  m_interstitialNetwork = interstitialNetworkForKey(key);
  if (m_interstitialNetwork != nullptr) m_interstitialNetwork->showInterstitial();
}

void KXAdController::hideInterstitial() {
  if (m_interstitialNetwork != nullptr) m_interstitialNetwork->hideInterstitial();
}

bool KXAdController::isBannerShown() const {
  // Asks the adapter's virtual isBannerShown(), which is separate from the isBannerVisible() flag
  // that showBanner() tests.
  return m_bannerNetwork != nullptr && m_bannerNetwork->isBannerShown();
}

bool KXAdController::isRewardedVideoAvailable() const {
  return m_rewardedNetwork != nullptr && m_rewardedNetwork->isRewardedVideoAvailable();
}

void KXAdController::setRewardCallback(cc::CCObject* target, cc::SEL_CallFunc callback) {
  // Retaining before releasing matters when the same target is set again: if this controller held
  // its last reference, the reverse order would destroy it.
  CC_SAFE_RETAIN(target);
  CC_SAFE_RELEASE(m_rewardTarget);
  m_rewardTarget = target;
  m_rewardCallback = callback;
}

void KXAdController::showRewardedVideo() {
  // Covers a call made before initAdNetworks() has chosen the network.
  if (m_rewardedNetwork == nullptr) m_rewardedNetwork = KXAdHeyzap::sharedInstance();
  m_rewardedNetwork->showRewardedVideo();
}

void KXAdController::rewardedVideoFinished() {
  if (m_bannerNetwork != nullptr && m_bannerNetwork->isBannerVisible()) {
    debugLog("[KXAdController] Updating current banner");
    m_bannerNetwork->hideBanner();
    m_bannerNetwork->showBanner();
  }
  if (m_rewardTarget == nullptr || m_rewardCallback == nullptr) return;
  // The callback may set another target, which releases this one.
  cc::CCObject* target = m_rewardTarget;
  const cc::SEL_CallFunc callback = m_rewardCallback;
  // This extra reference keeps the object alive until the member call has returned, and the
  // release below balances it.
  target->retain();
  (target->*callback)();
  target->release();
}
