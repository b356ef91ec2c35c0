/*
 * Checks how the ad controller turns keys into networks, which network it remembers for banners,
 * interstitials and rewarded videos, and which ones it starts. Much of the evidence comes from
 * captured log lines, since the networks log what they are asked to do. The controller is a shared
 * instance whose state carries over from test to test, so the fixture puts it back to no banner,
 * no interstitial and no reward target before a test runs.
 */
#include "services/platform/KXAdController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/platform/KXAdAdMob.h"
#include "services/platform/KXAdAppLovin.h"
#include "services/platform/KXAdChartboost.h"
#include "services/platform/KXAdFacebook.h"
#include "services/platform/KXAdHeyzap.h"
#include "services/platform/KXAdIAd.h"
#include "services/platform/KXAdLeadBolt.h"
#include "services/platform/KXAdObject.h"
#include "services/platform/KXAdRevMob.h"
#include "services/platform/KXAdVungle.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace catalogue_testing;
using namespace model_testing;
using testing_support::LogCapture;

namespace {

// A reference-counted target that counts its rewards, so tests can check both the calls and who
// holds it.
class Rewarded : public cc::CCObject {
 public:
  void reward() { ++m_rewards; }
  int m_rewards = 0;
};

class AdControllerTest : public services_testing::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Takes in the lines that the resetting calls below may log.
    LogCapture quiet;
    // A key without a network makes the controller hide and forget the current one, which serves
    // as a reset.
    ads()->showBanner("kNoAds");
    ads()->showInterstitial("kNoAds");
    ads()->setRewardCallback(nullptr, nullptr);
  }
  void TearDown() override {
    // Drops the controller's reference to the target, so it does not last into the next test.
    ads()->setRewardCallback(nullptr, nullptr);
    StoreTest::TearDown();
  }
  static KXAdController* ads() { return KXAdController::sharedInstance(); }

  // Keeps the order in which the networks were started, which the test on removed ads compares.
  static std::vector<std::string> startedKeys() {
    std::vector<std::string> keys;
    for (const KXAdObject* network : ads()->startedNetworks()) keys.push_back(network->networkKey());
    return keys;
  }
};

}  // namespace

TEST_F(AdControllerTest, KeysNameTheirNetworksForBannersAndInterstitials) {
  // The last rows name no network: the two special keys, the empty key and a key in the wrong
  // case, which shows that case matters.
  const struct {
    const char* key;
    const char* banner;        // null: none
    const char* interstitial;  // null: none
  } rows[] = {
      {"kAdMob", "kAdMob", "kAdMob"},
      {"kChartboost", nullptr, "kChartboost"},
      {"kiAd", "kiAd", "kiAd"},
      {"kRevMob", "kRevMob", "kRevMob"},
      {"kAppLovin", "kAppLovin", "kAppLovin"},
      {"kLeadBolt", "kLeadBolt", "kLeadBolt"},
      {"kFacebook", "kFacebook", "kFacebook"},
      {"kHeyzap", "kHeyzap", "kHeyzap"},
      {"kVungle", nullptr, "kVungle"},
      {"kNoAds", nullptr, nullptr},
      {"kCustom", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"kadmob", nullptr, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    const KXAdObject* banner = ads()->bannerNetworkForKey(row.key);
    const KXAdObject* interstitial = ads()->interstitialNetworkForKey(row.key);
    // A missing network becomes the word none on both sides, so a null pointer is never read and a
    // failure shows readable keys.
    EXPECT_EQ(banner != nullptr ? std::string(banner->networkKey()) : "none", row.banner ? row.banner : "none");
    EXPECT_EQ(interstitial != nullptr ? std::string(interstitial->networkKey()) : "none",
              row.interstitial ? row.interstitial : "none");
  }
}

TEST_F(AdControllerTest, ABannerKeyWithoutANetworkHidesTheBannerAndForgetsItsNetwork) {
  LogCapture log;
  ads()->showBanner("kAdMob");
  EXPECT_EQ(ads()->bannerNetwork(), KXAdAdMob::sharedInstance());
  EXPECT_EQ(log.count("[KXAdAdMob] show banner"), 1u);
  EXPECT_FALSE(ads()->isBannerShown());  // the game field keeps its bottom margin

  // Hiding and showing a key without a network differ: hiding keeps the network remembered, the
  // other forgets it.
  ads()->hideBanner();
  EXPECT_EQ(log.count("[KXAdController] hide banner"), 1u);
  EXPECT_EQ(ads()->bannerNetwork(), KXAdAdMob::sharedInstance());  // it stays the banner network

  // Emptying the log lets the counts below start from zero.
  log.clear();
  ads()->showBanner("kNoAds");
  EXPECT_EQ(log.count("[KXAdAdMob] hide banner"), 1u);
  EXPECT_EQ(ads()->bannerNetwork(), nullptr);
  ads()->showBanner("kNoAds");  // nothing to hide
  // The shorter text matches hide lines from the controller and the networks alike, so a count of
  // 1 shows that the second call logged no hiding.
  EXPECT_EQ(log.count("hide banner"), 1u);
}

TEST_F(AdControllerTest, AnInterstitialHidesThePreviousOneAndCustomLeavesNone) {
  LogCapture log;
  ads()->showInterstitial("kFacebook");
  EXPECT_EQ(log.count("[KXAdFacebook] show interstitial"), 1u);
  ads()->showInterstitial("kLeadBolt");
  EXPECT_EQ(ads()->interstitialNetwork(), KXAdLeadBolt::sharedInstance());
  ads()->showInterstitial("kCustom");
  EXPECT_EQ(ads()->interstitialNetwork(), nullptr);
  ads()->hideInterstitial();  // none: nothing
  // The one line is the first network's show message; the later shows and hides in this test add
  // none.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AdControllerTest, ARewardedVideoRewardsBeforeItReturnsAndKeepsItsTargetAlive) {
  Rewarded* target = new Rewarded();
  ads()->setRewardCallback(target, callfunc_selector(Rewarded::reward));
  // One reference belongs to the test and one to the controller.
  EXPECT_EQ(target->retainCount(), 2u);
  ads()->showRewardedVideo();
  EXPECT_EQ(target->m_rewards, 1);
  EXPECT_EQ(ads()->rewardedNetwork(), KXAdHeyzap::sharedInstance());
  target->release();  // the controller's reference keeps it
  // A video shown directly through another network reaches the same callback, so the count goes to
  // 2.
  KXAdVungle::sharedInstance()->showRewardedVideo();
  EXPECT_EQ(target->m_rewards, 2);
  EXPECT_TRUE(ads()->isRewardedVideoAvailable());
  // Gives up the last reference, so the target must not be used after this line.
  ads()->setRewardCallback(nullptr, nullptr);
  ads()->showRewardedVideo();  // no target: nothing
}

TEST_F(AdControllerTest, WithAdsRemovedOnlyTheRewardedNetworkStarts) {
  // The screens' banner and interstitial choices decide part of the list of networks to start;
  // kNoAds contributes none.
  load({entry("KXModelScreen", 1, {{"Ad Banner", selected("kAdMob")}, {"Ad Interstitial", selected("kAppLovin")}}),
        entry("KXModelScreen", 2, {{"Ad Banner", selected("kFacebook")}, {"Ad Interstitial", selected("kChartboost")}}),
        entry("KXModelScreen", 3, {{"Ad Banner", selected("kNoAds")}, {"Ad Interstitial", selected("kLeadBolt")}})});
  LogCapture log;
  ads()->initAdNetworks();
  EXPECT_EQ(log.count("[KXAdController] init Ad Networks"), 1u);
  // kHeyzap, the rewarded network, comes first although no screen selects it, and kRevMob starts
  // without being selected too.
  EXPECT_EQ(startedKeys(), (std::vector<std::string>{"kHeyzap", "kAdMob", "kAppLovin", "kRevMob", "kChartboost",
                                                     "kFacebook", "kLeadBolt"}));
  KXPSettingsController::sharedInstance()->setRemoveAds(true);
  // A second start builds the list anew instead of adding to it, which leaves the rewarded network
  // alone in it.
  ads()->initAdNetworks();
  EXPECT_EQ(startedKeys(), (std::vector<std::string>{"kHeyzap"}));
}
