/*
 * Runs model classes against the real hooks that installAppSeams() puts in place, so that a
 * question or an unlock made on a model has to reach the settings store or the lock-state table.
 * The fixture installs the hooks and then loads the store. The single test writes on one side and
 * checks the result on the other.
 */
#include "player/app/KXPAppSeams.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelGeneralSettings.h"
#include "runtime/screens/KXPScreenHost.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"
#include "tests/player/support/AppTestSupport.h"
#include "tests/support/LogCapture.h"

using testing_support::LogCapture;

namespace {

class AppSeamsTest : public player_testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    installAppSeams();
    store()->load();
  }
  void TearDown() override {
    // These hooks are set through static calls and would outlive the fixture, so each is cleared
    // before the base class tears down.
    KXModelGeneralSettings::setSelectedCharacterSource(nullptr);
    KXModelGeneralSettings::setGameplaySettingsPurge(nullptr);
    KXModelScreen::setAdsRemovedSource(nullptr);
    KXModelSound::setMuteSources(nullptr, nullptr);
    KXModelObjectUnlocker::setHost(nullptr);
    KXPScreenUi::setDataLoader(nullptr);
    resetLockStates();
    AppTest::TearDown();
  }
};

}  // namespace

TEST_F(AppSeamsTest, TheModelLayerReadsSavedProgressAndUnlocksThroughTheTablesAndTheStore) {
  using catalogue_testing::entry;
  using catalogue_testing::selected;
  // Frost is the second character entry, so with indices counted from 0 it is the character 1
  // asked about below.
  load({entry(KXModelObjectUnlocker::kClassName, 10,
              {{"Unlock Type", selected(KXModelObjectUnlocker::kButtonUnlock)}, {"Object", selected("Bridge")}}),
        entry(KXModelObjectUnlocker::kClassName, 11,
              {{"Unlock Type", selected(KXModelObjectUnlocker::kCharacterUnlock)}, {"Object", selected("Frost")}}),
        entry("KXModelAssetCharacter", 20, {{"Name", catalogue_testing::value("Ember")}}),
        entry("KXModelAssetCharacter", 21,
              {{"Name", catalogue_testing::value("Frost")}, {"Purchase Method", selected("kInGameCurrency")}})});

  store()->setRemoveAds(true);
  EXPECT_FALSE(KXModelScreen::screenForKey("Menu")->shouldShowBanner());

  lockState("Bridge") = true;
  model<KXModelObjectUnlocker>(10)->unlockButton();
  EXPECT_FALSE(lockState("Bridge"));

  // Frost must start locked, or the later check would pass without unlockCharacter() doing
  // anything.
  ASSERT_FALSE(store()->isCharacterUnlocked(1));
  LogCapture log;
  model<KXModelObjectUnlocker>(11)->unlockCharacter();
  EXPECT_TRUE(store()->isCharacterUnlocked(1));
  EXPECT_EQ(log.count("[KXPSettingsController] - save complete"), 1u);
}
