#pragma once

#include <string>
#include <vector>

#include "engine/base/CCObject.h"

class KXAdObject;

// The one ad controller: which network shows the banner, which the interstitials and which the
// rewarded videos, chosen by the network keys of the screens ("kAdMob", "kNoAds", ...). On this
// platform the networks only log or do nothing, and a rewarded video is finished at once.
class KXAdController {
 public:
  static KXAdController* sharedInstance();
  KXAdController(const KXAdController&) = delete;
  KXAdController& operator=(const KXAdController&) = delete;

  // Starts the rewarded-video network, then, unless the progress store says ads are removed, every
  // network a screen names for its banner or interstitials.
  void initAdNetworks();
  // The networks started by the last initAdNetworks, in the order they were started.
  const std::vector<KXAdObject*>& startedNetworks() const { return m_startedNetworks; }

  // A key without a network hides the banner shown so far and forgets its network.
  void showBanner(const std::string& networkKey);
  // The banner's network stays.
  void hideBanner();
  void showInterstitial(const std::string& networkKey);
  void hideInterstitial();
  // The banner network's answer; false without one.
  bool isBannerShown() const;
  bool isRewardedVideoAvailable() const;

  // The target's callback runs when a rewarded video has been watched. The target is retained until
  // another one (or none) is set.
  void setRewardCallback(cc::CCObject* target, cc::SEL_CallFunc callback);
  // Makes the "kHeyzap" network the rewarded one when there is none and shows a video; on this
  // platform the reward callback has run when this returns.
  void showRewardedVideo();
  // The banner shown is refreshed, then the reward callback runs.
  void rewardedVideoFinished();

  // Null for "kNoAds" and for keys of no banner network.
  KXAdObject* bannerNetworkForKey(const std::string& networkKey) const;
  // Null for "kNoAds", "kCustom" (the platform's own interstitial, nothing here) and keys of no
  // interstitial network.
  KXAdObject* interstitialNetworkForKey(const std::string& networkKey) const;

  KXAdObject* bannerNetwork() const { return m_bannerNetwork; }
  KXAdObject* interstitialNetwork() const { return m_interstitialNetwork; }
  KXAdObject* rewardedNetwork() const { return m_rewardedNetwork; }

 private:
  KXAdController() = default;
  void start(KXAdObject* network);

  // Networks are not owned: each adapter lives until the process ends.
  KXAdObject* m_bannerNetwork = nullptr;
  KXAdObject* m_interstitialNetwork = nullptr;
  KXAdObject* m_rewardedNetwork = nullptr;
  cc::CCObject* m_rewardTarget = nullptr;  // retained
  cc::SEL_CallFunc m_rewardCallback = nullptr;
  std::vector<KXAdObject*> m_startedNetworks;
};
