// KXPScreen: music, ads, rewards and the handlers of the buttons that reach the store and the platform.

#include <climits>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/CCArray.h"
#include "engine/menus/CCMenuItem.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/ui/KXPObjectButton.h"
#include "services/platform/KXAdController.h"
#include "services/platform/KXPlatformController.h"
#include "services/platform/KXPurchaseController.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

// Restarts the music of the sound, looping or not.
void restartMusic(KXModelSound* music, bool loop) {
  music->stop(-1);
  music->playMusic(loop);
}

// Carries the store's completion and a video's reward to a purchase button, which it holds until
// the store or the ad controller lets go of it.
class PurchaseRelay : public CCObject {
 public:
  // The button and the purchase pointer are two views of one object, cast from the same sender, so
  // the single retain on the button keeps m_purchase valid too. Passing pointers from two
  // different objects would break that.
  PurchaseRelay(CCObject* button, KXPScreen::PurchaseButton* purchase) : m_button(button), m_purchase(purchase) {
    m_button->retain();
  }
  ~PurchaseRelay() override { m_button->release(); }
  void completed(const std::string& productId) { m_purchase->purchaseDidComplete(productId); }
  // A watched video ends in the same buy() that a button without store or video calls directly on
  // its press.
  void rewarded() { m_purchase->buy(); }

 private:
  CCObject* m_button;                     // retained
  KXPScreen::PurchaseButton* m_purchase;  // the button's purchase side
};

}  // namespace

// ---- music

void KXPScreen::stopMusic() { SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(); }

// Looks for music in a fixed order: this screen's own, then that of the field it lies over, then
// that of the main menu screen. A screen outside any field stops after its own. When nothing is
// found the current music is left playing, because the stop is part of restartMusic.
void KXPScreen::playMusic() {
  if (m_screenModel == nullptr) return;
  const std::string key = screenKey();
  if (key == KXPScreenNavigator::kStartScreenKey) {
    // The start screen is built before the document is read, so its own model is a placeholder.
    KXModelScreen* loaded = screenModelForKey(key);
    // Only the music is copied into the placeholder; the screen goes on using its own model.
    // Without a loaded model, or when it is the same one, there is nothing to copy.
    if (loaded != nullptr && loaded != m_screenModel) m_screenModel->setMusic(loaded->music());
  }
  if (KXModelSound* music = m_screenModel->music()) {
    restartMusic(music, m_screenModel->loopMusic());
    return;
  }
  KXPScreenScene* field = parentScreenScene();
  if (field == nullptr) return;
  if (KXModelScreen* fieldModel = field->screenModel(); fieldModel != nullptr && fieldModel->music() != nullptr) {
    restartMusic(fieldModel->music(), fieldModel->loopMusic());
    return;
  }
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelScreen::kClassName)) {
    auto* screen = dynamic_cast<KXModelScreen*>(model);
    // The first screen with this key ends the search, even when it has no music.
    if (screen == nullptr || screen->key() != "KXPScreenMainMenu") continue;
    if (KXModelSound* music = screen->music()) restartMusic(music, screen->loopMusic());
    return;
  }
}

// ---- ads

void KXPScreen::hideAdsOf(const std::string& key) const {
  debugLog("[%s] hide ads", key.c_str());
  KXAdController::sharedInstance()->hideBanner();
  KXAdController::sharedInstance()->hideInterstitial();
}

void KXPScreen::hideAds() { hideAdsOf(screenKey()); }

void KXPScreen::stopMusicAndHideAds() {
  stopMusic();
  hideAds();
}

// Asks the model alone: neither the remove-ads setting nor the banner counter is considered here.
bool KXPScreen::bannerWillShow() const { return m_screenModel != nullptr && m_screenModel->shouldShowBanner(); }

// Counts this showing of the screen and shows the ads that are due. The counters live in the
// model, so they carry on when another screen object is built from the same model.
void KXPScreen::showAds() {
  if (m_screenModel == nullptr) return;
  // Leaves before the counters move, so they stand still while ads are removed.
  if (KXPSettingsController::sharedInstance()->removeAds()) return;
  KXModelScreen& model = *m_screenModel;
  const std::string banner = model.adBanner();
  const std::string interstitial = model.adInterstitial();
  debugLog("[%s] banner: %s interstitial: %s", screenKey().c_str(), banner.c_str(), interstitial.c_str());
  KXAdController* ads = KXAdController::sharedInstance();
  // The counters stop short of wrapping: a frequency never reached keeps them there.
  if (model.bannerCounter() < INT_MAX) model.setBannerCounter(model.bannerCounter() + 1);
  // With a frequency of 3 the first two calls only raise the counter to 1 and 2; the third reaches
  // 3, sets it back to 0 and shows the banner. A frequency of 0 or 1 shows it on each call.
  if (model.bannerFrequency() <= model.bannerCounter()) {
    model.setBannerCounter(0);
    ads->showBanner(banner);
  }
  // The skip holds for one call. It comes after the banner's part and before the interstitial's
  // count, so a skipped call can still show a banner but brings the next interstitial no closer.
  if (m_skipInterstitial) {
    m_skipInterstitial = false;
    return;
  }
  if (model.interstitialCounter() < INT_MAX) model.setInterstitialCounter(model.interstitialCounter() + 1);
  if (model.interstitialFrequency() > model.interstitialCounter()) return;
  // The name "kNoAds" only spares the objects from being hidden; the counter is still set back and
  // the name still goes to the ad controller.
  if (interstitial != "kNoAds") {
    // The objects stay hidden under the interstitial for half a second.
    m_objectsLayer->setVisible(false);
    m_objectsHiddenTime = 0.5f;
    m_objectsShowPending = true;
  }
  model.setInterstitialCounter(0);
  ads->showInterstitial(interstitial);
}

// Hides the ads showing now and the buttons that sell their removal, here and in screens nested on
// the objects layer. It does not change the setting that showAds tests.
void KXPScreen::removeAds() {
  hideAds();
  for (CCObject* child : *m_objectsLayer->getChildren()) {
    auto* node = dynamic_cast<CCNode*>(child);
    if (node == nullptr) continue;
    // A button is not a direct child of the objects layer but sits in a menu of its own, hence the
    // second loop one level down.
    if (node->getTag() == kButtonMenuTag) {
      for (CCObject* item : *node->getChildren()) {
        auto* button = dynamic_cast<KXPObjectButton*>(item);
        const auto* model = button != nullptr ? dynamic_cast<const KXModelObjectButtonPurchase*>(button->model())
                                              : nullptr;
        if (model != nullptr && model->purchaseType() == KXModelObjectButtonPurchase::kPurchaseRemoveAds) {
          button->setVisible(false);
        }
      }
    } else if (auto* screen = dynamic_cast<KXPScreen*>(node)) {
      // A nested screen has its own objects layer, so it repeats the whole walk for itself.
      screen->removeAds();
    }
  }
}

// ---- rewards

void KXPScreen::applyPowerup(KXModelAssetPowerup* powerup, bool) {
  // Only coin powerups are handled here; for any other kind, or null, nothing is paid and nothing
  // is saved.
  if (powerup == nullptr || powerup->powerupType() != KXModelAssetPowerup::kPowerupCoin) return;
  const int coins = powerup->rewardCoins();
  const int points = powerup->rewardPoints();
  // Adds the rewards to the current and total values and lifts the best value when the current one
  // passes it. With current 40, best 50 and a reward of 20, current and best both become 60 and
  // the total grows by 20.
  auto pay = [coins, points](KXScoreRecord& record) {
    for (auto [value, reward] : {std::pair{&record.coins, coins}, std::pair{&record.points, points}}) {
      value->current += reward;
      value->total += reward;
      if (value->current > value->best) value->best = value->current;
    }
  };
  pay(scoreRecordForKey(""));
  // The world's record is paid as well, but only while a game field is running.
  if (KXPScreenNavigator::sharedInstance()->currentScreenScene() != nullptr) pay(currentWorldScoreRecord());
  KXPSettingsController::sharedInstance()->save();
}

// ---- store and platform buttons

void KXPScreen::powerupButtonPressed(CCObject* sender) {
  // The sender is needed as two types: PowerupButton gives the powerup and the refill,
  // KXPObjectButton gives the model with the rules of use. A sender that lacks either is ignored.
  auto* powerupButton = dynamic_cast<PowerupButton*>(sender);
  auto* button = dynamic_cast<KXPObjectButton*>(sender);
  const auto* model = button != nullptr ? dynamic_cast<const KXModelObjectButtonPowerup*>(button->model()) : nullptr;
  if (powerupButton == nullptr || model == nullptr) return;
  keepAliveThisFrame();
  KXPScreen* running = runningScreen();
  // A powerup takes effect only in a game field. On any other running screen the press uses up no
  // stock and goes straight to the refill.
  auto* field = dynamic_cast<KXPScreenScene*>(running);
  if (field != nullptr) {
    KXModelAssetPowerup* powerup = powerupButton->powerupModel();
    KXPSettingsController* store = KXPSettingsController::sharedInstance();
    if (model->unlimitedUse()) {
      field->applyPowerup(powerup, model->isAboveCharacter());
    } else if (const int stock = store->inventoryCount(powerup); stock > 0) {
      field->applyPowerup(powerup, model->isAboveCharacter());
      store->setInventoryCount(powerup, stock - 1);
    }
  }
  // Runs for every valid press, also when nothing was applied.
  powerupButton->scheduleRefill();
}

// Takes one of three routes: the store, a rewarded video, or buying at once. The first two only
// start here and finish later through a PurchaseRelay.
void KXPScreen::purchaseButtonPressed(CCObject* sender) {
  auto* purchase = dynamic_cast<PurchaseButton*>(sender);
  auto* button = dynamic_cast<KXPObjectButton*>(sender);
  auto* model = button != nullptr ? dynamic_cast<KXModelObjectButtonPurchase*>(button->model()) : nullptr;
  if (purchase == nullptr || model == nullptr) return;
  keepAliveThisFrame();
  // The button may be hidden by the purchase itself; its model stays for the last step.
  model->retain();
  button->retain();
  if (model->isInAppPurchase()) {
    const std::string product = model->storeIdentifier();
    if (!product.empty()) {
      auto* relay = new PurchaseRelay(button, purchase);
      // The relay is registered before the purchase starts, so that a completion arriving at once
      // finds it. The release then gives up this method's own reference and leaves the relay to
      // the controller.
      KXPurchaseController::sharedInstance()->setDelegate(relay, purchase_selector(PurchaseRelay::completed));
      relay->release();
      KXPurchaseController::sharedInstance()->purchase(product);
    } else {
      debugLog("[KXPScreen] - purchase button %u: no store identifier; nothing bought", model->id());
    }
  } else if (model->isRewardedVideos()) {
    auto* relay = new PurchaseRelay(button, purchase);
    KXAdController::sharedInstance()->setRewardCallback(relay, callfunc_selector(PurchaseRelay::rewarded));
    relay->release();
    KXAdController::sharedInstance()->showRewardedVideo();
  } else {
    purchase->buy();
  }
  // A button with an interval is marked as shown and hidden right after the press, without waiting
  // for the store or the video to answer.
  if (model->interval() != 0) {
    model->markShown();
    button->setVisible(false);
  }
  button->release();
  model->release();
}

void KXPScreen::restorePurchasesPressed(CCObject*) { KXPurchaseController::sharedInstance()->restorePurchases(); }

void KXPScreen::requestReview(CCObject*) { KXPlatformController::sharedInstance()->requestReview(); }
