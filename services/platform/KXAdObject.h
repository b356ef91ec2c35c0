#pragma once

// One ad network behind the ad controller. The base shows nothing and answers false; each network's
// adapter overrides what it does on this platform. Adapters are shared single instances, made on first
// use and kept until the process ends.
class KXAdObject {
 public:
  explicit KXAdObject(const char* networkKey) : m_networkKey(networkKey) {}
  virtual ~KXAdObject() = default;
  KXAdObject(const KXAdObject&) = delete;
  KXAdObject& operator=(const KXAdObject&) = delete;

  virtual void init() {}
  virtual void showBanner() {}
  virtual void hideBanner() {}
  virtual void showInterstitial() {}
  virtual void hideInterstitial() {}
  virtual void showRewardedVideo() {}
  virtual bool isBannerShown() { return false; }
  virtual bool isRewardedVideoAvailable() { return false; }

  // The key screens name the network by ("kAdMob", "kHeyzap", ...).
  const char* networkKey() const { return m_networkKey; }
  bool isBannerVisible() const { return m_bannerVisible; }
  bool isInterstitialVisible() const { return m_interstitialVisible; }

 protected:
  bool m_bannerVisible = false;  // nothing on this platform sets it
  bool m_interstitialVisible = false;

 private:
  const char* m_networkKey;
};
