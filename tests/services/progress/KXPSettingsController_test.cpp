/*
 * Runs the progress store over a small game document, moves the fixture's clock by hand and
 * compares what the store holds with what it wrote to the key-value file. The usual path is to
 * load the document, create the store, load it, change it, save, reopen and load again; a save is
 * refused until the store has loaded. Lists are saved as numbered entries beside a count key, and
 * the count decides how many are read. Scores, checkpoints and lock states live in tables outside
 * the store, so a fresh start has to reset them separately.
 */
#include "services/progress/KXPSettingsController.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/director/CCScheduler.h"
#include "engine/platform/CCUserDefault.h"
#include "services/progress/KXScoreTables.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace catalogue_testing;
using namespace model_testing;
using cc::CCUserDefault;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

constexpr unsigned int kShield = 50;  // power-up on a screen's button, "Max Refill" 3
constexpr unsigned int kMagnet = 51;  // power-up whose button is on no screen

class ProgressStoreTest : public services_testing::StoreTest {
 protected:
  // Three characters (free, bought with coins, free by default), two power-ups, and a screen holding a
  // power-up button for the shield and one whose selection names a character.
  static void loadGame() {
    // The store addresses characters by position, not by id: 10, 11 and 12 become indexes 0, 1 and
    // 2. Buttons 60 and 62 are children of screen 70, while 61 hangs on nothing, which leaves the
    // magnet without a default stock.
    load({entry("KXModelAssetCharacter", 10, {{"Purchase Method", selected("kFree")}}),
          entry("KXModelAssetCharacter", 11, {{"Purchase Method", selected("kInGameCurrency")}}),
          entry("KXModelAssetCharacter", 12),
          entry("KXModelAssetPowerup", kShield),
          entry("KXModelAssetPowerup", kMagnet),
          entry("KXModelObjectButtonPowerup", 60,
                {{"Powerup Selection", selected("50")}, {"Max Refill", value("3.9")}}),
          entry("KXModelObjectButtonPowerup", 61,
                {{"Powerup Selection", selected("51")}, {"Max Refill", value("2")}}),
          entry("KXModelObjectButtonPowerup", 62,
                {{"Powerup Selection", selected("10")}, {"Max Refill", value("5")}}),
          entry("KXModelScreen", 70)},
         {links(70, {{"children", array({str("60"), str("62")})}})});
  }

  // A loaded store over the game.
  KXPSettingsController* loadedStore() {
    // The document has to be there before the store is loaded, because default stock and character
    // locks are derived from it.
    loadGame();
    KXPSettingsController* settings = store();
    settings->load();
    return settings;
  }

  // Writes raw values into the key-value store's file.
  void writeRaw(const std::vector<std::pair<std::string, std::string>>& strings,
                const std::vector<std::pair<std::string, int>>& integers = {}) {
    // Goes around the store, so that a test can plant texts a save would not produce. The flush
    // puts them into the file, since callers reopen the store next. A failed ASSERT here leaves
    // just this helper, not the test that called it.
    CCUserDefault* values = CCUserDefault::sharedUserDefault();
    for (const auto& [key, text] : strings) values->setStringForKey(key.c_str(), text);
    for (const auto& [key, number] : integers) values->setIntegerForKey(key.c_str(), number);
    ASSERT_TRUE(values->flush());
  }

  static std::string stored(const char* key) { return CCUserDefault::sharedUserDefault()->getStringForKey(key); }

  // No progress store, no saved files and empty tables.
  void forgetSavedProgress() {
    // Objects in memory go before the files: a user default still alive would keep the old values
    // and could write them back. The three tables are global and do not vanish with the store,
    // hence their own resets. The loaded document stays.
    KXPSettingsController::purgeSharedInstance();
    CCUserDefault::purgeSharedUserDefault();
    std::remove(storeFile().c_str());
    std::remove((storeFile() + ".bak").c_str());
    resetScores();
    resetCheckpoints();
    resetLockStates();
  }
};

}  // namespace

TEST_F(ProgressStoreTest, ARefillGivesOneUnitPerIntervalUntilTheMaximum) {
  KXPSettingsController* settings = loadedStore();
  settings->setInventoryCount(nullptr, 7);  // nothing
  settings->setInventoryCount(controller().modelById(kMagnet), 1);
  const std::int64_t start = m_now;
  // The interval is given in minutes and kept in seconds, so 2 becomes 120. The second call is
  // ignored while this timer runs; had it replaced the timer, the first row below would read 539
  // seconds instead of 119.
  settings->startRefill(kMagnet, 2, 3);
  settings->startRefill(kMagnet, 9, 9);  // one timer per power-up
  const struct {
    int after;  // seconds since the start
    int stock;
    bool timer;
    int secondsLeft;
  } timeline[] = {
      {1, 1, true, 119}, {119, 1, true, 1}, {120, 2, true, 120}, {200, 2, true, 40}, {240, 3, false, 0}, {400, 3, false, 0},
  };
  // At 120 the first unit arrives (1 to 2) and the timer restarts with a full 120 seconds, so 40
  // are left at 200. At 240 the stock reaches the maximum of 3 and the timer is removed, which is
  // why nothing is added by 400.
  for (const auto& row : timeline) {
    SCOPED_TRACE(row.after);
    m_now = start + row.after;
    // The argument does not drive the refill: elapsed time is taken from m_now, so one call can
    // cover a jump of 160 seconds.
    settings->update(1.0f);
    EXPECT_EQ(settings->inventoryCount(controller().modelById(kMagnet)), row.stock);
    EXPECT_EQ(settings->refills().count(kMagnet) != 0, row.timer);
    EXPECT_EQ(settings->refillSecondsLeft(kMagnet), row.secondsLeft);
  }
  // At the maximum nothing starts; a stock raised to it by other means still gets the elapsed unit.
  settings->startRefill(kMagnet, 2, 3);
  EXPECT_EQ(settings->refills().count(kMagnet), 0u);
  settings->setInventoryCount(controller().modelById(kMagnet), 1);
  settings->startRefill(kMagnet, 1, 3);
  settings->setInventoryCount(controller().modelById(kMagnet), 3);
  m_now += 60;
  settings->update(1.0f);
  // The maximum is not checked before the unit is handed out: the stock goes from 3 to 4, and the
  // timer then ends because the maximum of 3 has been reached.
  EXPECT_EQ(settings->inventoryCountForId(kMagnet), 4);
  EXPECT_EQ(settings->refills().count(kMagnet), 0u);
}

TEST_F(ProgressStoreTest, TwoHoursAwayFromAOneMinuteTimerGiveOneUnit) {
  KXPSettingsController* settings = loadedStore();
  settings->startRefill(kMagnet, 1, 5);
  ASSERT_TRUE(settings->save());
  m_now += 2 * 60 * 60;
  settings = reopen();
  settings->load();
  // The remaining time is not clamped at zero. An overdue timer shows how late it is, here -7140
  // seconds, until an update settles it.
  EXPECT_EQ(settings->refillSecondsLeft(kMagnet), 60 - 7200);
  settings->update(1.0f);
  // 7200 seconds hold 120 intervals of 60, yet an update pays out one unit for each timer and
  // restarts it from the present time, dropping the surplus.
  EXPECT_EQ(settings->inventoryCountForId(kMagnet), 1);
  EXPECT_EQ(settings->refillSecondsLeft(kMagnet), 60);  // started again from now
}

TEST_F(ProgressStoreTest, TimersCountInThirtyTwoBitsAcrossTheWrapAnd2038) {
  const struct {
    std::int64_t start;
    const char* saved;
  } rows[] = {
      {(std::int64_t(1) << 31) + 100, "51:3:60:2147483748"},  // after January 2038
      {(std::int64_t(1) << 32) - 30, "51:3:60:4294967266"},   // the low 32 bits wrap during the interval
  };
  // Loaded once for both rows, as forgetSavedProgress clears saved values and tables but leaves
  // the document alone.
  loadGame();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.saved);
    forgetSavedProgress();
    KXPSettingsController* settings = store();
    settings->load();
    m_now = row.start;
    settings->startRefill(kMagnet, 1, 3);
    ASSERT_TRUE(settings->save());
    // The fields are power-up id, maximum, interval in seconds and start time. The start is
    // written as an unsigned 32-bit number, so 2^31 + 100 appears as 2147483748 and not as a
    // negative value.
    EXPECT_EQ(stored("KXP_RefillPowerup_0"), row.saved);
    settings = reopen();
    settings->load();
    m_now = row.start + 59;
    // In the second row the low 32 bits of the clock are 29 by now and the start is 4294967266.
    // Their difference modulo 2^32 is still 59, which leaves 1 of 60 seconds; a plain signed
    // comparison of the two would break here.
    EXPECT_EQ(settings->refillSecondsLeft(kMagnet), 1);
    settings->update(1.0f);
    EXPECT_EQ(settings->inventoryCountForId(kMagnet), 0);
    m_now = row.start + 60;
    settings->update(1.0f);
    EXPECT_EQ(settings->inventoryCountForId(kMagnet), 1);
  }
}

TEST_F(ProgressStoreTest, TheTickRunsOnTheDirectorsSchedulerUntilTheStoreIsPurged) {
  KXPSettingsController* settings = loadedStore();
  settings->startRefill(kMagnet, 1, 3);
  cc::CCScheduler* scheduler = cc::CCDirector::sharedDirector()->getScheduler();
  EXPECT_TRUE(scheduler->isScheduled(schedule_selector(KXPSettingsController::update), settings));
  EXPECT_FALSE(scheduler->isTargetPaused(settings));
  m_now += 60;
  scheduler->update(1.0f);  // starts the timer's clock
  // The first pass does not call the store's update yet, so it takes this second one for the due
  // unit to arrive.
  scheduler->update(1.0f);
  EXPECT_EQ(settings->inventoryCountForId(kMagnet), 1);
  KXPSettingsController::purgeSharedInstance();
  // existingInstance looks without creating. Calling store() here would build a new store in place
  // of the purged one.
  EXPECT_EQ(KXPSettingsController::existingInstance(), nullptr);
  scheduler->update(1.0f);  // the purged store is gone from the scheduler
}

TEST_F(ProgressStoreTest, AStoreSavesNothingBeforeItHasLoaded) {
  loadGame();
  // The second round repeats the refusal on a new instance, which shows that being loaded belongs
  // to the store object and is not remembered elsewhere.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    LogCapture log;
    EXPECT_FALSE(store()->save());
    EXPECT_EQ(log.count("[KXPSettingsController] - save while not loaded  = reset - issue prevented"), 1u);
    EXPECT_EQ(log.count("save complete"), 0u);
    // A refused save leaves the file unwritten. Otherwise a store that holds nothing but defaults
    // could overwrite progress it has not read yet. The second round finds the file empty too, so
    // load by itself does not write it.
    EXPECT_EQ(TempFolder::read(storeFile()), "");
    store()->load();
    EXPECT_TRUE(store()->isLoaded());
    KXPSettingsController::purgeSharedInstance();  // a fresh store refuses again
    EXPECT_FALSE(store()->isLoaded());
  }
  store()->load();
  LogCapture log;
  EXPECT_TRUE(store()->save());
  EXPECT_EQ(log.count("[KXPSettingsController] - save complete"), 1u);
  EXPECT_NE(TempFolder::read(storeFile()), "");
}

TEST_F(ProgressStoreTest, AFailedWriteIsReportedAndNeverCalledComplete) {
  KXPSettingsController* settings = loadedStore();
  ASSERT_TRUE(settings->save());
  const std::string before = TempFolder::read(storeFile());
  // The store's folder becomes a file: nothing can be written there.
  m_folder.write("Blocked", "not a folder");
  CCUserDefault::purgeSharedUserDefault();
  CCUserDefault::setStorePath(m_folder.file("Blocked/UserDefault.xml"));
  LogCapture log;
  // The store object is the same as before, but the user default beneath it was purged and given
  // another path. Saving therefore has to fetch the shared user default at the time of the call; a
  // pointer kept from earlier would dangle.
  EXPECT_FALSE(settings->save());
  EXPECT_EQ(log.count("save complete"), 0u);
  EXPECT_EQ(log.count("the store could not be written"), 1u);
  // The earlier file lies outside the blocked path and must keep its last good contents.
  EXPECT_EQ(TempFolder::read(storeFile()), before);
}

TEST_F(ProgressStoreTest, EveryKeyReadsBackIntoAFreshStore) {
  setDocumentVersion("2.1.0");
  KXPSettingsController* settings = loadedStore();
  settings->unlockCharacter(1);
  EXPECT_FALSE(settings->isCharacterUnlocked(5));  // beyond the three characters: locked and kept
  settings->setSelectedCharacter(2);
  settings->setInventoryCount(controller().modelById(kMagnet), 4);
  // A timer starts just below its maximum: the shield has its default stock of 3 against 9, and
  // the magnet was raised to 4 against 8.
  settings->startRefill(kShield, 5, 9);
  settings->startRefill(kMagnet, 1, 8);
  settings->setRemoveAds(true);
  settings->setFullscreen(true);
  settings->setEffectsMuted(true);
  settings->setMusicMuted(false);
  settings->setSlowDevice(true);
  scoreRecordForKey("Forest").coins.best = 12;
  lockState("Level: 2") = false;
  checkpointForKey("Forest").sectionId = 4;
  ASSERT_TRUE(settings->save());

  EXPECT_EQ(stored("QD_Version"), "2.1.0");
  // Traced for the shield: id 50, maximum 9, 5 minutes as 300 seconds, then the fixture's clock at
  // the start. Entries are numbered by ascending id, so the shield comes before the magnet.
  EXPECT_EQ(stored("KXP_RefillPowerup_0"), "50:9:300:1700000000");
  EXPECT_EQ(stored("KXP_RefillPowerup_1"), "51:8:60:1700000000");
  EXPECT_EQ(stored("KXP_Inventory_0"), "50:3");
  EXPECT_EQ(stored("KXP_Inventory_1"), "51:4");
  EXPECT_EQ(stored("KXP_Character_1"), "1:1");
  // The number in the key is the entry's place in the list, not the character's index. Entries 0
  // to 2 are the document's characters, and the fourth is index 5, which entered the map when it
  // was asked for above.
  EXPECT_EQ(stored("KXP_Character_3"), "5:0");
  EXPECT_EQ(stored("KXP_LockStates"), "Level%3A 2:0");
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("KXP_Characters_count"), 4);

  // These are copies by value, because reopen replaces the store whose maps they came from.
  const auto refills = settings->refills();
  const auto stock = settings->stock();
  const auto characters = settings->characters();
  const std::string scores = serializeScores();
  const std::string checkpoints = serializeCheckpoints();
  // Without emptying the tables, the comparisons after the load would pass on values that were
  // still in memory.
  resetScores();
  resetCheckpoints();
  resetLockStates();
  settings = reopen();
  settings->load();
  EXPECT_EQ(settings->refills().size(), refills.size());
  for (const auto& [id, refill] : refills) {
    const KXRefillRecord& read = settings->refills().at(id);
    EXPECT_EQ(read.start, refill.start);
    EXPECT_EQ(read.intervalSeconds, refill.intervalSeconds);
    EXPECT_EQ(read.maxCount, refill.maxCount);
    EXPECT_EQ(read.powerupId, id);
  }
  EXPECT_EQ(settings->stock(), stock);
  EXPECT_EQ(settings->characters(), characters);
  EXPECT_EQ(settings->selectedCharacter(), 2);
  EXPECT_TRUE(settings->removeAds());
  EXPECT_TRUE(settings->isFullscreen());
  EXPECT_TRUE(settings->isEffectsMuted());
  EXPECT_FALSE(settings->isMusicMuted());
  EXPECT_FALSE(settings->isSlowDevice());  // never saved
  EXPECT_EQ(serializeScores(), scores);
  EXPECT_EQ(serializeCheckpoints(), checkpoints);
  EXPECT_FALSE(lockState("Level: 2"));
}

TEST_F(ProgressStoreTest, TheCountDecidesHowManyEntriesAreRead) {
  KXPSettingsController* settings = loadedStore();
  settings->setInventoryCount(controller().modelById(kMagnet), 4);
  ASSERT_TRUE(settings->save());
  // Shortens the list after a full save, so that entry 1 remains in the file as a leftover. Only
  // the shield's entry 0 is within the count now, and the magnet has no default to fall back on.
  writeRaw({}, {{"KXP_Inventory_count", 1}});
  settings = reopen();
  settings->load();
  EXPECT_EQ(stored("KXP_Inventory_1"), "51:4");  // left in the store, not read
  EXPECT_EQ(settings->stock(), (std::map<unsigned int, int>{{kShield, 3}}));
}

TEST_F(ProgressStoreTest, DefaultStockComesFromPowerupButtonsOnScreens) {
  loadGame();
  // Creates the store before the capture begins, so that lines logged during its creation do not
  // enter the counts below.
  store();
  LogCapture log;
  store()->loadInventoryMap();
  // The magnet's button is on no screen; button 62 names a character, not a power-up.
  EXPECT_EQ(store()->stock(), (std::map<unsigned int, int>{{kShield, 3}}));
  EXPECT_EQ(log.count("[KXPSettingsController] - loadInventoryMap"), 1u);
  // The button's "Max Refill" text is 3.9 and its fraction is cut off, not rounded up to 4.
  EXPECT_EQ(log.count("[KXPSettingsController] - refill - 3"), 1u);
}

TEST_F(ProgressStoreTest, CharactersFollowTheirPurchaseMethodsAndAResetKeepsTheOptions) {
  loadGame();
  // Forces a new store to be built with the document in place. Its character defaults are there
  // without a call to load.
  KXPSettingsController::purgeSharedInstance();
  KXPSettingsController* settings = store();
  EXPECT_EQ(settings->characters(), (std::map<int, bool>{{0, true}, {1, false}, {2, true}}));
  EXPECT_FALSE(settings->isCharacterUnlocked(5));
  // Asking about an unknown index of zero or more enters it as locked, so a query can grow the
  // map. A negative index is answered as locked without being entered.
  EXPECT_EQ(settings->characters().count(5), 1u);
  EXPECT_FALSE(settings->isCharacterUnlocked(-1));
  EXPECT_EQ(settings->characters().count(-1), 0u);

  settings->unlockCharacter(1);
  settings->setSelectedCharacter(1);
  // Emptied for two reasons: the timer below needs a stock under its maximum of 3, and the reset
  // has to be seen bringing the default back.
  settings->setInventoryCount(controller().modelById(kShield), 0);
  settings->startRefill(kShield, 1, 3);
  settings->setRemoveAds(true);
  settings->setFullscreen(true);
  settings->setEffectsMuted(true);
  settings->setMusicMuted(true);
  // Characters, selection, timers and stock return to the document's defaults. Removed ads,
  // fullscreen and the two mute flags are kept, since they are a purchase and options rather than
  // progress.
  settings->resetProgress();
  EXPECT_FALSE(settings->isCharacterUnlocked(1));
  EXPECT_EQ(settings->selectedCharacter(), 0);
  EXPECT_TRUE(settings->refills().empty());
  EXPECT_EQ(settings->inventoryCountForId(kShield), 3);
  EXPECT_TRUE(settings->removeAds());
  EXPECT_TRUE(settings->isFullscreen());
  EXPECT_TRUE(settings->isEffectsMuted());
  EXPECT_TRUE(settings->isMusicMuted());
}

TEST_F(ProgressStoreTest, PlayCountersAreWrittenAtOnceUnderTheScreenName) {
  KXPSettingsController* settings = store();  // needs no load
  EXPECT_EQ(KXPSettingsController::screenPlayedKey("Level 1"), "ScreenPlayed-Level_1");
  EXPECT_EQ(settings->screenPlayedCount("Level 1"), 0);
  settings->incrementScreenPlayedCount("Level 1");
  settings->incrementScreenPlayedCount("Level 1");
  // Drops the values held in memory, so the 2 read next can come just from the file, although save
  // was not called.
  CCUserDefault::purgeSharedUserDefault();
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("ScreenPlayed-Level_1"), 2);
  EXPECT_EQ(settings->screenPlayedCount("Level 1"), 2);
}

TEST_F(ProgressStoreTest, DamagedKeysAreSkippedWithALineAndTheNextSaveIsClean) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, int>> integers;
    size_t lines;  // damage lines
    // Runs twice for each row, after the damaged load and again after a save and a second load, so
    // it must hold in both states.
    std::function<void(KXPSettingsController&)> check;
  };
  const Row rows[] = {
      {"a count far beyond its entries",
       {{"KXP_Inventory_0", "51:4"}},
       {{"KXP_Inventory_count", 1000000000}},
       2,  // the cap, then the one missing entry within it
       [](KXPSettingsController& s) { EXPECT_EQ(s.inventoryCountForId(kMagnet), 4); }},
      {"a negative count", {{"KXP_Inventory_0", "51:4"}}, {{"KXP_Inventory_count", -3}}, 1,
       [](KXPSettingsController& s) { EXPECT_EQ(s.stock().count(kMagnet), 0u); }},
      {"damaged stock keeps the default",
       {{"KXP_Inventory_0", "50:-4"}, {"KXP_Inventory_1", "50:abc"}, {"KXP_Inventory_2", "50"},
        {"KXP_Inventory_3", "x:1"}, {"KXP_Inventory_4", "50:99999999999"}, {"KXP_Inventory_5", "51:2:9"},
        {"KXP_Inventory_6", "51:6"}},
       {{"KXP_Inventory_count", 7}},
       6,
       [](KXPSettingsController& s) {
         // Six of the seven entries fail: a negative count, letters, a missing count, a bad id, a
         // number beyond int and a surplus field. Each gives one line, and the shield keeps its
         // default because its entries were skipped, not read as zero.
         EXPECT_EQ(s.inventoryCountForId(kShield), 3);
         EXPECT_EQ(s.inventoryCountForId(kMagnet), 6);
       }},
      {"character indexes that are negative or absurd",
       {{"KXP_Character_0", "-1:1"}, {"KXP_Character_1", "70000:1"}, {"KXP_Character_2", "1:1"},
        {"KXP_Character_3", "2:"}},
       {{"KXP_Characters_count", 4}},
       3,
       [](KXPSettingsController& s) {
         EXPECT_TRUE(s.isCharacterUnlocked(1));
         EXPECT_TRUE(s.isCharacterUnlocked(2));  // its default
         // Still the document's three characters: index 70000 was rejected, not entered as a key.
         EXPECT_EQ(s.characters().size(), 3u);
       }},
      {"damaged refills",
       {{"KXP_RefillPowerup_0", "51:3:120"}, {"KXP_RefillPowerup_1", "51:3:120:nan"},
        {"KXP_RefillPowerup_2", "51:3:120:99999999999"}, {"KXP_RefillPowerup_3", "-51:3:120:5"},
        {"KXP_RefillPowerup_4", "50:3:120:4294967295"}},
       {{"KXP_RefillPowerup_count", 5}},
       4,
       [](KXPSettingsController& s) {
         EXPECT_EQ(s.refills().size(), 1u);
         // 4294967295 is the largest unsigned 32-bit number, so it is accepted and becomes -1 in
         // the signed field. 99999999999 does not fit in 32 bits and costs its entry.
         EXPECT_EQ(s.refills().at(kShield).start, -1);
       }},
      {"a selected character that is none", {}, {{"KXP_selectedCharacter", -5}}, 1,
       [](KXPSettingsController& s) { EXPECT_EQ(s.selectedCharacter(), 0); }},
      {"a garbled score text",
       {{"QD_Version", ""}, {"KXP_Scores", "Forest:nan 1;;garbage"}, {"PKX_Checkpoints", "Forest:1 2 x"},
        {"KXP_LockStates", "Level:maybe"}},
       {},
       4,
       [](KXPSettingsController&) {
         // The score text accounts for two of the four lines, one for the bad number and one for
         // the piece without a colon; the empty piece between the semicolons is passed over
         // silently. The checkpoint and the lock state give one line each.
         EXPECT_EQ(findScoreRecord("Forest")->distance.best, 0.0f);
         EXPECT_EQ(checkpointForKey("Forest").sectionDistance, 0.0f);
         EXPECT_FALSE(hasLockState("Level"));
       }},
  };
  loadGame();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    forgetSavedProgress();
    writeRaw(row.strings, row.integers);
    KXPSettingsController* settings = reopen();
    // Starts after reopen, so that just the lines of the load are examined.
    LogCapture log;
    settings->load();
    size_t damage = 0;
    for (const std::string& line : log.lines()) {
      // A load logs ordinary progress lines as well, so damage is recognised by its wording.
      // Changing one of these messages in the store means changing it here.
      if (line.find("skipped") != std::string::npos || line.find("reading at most") != std::string::npos ||
          line.find("no entries read") != std::string::npos || line.find("is no character") != std::string::npos ||
          line.find("more damaged") != std::string::npos || line.find("read as 0") != std::string::npos ||
          line.find("keep their defaults") != std::string::npos) {
        ++damage;
      }
    }
    EXPECT_EQ(damage, row.lines) << log.text();
    row.check(*settings);

    // Writes out what the load accepted, replacing the damaged texts, so the next load has nothing
    // to complain about.
    ASSERT_TRUE(settings->save());
    settings = reopen();
    LogCapture again;
    settings->load();
    for (const std::string& line : again.lines()) {
      EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
      EXPECT_EQ(line.find("read as 0"), std::string::npos) << line;
      EXPECT_EQ(line.find("reading at most"), std::string::npos) << line;
    }
    row.check(*settings);
  }
}
