/*
 * Runs KXPScreen through recording subclasses and checks how it turns a screen model into nodes,
 * keeps those nodes mapped to their models, times its open, idle and close states and routes
 * button presses. Models are made first, since a screen reads them while it is built. A screen is
 * then either put on the running scene and driven by step(), or retained and driven by direct
 * update() calls where exact times matter. Button doubles stand in where a press should end in a
 * purchase or a refill, and a recording field takes the power-ups.
 */
#include "runtime/screens/KXPScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/menus/CCMenu.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/screens/KXPScreenUi.h"
#include "runtime/ui/KXPObjectButton.h"
#include "runtime/ui/KXPObjectImage.h"
#include "runtime/ui/KXPObjectLoadingBar.h"
#include "runtime/ui/KXPObjectText.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"
#include "tests/model/catalogue/ButtonTestSupport.h"
#include "tests/runtime/screens/ScreenTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace runtime_testing;
using namespace screen_testing;
using testing_support::LogCapture;

namespace {

// A screen that records what its ordinary buttons ask for.
class TestScreen : public KXPScreen {
 public:
  // The screen comes back autoreleased, so the caller must retain it or add it to a scene before a
  // frame passes. The key is given before init(); calling init() alone yields a screen without a
  // model.
  static TestScreen* build(const std::string& key) {
    auto* screen = new TestScreen();
    screen->initWithScreenKey(key);
    screen->init();
    screen->autorelease();
    return screen;
  }
  void buttonAction(KXModelObjectButton* model) override {
    actions.push_back(model != nullptr ? model->name() : "");
    // Runs after the name is recorded, because the hook may take the screen off the stage.
    if (onAction) onAction();
  }
  using KXPScreen::objectsHiddenTime;
  std::vector<std::string> actions;
  std::function<void()> onAction;
};

// A field that records the power-ups it is asked to apply.
class RecordingField : public KXPScreenScene {
 public:
  // Leaves out the base call on purpose of the record: the tests see what the screen asked for,
  // and no effect of the power-up reaches the field.
  void applyPowerup(KXModelAssetPowerup* powerup, bool aboveCharacter) override {
    applied.push_back({powerup, aboveCharacter});
  }
  std::vector<std::pair<KXModelAssetPowerup*, bool>> applied;
};

// A real button that also implements the interface the screen's press handler works with. The
// handler can ask it for its power-up and for a refill, and the refills are merely counted.
class TestPowerupButton : public KXPObjectButton, public KXPScreen::PowerupButton {
 public:
  static TestPowerupButton* create(KXModelObjectButtonPowerup* model, KXModelAssetPowerup* powerup) {
    auto* button = createWithPictures<TestPowerupButton>(CCSprite::create(), nullptr, nullptr);
    button->setModel(model);
    button->setUserObject(model);
    button->m_powerup = powerup;
    return button;
  }
  KXModelAssetPowerup* powerupModel() const override { return m_powerup; }
  void scheduleRefill() override { ++refills; }
  int refills = 0;

 private:
  KXModelAssetPowerup* m_powerup = nullptr;
};

// Both calls go into one list, so a test sees which of the two the screen chose and that the other
// was not made as well.
class TestPurchaseButton : public KXPObjectButton, public KXPScreen::PurchaseButton {
 public:
  static TestPurchaseButton* create(KXModelObjectButtonPurchase* model) {
    auto* button = createWithPictures<TestPurchaseButton>(CCSprite::create(), nullptr, nullptr);
    button->setModel(model);
    button->setUserObject(model);
    return button;
  }
  void buy() override { calls.push_back("buy"); }
  void purchaseDidComplete(const std::string& productId) override { calls.push_back("complete " + productId); }
  std::vector<std::string> calls;
};

class ScreenBaseTest : public ScreenTest {
 protected:
  // A screen of the key added to the running scene.
  TestScreen* show(const std::string& key) {
    TestScreen* screen = TestScreen::build(key);
    // The scene now owns the screen, and step() advances its timers. Removing it from the scene
    // may therefore destroy it.
    runningScene()->addChild(screen);
    return screen;
  }
  // Names come in the map's order, by rising model id. Images, labels and bars are no menu items
  // and are passed over.
  static std::vector<std::string> selectedNames(const KXPScreen& screen) {
    std::vector<std::string> names;
    for (const auto& [model, node] : screen.objects()) {
      if (auto* item = dynamic_cast<CCMenuItem*>(node); item != nullptr && item->isSelected()) {
        names.push_back(model->name());
      }
    }
    return names;
  }
};

}  // namespace

TEST_F(ScreenBaseTest, BuildsOneObjectPerObjectModelItCanShowAtTheModelsDepth) {
  KXModelScreen* model = makeScreen("Menu");
  KXModelObjectButton* play = button(model, "Play", "kNoAction", 5);
  KXModelObject* image = place(model, "KXModelObjectImage", 1);
  KXModelObject* label = place(model, "KXModelObjectLabel", 2);
  KXModelObject* bar = place(model, "KXModelObjectLoadingBar", 3);
  auto* unlocker = dynamic_cast<KXModelObjectUnlocker*>(place(model, "KXModelObjectUnlocker"));
  setKey(unlocker, "Unlock Type", KXModelObjectUnlocker::kCharacterUnlock);
  controller().createModel("KXModelAssetCharacter")->nameAttribute()->setValue("Ada");
  setKey(unlocker, "Object", "Ada");
  // Shown by kinds that make no object here, or none yet.
  place(model, "KXModelObjectAccelerometer");
  place(model, "KXModelObjectManipulator");
  place(model, "KXModelObjectGroup");
  // A purchase button not due on this build: its factory gives no button.
  KXModelObjectButton* offer = button(model, "Offer", "kNoAction", 0, "KXModelObjectButtonPurchase");
  // An interval of 2 counted down once has not run out, which is what keeps the offer from being
  // due.
  setFloat(offer, "Interval", 2.0f);
  auto* purchase = dynamic_cast<KXModelObjectButtonPurchase*>(offer);
  purchase->resetInterval();
  purchase->countDown();
  catalogue_testing::RecordingUnlockerHost unlocks;
  // The host must be in place before the screen is built, because the unlocker acts during the
  // build. Ada is the only character made here, so the host hears of index 0.
  KXModelObjectUnlocker::setHost(&unlocks);

  LogCapture log;
  TestScreen* screen = show("Menu");

  EXPECT_EQ(screen->objectsLayer()->getParent(), screen);
  EXPECT_EQ(screen->objectsLayer()->getZOrder(), KXPScreen::kObjectsLayerZ);
  struct Expected {
    KXModel* model;
    const std::type_info& kind;
    int zDepth;
  };
  // Rows stand in the order the models were made, since objects() sorts by id and not by depth:
  // the depths read 5, 1, 2, 3.
  const Expected expected[] = {{play, typeid(KXPObjectButton), 5},
                               {image, typeid(KXPObjectImage), 1},
                               {label, typeid(KXPObjectText), 2},
                               {bar, typeid(KXPObjectLoadingBar), 3}};
  const auto objects = screen->objects();
  // Has to stop the test on a mismatch, because the loop below uses the size of objects to index
  // expected.
  ASSERT_EQ(objects.size(), 4u);
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i].first, expected[i].model) << i;
    EXPECT_EQ(typeid(*objects[i].second), expected[i].kind) << i;
    // A button sits alone in its menu, which takes the depth.
    CCNode* placed = objects[i].second;
    if (dynamic_cast<KXPObjectButton*>(placed) != nullptr) {
      placed = placed->getParent();
      EXPECT_EQ(placed->getTag(), KXPScreen::kButtonMenuTag);
      EXPECT_EQ(placed->getChildrenCount(), 1u);
    }
    EXPECT_EQ(placed->getParent(), screen->objectsLayer()) << i;
    EXPECT_EQ(placed->getZOrder(), expected[i].zDepth) << i;
  }
  // No empty menu for the purchase button.
  EXPECT_EQ(screen->objectsLayer()->getChildrenCount(), 4u);
  // The unlocker acted at once.
  EXPECT_EQ(unlocks.unlockedCharacters, std::vector<int>{0});
}

TEST_F(ScreenBaseTest, AScreenWithNoObjectsOrNoModelStillRuns) {
  TestScreen* empty = show("Empty");
  EXPECT_TRUE(empty->objects().empty());
  auto* bare = new TestScreen();
  bare->init();
  runningScene()->addChild(bare);
  // Gives up the reference from new; the scene's own reference keeps the screen alive for the
  // calls below.
  bare->release();
  // Each of these calls would normally reach for the model or an object of the screen, and here
  // there is neither.
  bare->update(1.0f);
  bare->moveHilight(12);
  bare->hilightDefaultButton();
  bare->pressHilightButton();
  bare->resetObjects();
  step(0.1f);
  EXPECT_EQ(bare->screenKey(), "");
}

TEST_F(ScreenBaseTest, TheMapFollowsModelIdsAndDropsWhatLeavesTheTree) {
  KXModelScreen* model = makeScreen("Menu");
  std::vector<KXModelObject*> images;
  for (int i = 0; i < 3; ++i) images.push_back(place(model, "KXModelObjectImage"));
  TestScreen* screen = show("Menu");
  const auto objects = screen->objects();
  ASSERT_EQ(objects.size(), 3u);
  // Ids rise strictly, so no two entries share one.
  for (size_t i = 1; i < objects.size(); ++i) EXPECT_LT(objects[i - 1].first->id(), objects[i].first->id());

  // Another object of the same id stands for the model.
  auto* twin = new KXModelObjectImage();
  // Loading a dictionary that holds just an id gives the twin the id of the first image while it
  // remains a separate object.
  twin->loadAttributes(
      model_testing::parse(model_testing::dict({{"id", model_testing::str(std::to_string(images[0]->id()))}})));
  ASSERT_EQ(twin->id(), images[0]->id());
  CCNode* first = screen->objectForModel(images[0]);
  // Removal drops the tree's reference, so the node is held here to let its parent be read
  // afterwards.
  first->retain();
  // The lookup goes by id and not by pointer: the twin removes the node that was built for
  // images[0].
  screen->removeObjectForModel(twin);
  twin->release();
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(screen->objectForModel(images[0]), nullptr);
  first->release();
  screen->removeObjectForModel(nullptr);

  // A node taken off by another path leaves the map at the next update, and nothing dangles.
  screen->objectForModel(images[1])->removeFromParent();
  // The map is not told when a node leaves the tree by itself; update() drops such entries. Of
  // three images one went by its model and one by its node, which leaves one.
  screen->update(0.0f);
  EXPECT_EQ(screen->objects().size(), 1u);
  step(0.1f);
}

TEST_F(ScreenBaseTest, OpenTurnsIdleAfterItsFramesAndIdleLoopsOnlyWhenAsked) {
  for (const bool loop : {false, true}) {
    controller().clean();
    // Opens for 40 frames, closes in 0 and idles for 40. At 30 frames a second, 40 frames last
    // 1.33 s.
    KXModelScreen* model = makeScreen("Menu", 40, 0, 40, loop);
    button(model, "Play", "kNoAction");
    TestScreen* screen = TestScreen::build("Menu");
    screen->retain();
    auto* play = dynamic_cast<KXPObjectButton*>(screen->objects().front().second);
    EXPECT_EQ(screen->animationState(), KXPScreen::kOpenState);
    // The two updates reach 1.3 s, just short of 1.33 s; the next 0.05 s crosses it.
    screen->update(1.0f);
    screen->update(0.3f);
    EXPECT_EQ(screen->animationState(), KXPScreen::kOpenState) << "1.3 s";
    screen->update(0.05f);
    EXPECT_EQ(screen->animationState(), KXPScreen::kIdleState) << "1.35 s";
    EXPECT_EQ(play->track(), KXPScreen::kIdleState);
    // The clock starts again at zero with the new state; the time beyond the 40 frames is not
    // carried over.
    EXPECT_FLOAT_EQ(screen->animationClock(), 0.0f);
    // Together 1.4 s, again past 1.33 s. A looping idle state drops the excess and restarts at 0,
    // while the other one stays idle and its clock runs on to 1.4.
    screen->update(1.0f);
    screen->update(0.4f);
    // The idle state began 1.4 s ago: looping restarts it after 40 frames.
    EXPECT_FLOAT_EQ(screen->animationClock(), loop ? 0.0f : 1.4f) << loop;
    screen->release();
  }
}

TEST_F(ScreenBaseTest, CloseThenRunsTheActionAfterTheCloseFrames) {
  makeScreen("Quick", 0, 0);
  TestScreen* quick = show("Quick");
  int runs = 0;
  // With no close frames the action runs inside the call itself, and the screen never enters its
  // close state.
  quick->closeThen([&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(quick->animationState(), KXPScreen::kOpenState);

  makeScreen("Slow", 0, 15);
  TestScreen* slow = show("Slow");
  std::vector<std::string> ran;
  slow->closeThen([&ran] { ran.push_back("first"); });
  // There is room for one pending action: the second replaces the first, which then never runs.
  slow->closeThen([&ran] { ran.push_back("second"); });
  EXPECT_EQ(slow->animationState(), KXPScreen::kCloseState);
  step(0.1f);  // the timer's clock starts
  step(0.2f);
  step(0.2f);
  EXPECT_TRUE(ran.empty()) << "0.4 s";
  // The close lasts 15 frames, or 0.5 s. The first step of 0.1 s only starts the clock, so the
  // count stood at 0.4 s before this step and reaches 0.6 s with it.
  step(0.2f);
  EXPECT_EQ(ran, std::vector<std::string>{"second"}) << "0.6 s";
  // The action runs once; a further second must not bring it back.
  step(1.0f);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_FALSE(slow->hasPendingCloseAction());

  // A screen that leaves the tree first never runs it.
  TestScreen* gone = show("Slow");
  bool goneRan = false;
  gone->closeThen([&goneRan] { goneRan = true; });
  gone->removeFromParent();
  // Five steps of 0.2 s go well past the 0.5 s of the close, so an action that was still pending
  // would have run by now.
  for (int i = 0; i < 5; ++i) step(0.2f);
  EXPECT_FALSE(goneRan);
}

TEST_F(ScreenBaseTest, AScreenRemovedByItsOwnButtonStaysAliveUntilTheCallbackReturns) {
  KXModelScreen* model = makeScreen("Menu", 0, 15);
  button(model, "Leave", "kNoAction");
  TestScreen* menu = show("Menu");
  auto* leave = dynamic_cast<KXPObjectButton*>(menu->objects().front().second);
  // The action takes the screen off the stage, which held it last.
  menu->onAction = [menu] { menu->removeFromParent(); };
  leave->activate();
  // The 15 close frames put the removal off until the timer fires during these steps, so here the
  // screen is removed from its own timer and not from the button's call.
  for (int i = 0; i < 5; ++i) step(0.2f);
  EXPECT_TRUE(runningScene()->getChildren()->count() == 0);

  makeScreen("Instant", 0, 0);
  button(KXModelScreen::screenForKey("Instant"), "Leave", "kNoAction");
  TestScreen* instant = show("Instant");
  auto* instantLeave = dynamic_cast<KXPObjectButton*>(instant->objects().front().second);
  // Taken before the press so that the hook can write to the list after the removal. The list is a
  // member of the screen, so the write is valid only while the screen still exists.
  std::vector<std::string>* actions = &instant->actions;
  instant->onAction = [instant, actions] {
    instant->removeFromParent();
    // Still valid inside the callback.
    actions->push_back("after removal");
  };
  // Without close frames the hook runs within activate(), below the button and the screen it
  // removes. The hook is itself a member of that screen, so the screen has to outlive the whole
  // call.
  instantLeave->activate();
  step(0.0f);
}

TEST_F(ScreenBaseTest, OrdinaryButtonsCallTheButtonActionWithTheirModel) {
  KXModelScreen* model = makeScreen("Menu");
  button(model, "Play", "kNoAction");
  button(model, "Restore", "kRestorePurchasesButton");
  KXModelObjectButton* powerup = button(model, "Boost", "kNoAction", 0, "KXModelObjectButtonPowerup");
  (void)powerup;
  TestScreen* screen = show("Menu");
  std::vector<KXPObjectButton*> buttons = screen->allButtons();
  // Play and Restore are relied on; whether Boost gets a button is left open.
  ASSERT_GE(buttons.size(), 2u);
  for (KXPObjectButton* each : buttons) each->activate();
  // Restore is bound to a handler of its own and Boost does not get here either, so an override of
  // buttonAction hears of Play alone.
  EXPECT_EQ(screen->actions, std::vector<std::string>{"Play"});
  EXPECT_EQ(screen->buttonWithKey("kRestorePurchasesButton")->getSelector(),
            menu_selector(KXPScreen::restorePurchasesPressed));
  EXPECT_EQ(screen->buttonWithKey("kMissing"), nullptr);
  // Boost was made with the same key, yet a single button is found for it.
  EXPECT_EQ(screen->buttonsWithKey("kNoAction").size(), 1u);
}

TEST_F(ScreenBaseTest, HighlightMovesToTheNearestItemAheadWithinOneHundredPointsOfTheAxis) {
  KXModelScreen* model = makeScreen("Menu");
  // Seen from A, going up: B is 200 ahead, C and E are 150 ahead, and D, though nearest at 80, is
  // 101 off the axis and so out of reach. The distance off the axis only limits the choice and
  // does not add to the distance, so C ties with E and wins by coming first in the map.
  const struct {
    const char* name;
    CCPoint position;
  } placed[] = {{"A", {100, 100}},  // the first item in map order
                {"B", {100, 300}},
                {"C", {150, 250}},   // 150 up, 50 off the axis
                {"D", {201, 180}},   // 80 up but 101 off the axis
                {"E", {100, 250}}};  // as far up as C, later in map order
  for (const auto& item : placed) button(model, item.name, "kNoAction")->setPosition(item.position);
  TestScreen* screen = show("Menu");

  // Code 12 moves up, 13 down and 15 to the right. Going right from A, D is 101 ahead and 80 off
  // the axis, which is within the limit.
  const struct {
    const char* from;  // "" for nothing highlighted
    int code;
    std::vector<std::string> highlighted;
  } cases[] = {
      {"", 12, {"C"}},                     // the first item, then on from it in the same call
      {"A", 13, {"A"}},                    // nothing below: unchanged
      {"C", 12, {"B"}}, {"A", 15, {"D"}},  // C and E lie more than 100 points off the horizontal axis
      {"A", 99, {"A"}},                    // no such direction
      {"", 99, {"A"}},
  };
  LogCapture log;
  for (const auto& test : cases) {
    // Every highlight is cleared first, so that a row starts with the one item it names, or with
    // none. The casts go unchecked because this screen holds only buttons.
    for (const auto& [object, node] : screen->objects()) dynamic_cast<CCMenuItem*>(node)->unselected();
    for (const auto& [object, node] : screen->objects()) {
      if (object->name() == test.from) dynamic_cast<CCMenuItem*>(node)->selected();
    }
    screen->moveHilight(test.code);
    EXPECT_EQ(selectedNames(*screen), test.highlighted) << test.from << " " << test.code;
  }
  // Two rows use code 12, and each call logs it once, even the one that first had to pick a
  // starting item.
  EXPECT_EQ(log.count("hlight button: 12"), 2u);

  // Pressing activates the highlighted item only.
  screen->pressHilightButton();
  // The last row left A highlighted: an unknown direction still selects the first item when
  // nothing was selected.
  EXPECT_EQ(screen->actions, std::vector<std::string>{"A"});
}

TEST_F(ScreenBaseTest, TheDefaultHighlightIsTheDeepestItemAtZeroOrAbove) {
  const struct {
    std::vector<int> depths;
    std::vector<std::string> highlighted;
  } cases[] = {
      {{-1, -1, -1}, {}},
      {{0, 2, 2, 1}, {"2"}},  // the later of equal depths
      {{-3, 0}, {"1"}},
  };
  for (const auto& test : cases) {
    controller().clean();
    KXModelScreen* model = makeScreen("Menu");
    // Each button is named after its index in depths. In the second row indexes 1 and 2 share
    // depth 2 and "2" wins; in the third, depth 0 is just enough to qualify.
    for (size_t i = 0; i < test.depths.size(); ++i) button(model, std::to_string(i), "kNoAction", test.depths[i]);
    TestScreen* screen = TestScreen::build("Menu");
    screen->retain();
    screen->hilightDefaultButton();
    EXPECT_EQ(selectedNames(*screen), test.highlighted);
    screen->release();
  }
}

TEST_F(ScreenBaseTest, TheAdStepCountsBannersAndInterstitialsInTheScreenModel) {
  KXModelScreen* model = makeScreen("Menu");
  place(model, "KXModelObjectImage");
  setKey(model, "Ad Banner", "kAdMob");
  setKey(model, "Ad Interstitial", "kAdMob");
  // A banner falls due at every second call and an interstitial at every third, each with its own
  // counter that returns to 0 once it is due.
  setFloat(model, "Ad Banner Freq.", 2.0f);
  setFloat(model, "Ad Interstitials Freq.", 3.0f);
  TestScreen* screen = TestScreen::build("Menu");
  screen->retain();
  // Banners come at steps 2, 4 and 6. The interstitial comes at step 3, and the skipped step 4
  // adds nothing to its count: steps 5, 6 and 7 make 1, 2 and 3, so the next one is at 7 and not
  // at 6.
  const struct {
    bool skip;
    bool banner;
    bool interstitial;
  } steps[] = {{false, false, false}, {false, true, false}, {false, false, true}, {true, true, false},
               {false, false, false}, {false, true, false}, {false, false, true}};
  int number = 0;
  for (const auto& step : steps) {
    ++number;
    if (step.skip) screen->skipNextInterstitial();
    LogCapture log;
    screen->showAds();
    EXPECT_EQ(log.count("[KXAdAdMob] show banner"), step.banner ? 1u : 0u) << number;
    EXPECT_EQ(log.count("[KXAdAdMob] show interstitial"), step.interstitial ? 1u : 0u) << number;
    EXPECT_EQ(log.count("[Menu] banner: kAdMob interstitial: kAdMob"), 1u) << number;
    // The request to skip is used up by a single showAds(), so step 5 counts again.
    EXPECT_FALSE(screen->skipsNextInterstitial());
    // The objects hide under an interstitial and come back once half a second has passed.
    EXPECT_EQ(screen->areObjectsVisible(), !step.interstitial) << number;
    // Two updates make 0.4 s, short of the half second; four make 0.8 s, past it.
    if (step.interstitial) {
      screen->update(0.2f);
      screen->update(0.2f);
      EXPECT_FALSE(screen->areObjectsVisible()) << number;
      screen->update(0.2f);
      screen->update(0.2f);
      EXPECT_TRUE(screen->areObjectsVisible()) << number;
    }
  }

  // "kNoAds" still resets the count but hides nothing; with ads removed nothing happens.
  setKey(model, "Ad Interstitial", "kNoAds");
  // A frequency of 1 makes the interstitial due at once, so the counter is back at 0 after this
  // single call.
  setFloat(model, "Ad Interstitials Freq.", 1.0f);
  screen->showAds();
  EXPECT_EQ(model->interstitialCounter(), 0);
  EXPECT_TRUE(screen->areObjectsVisible());
  store()->setRemoveAds(true);
  // Starts from a known 0, so that the check below shows that the call did not even count.
  model->setBannerCounter(0);
  LogCapture removed;
  screen->showAds();
  EXPECT_EQ(removed.count("banner:"), 0u);
  EXPECT_EQ(model->bannerCounter(), 0);
  screen->release();
}

TEST_F(ScreenBaseTest, RemovingAdsHidesTheRemoveAdsPurchaseButtons) {
  KXModelScreen* model = makeScreen("Shop");
  KXModelObjectButton* removeAds = button(model, "No ads", "kNoAction", 0, "KXModelObjectButtonPurchase");
  setKey(removeAds, "Type", KXModelObjectButtonPurchase::kPurchaseRemoveAds);
  TestScreen* screen = show("Shop");
  // This button did not go through the screen's own build, so it is placed the way the build
  // places one: alone in a menu with the button tag, on the objects layer.
  auto* purchase = TestPurchaseButton::create(dynamic_cast<KXModelObjectButtonPurchase*>(removeAds));
  CCMenu* menu = CCMenu::create();
  menu->setTag(KXPScreen::kButtonMenuTag);
  menu->addChild(purchase);
  screen->objectsLayer()->addChild(menu);
  LogCapture log;
  screen->removeAds();
  EXPECT_FALSE(purchase->isVisible());
  EXPECT_EQ(log.count("[Shop] hide ads"), 1u);
}

TEST_F(ScreenBaseTest, ACoinPowerupPaysTheGlobalRecordAndTheRunningWorld) {
  auto* coin = made<KXModelAssetPowerup>();
  setKey(coin, "Powerup Type", KXModelAssetPowerup::kPowerupCoin);
  setFloat(coin, "Reward Coins", 5.0f);
  setFloat(coin, "Reward Points", 7.0f);
  auto* magnet = made<KXModelAssetPowerup>();
  setKey(magnet, "Powerup Type", "kPowerupMagnet");
  makeScreen("Menu");
  TestScreen* menu = TestScreen::build("Menu");
  menu->retain();
  menu->applyPowerup(coin, true);
  // Neither the magnet nor null pays anything; the figures below are those of the one coin, 5
  // coins and 7 points.
  menu->applyPowerup(magnet, true);
  menu->applyPowerup(nullptr, true);
  const KXScoreRecord& global = scoreRecordForKey("");
  EXPECT_EQ(global.coins.current, 5);
  EXPECT_EQ(global.coins.total, 5);
  EXPECT_EQ(global.coins.best, 5);
  EXPECT_EQ(global.points.current, 7);

  KXModelScreenScene::sceneForKey("Forest");
  showField("Forest", "");
  // The menu is not on the stage; the world that gets paid is the one of the running field. The
  // global total goes from 5 to 10, while Forest sees only this second coin.
  menu->applyPowerup(coin, false);
  EXPECT_EQ(scoreRecordForKey("").coins.total, 10);
  EXPECT_EQ(scoreRecordForKey("Forest").coins.current, 5);
  EXPECT_EQ(scoreRecordForKey("Forest").points.best, 7);
  menu->release();
}

TEST_F(ScreenBaseTest, APowerupButtonAppliesFromTheStockOnAFieldAndAlwaysSchedulesItsRefill) {
  auto* powerup = made<KXModelAssetPowerup>();
  auto* model = made<KXModelObjectButtonPowerup>();
  // Reaches the field as aboveCharacter being true.
  setKey(model, "Layering", KXModelObjectButtonPowerup::kAboveCharacter);
  KXModelScreenScene::sceneForKey("Forest");
  // The field's init() is given no key, so the navigator is set to Forest beforehand.
  navigator().switchTo("Forest", "", false);
  auto* field = new RecordingField();
  ASSERT_TRUE(field->init());
  CCScene* fieldScene = CCScene::create();
  fieldScene->addChild(field, 0, 0);
  CCDirector::sharedDirector()->replaceScene(fieldScene);
  // The new scene takes the stage with the next frame, so the field counts as running only after
  // this step.
  step(0.0f);
  makeScreen("Menu");
  TestScreen* menu = TestScreen::build("Menu");
  menu->retain();

  // Stock is used up only when a power-up is applied and is limited: 2 becomes 1 on the field and
  // stays 2 off it. Unlimited use applies even with a stock of 0.
  const struct {
    bool onField;
    bool unlimited;
    int stock;
    size_t applied;
    int stockAfter;
  } cases[] = {
      {true, true, 0, 1, 0},
      {true, false, 0, 0, 0},
      {true, false, 2, 1, 1},
      {false, false, 2, 0, 2},
  };
  for (const auto& test : cases) {
    // Once the field has left the stage it is not put back, so rows without a field must stand
    // after those with one. The reference from new keeps the field readable until the end.
    if (!test.onField && KXPScreen::runningScreen() == field) {
      CCDirector::sharedDirector()->replaceScene(CCScene::create());
      step(0.0f);
    }
    field->applied.clear();
    setBool(model, "Unlimited Use", test.unlimited);
    store()->setInventoryCount(powerup, test.stock);
    TestPowerupButton* button = TestPowerupButton::create(model, powerup);
    menu->powerupButtonPressed(button);
    EXPECT_EQ(field->applied.size(), test.applied) << test.onField << test.unlimited << test.stock;
    if (!field->applied.empty()) {
      EXPECT_EQ(field->applied.front().first, powerup);
      EXPECT_TRUE(field->applied.front().second);
    }
    EXPECT_EQ(store()->inventoryCount(powerup), test.stockAfter);
    // The refill is asked for in every row, including those where nothing was applied.
    EXPECT_EQ(button->refills, 1);
  }
  // Not a power-up button: nothing.
  menu->powerupButtonPressed(KXPObjectButton::create(CCSprite::create(), nullptr, nullptr));
  menu->powerupButtonPressed(nullptr);
  menu->release();
  field->release();
}

TEST_F(ScreenBaseTest, APurchaseButtonBuysByItsMethodAndHidesWhenItHasAnInterval) {
  makeScreen("Shop");
  TestScreen* shop = show("Shop");
  // An in-app purchase with a product completes straight away under its identifier and never calls
  // buy(); with an empty identifier nothing is called. The other two methods go through buy().
  const struct {
    const char* method;
    const char* product;
    float interval;
    std::vector<std::string> calls;
  } cases[] = {
      {KXModelObjectButtonPurchase::kInAppPurchase, "gems.small", 0, {"complete gems.small"}},
      {KXModelObjectButtonPurchase::kInAppPurchase, "", 0, {}},
      {KXModelObjectButtonPurchase::kRewardedVideos, "", 0, {"buy"}},
      {KXModelObjectButtonPurchase::kInGameCurrency, "", 2, {"buy"}},
  };
  for (const auto& test : cases) {
    // A fresh model for each row, since a press can hide the model as well as its button.
    auto* model = made<KXModelObjectButtonPurchase>();
    setKey(model, "Purchase Method", test.method);
    setString(model, "Store Identifier", test.product);
    setFloat(model, "Interval", test.interval);
    TestPurchaseButton* button = TestPurchaseButton::create(model);
    LogCapture quiet;
    shop->purchaseButtonPressed(button);
    EXPECT_EQ(button->calls, test.calls) << test.method << " " << test.product;
    // An interval of 0 leaves the button in place after the press; with 2 both the button and its
    // model are hidden.
    EXPECT_EQ(button->isVisible(), test.interval == 0) << test.method;
    EXPECT_EQ(model->isVisibleNow(), test.interval == 0) << test.method;
  }
  // A button without the purchase interface is ignored.
  shop->purchaseButtonPressed(KXPObjectButton::create(CCSprite::create(), nullptr, nullptr));
}
