/*
 * Fixes the text forms and the in-memory behaviour of three global tables: scores, checkpoints and
 * lock states. Entries are created by looking a name up, written as name, colon and fields with
 * semicolons between entries, and read back by the parse functions, which keep the first of two
 * equal names and log damage. Reading scores or lock states replaces the table, though running
 * score values survive it. Lock states also hand out references that stay valid across reads and
 * resets, and they notify registered listeners. loadScores sits on top and chooses between the
 * current and the legacy form by the stored version.
 */
#include "services/progress/KXScoreTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"

using testing_support::LogCapture;

namespace {

class ScoreTablesTest : public services_testing::TablesTest {};

// Total stays 0 and no snapshot is taken, so the text is the formatted best followed by "0 0", the
// second zero being the snapshot flag.
std::string floatText(float best) {
  KXFloatScoreValue value;
  value.best = best;
  std::ostringstream out;
  writeFloatScoreValue(out, value);
  return out.str();
}

}  // namespace

TEST_F(ScoreTablesTest, TheForestRecordIsWrittenAsTheSavedTextHasIt) {
  KXScoreRecord& forest = scoreRecordForKey("Forest");
  forest.distance.best = 1523.25f;
  forest.distance.total = 8800.5f;
  forest.distance.current = 120.0f;
  forest.distance.saveSnapshot();
  forest.distance.current = 99.0f;  // never saved
  forest.points.best = 40;
  forest.points.total = 310;
  forest.coins.best = 3;
  forest.coins.total = 17;
  // Distance, points and coins follow one another, each as best, total and a snapshot flag. After
  // a flag of 1 come the snapshot's own current, best and total: "1 120 0 0". Saving a snapshot
  // took the running 120 alone, not the best of 1523.25 set before it.
  EXPECT_EQ(serializeScores(), "Forest:1523.25 8800.5 1 120 0 0 40 310 0 3 17 0");
}

TEST_F(ScoreTablesTest, FloatsHaveEightSignificantDigits) {
  const struct {
    float value;
    const char* text;
  } rows[] = {
      {1523.25f, "1523.25 0 0"},     {0.1f, "0.1 0 0"},         {123456789.0f, "1.2345679e+08 0 0"},
      {1e12f, "1e+12 0 0"},          {1e-9f, "9.9999997e-10 0 0"}, {-2.5f, "-2.5 0 0"},
      {12345678.0f, "12345678 0 0"}, {0.0f, "0 0 0"},
  };
  // Eight digits are enough for 12345678 to stay plain, while 123456789, which a float holds as
  // 123456792, needs a ninth and turns to 1.2345679e+08. The float nearest to 1e-9 shows its error
  // in the eighth digit as 9.9999997e-10.
  for (const auto& row : rows) EXPECT_EQ(floatText(row.value), row.text) << row.value;
}

TEST_F(ScoreTablesTest, ScoresReadBackAsWrittenWithEscapedNamesAndTheGlobalRecord) {
  const std::vector<std::string> keys = {"", "Forest", "Level: 1; the cave", "100% done", "%3A literally"};
  float distance = 10.5f;
  for (const std::string& key : keys) {
    KXScoreRecord& record = scoreRecordForKey(key);
    record.distance.best = distance;
    record.distance.total = distance * 3.0f;
    record.points.best = static_cast<int>(distance);
    record.coins.total = 7;
    record.coins.current = 2;
    record.coins.saveSnapshot();
    // Doubling gives each key its own value, 10.5, 21, 42, 84 and 168, so records swapped between
    // names would be noticed. The cave is third, hence 42 below.
    distance *= 2.0f;
  }
  const std::string text = serializeScores();
  EXPECT_NE(text.find("<kxp_score_global>:10.5 31.5 0"), std::string::npos) << text;
  EXPECT_NE(text.find("Level%3A 1%3B the cave:"), std::string::npos) << text;
  EXPECT_NE(text.find("100%25 done:"), std::string::npos) << text;
  // The percent sign of a name is escaped too. Left alone, this name would read back with a colon
  // in place of its "%3A".
  EXPECT_NE(text.find("%253A literally:"), std::string::npos) << text;

  resetScores();
  LogCapture log;
  parseScores(text);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(scoreRecordCount(), keys.size());
  // Writing the parsed table again must give the identical text, which covers the fields and keys
  // not checked one by one.
  EXPECT_EQ(serializeScores(), text);
  const KXScoreRecord* cave = findScoreRecord("Level: 1; the cave");
  ASSERT_NE(cave, nullptr);
  EXPECT_EQ(cave->distance.best, 42.0f);
  ASSERT_NE(cave->coins.snapshot(), nullptr);
  EXPECT_EQ(cave->coins.snapshot()->current, 2);
  EXPECT_EQ(cave->coins.current, 0);  // nothing held before the read
  EXPECT_EQ(findScoreRecord("")->distance.best, 10.5f);
}

TEST_F(ScoreTablesTest, NamesAreEscapedOnlyForTheSeparatorsAndThePercentSign) {
  const struct {
    const char* name;
    const char* written;
  } rows[] = {
      {"Forest", "Forest"},
      {"a:b;c%d", "a%3Ab%3Bc%25d"},
      {"%%", "%25%25"},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(escapeTableName(row.name), row.written);
    EXPECT_EQ(unescapeTableName(row.written), row.name);
  }
  // Only the three sequences turn back: any other percent text reads as it stands.
  const struct {
    const char* text;
    const char* read;
  } reads[] = {
      {"100%", "100%"}, {"%41%3a", "%41%3a"}, {"50%2", "50%2"}, {"%3A%3B%25", ":;%"}, {"%253A", "%3A"},
  };
  // Decoding is a single pass: "%253A" gives "%3A", and the result is not decoded again to a
  // colon. The match is exact, so lower-case "%3a" and other codes such as "%41" stay as they are.
  for (const auto& row : reads) EXPECT_EQ(unescapeTableName(row.text), row.read) << row.text;
}

TEST_F(ScoreTablesTest, ReadingKeepsTheCurrentValuesAndRaisesBestAndTotalToThem) {
  KXScoreRecord& held = scoreRecordForKey("Forest");
  held.distance.current = 500.0f;
  held.points.current = 12;
  scoreRecordForKey("Dropped").coins.best = 99;  // not in the text: gone after the read
  // The first Forest entry holds 300 400 without a snapshot, 5 20 without one, and 1 1 with the
  // snapshot 9 8 7. The second Forest entry is ignored, and the empty piece before Cave adds no
  // record.
  parseScores("Forest:300 400 0 5 20 0 1 1 1 9 8 7;Forest:1 1 0 1 1 0 1 1 0;;Cave:1 2 0 3 4 0 5 6 0");
  const KXScoreRecord* forest = findScoreRecord("Forest");
  ASSERT_NE(forest, nullptr);
  // The running 500 was set before the read and exceeds both saved numbers, so best goes from 300
  // and total from 400 up to 500. For points, 12 lifts best from 5 but leaves the total of 20. The
  // record is looked up afresh because the read rebuilds the table, and held is not used again.
  EXPECT_EQ(forest->distance.current, 500.0f);
  EXPECT_EQ(forest->distance.best, 500.0f);
  EXPECT_EQ(forest->distance.total, 500.0f);
  EXPECT_EQ(forest->points.current, 12);
  EXPECT_EQ(forest->points.best, 12);
  EXPECT_EQ(forest->points.total, 20);
  ASSERT_NE(forest->coins.snapshot(), nullptr);
  EXPECT_EQ(forest->coins.snapshot()->current, 9);
  EXPECT_EQ(forest->coins.snapshot()->best, 8);
  EXPECT_EQ(forest->coins.snapshot()->total, 7);
  EXPECT_EQ(findScoreRecord("Dropped"), nullptr);
  EXPECT_EQ(findScoreRecord("Cave")->coins.total, 6);
  EXPECT_EQ(scoreRecordCount(), 2u);

  // An empty text is a valid table without entries, so it clears what was there.
  parseScores("");
  EXPECT_EQ(scoreRecordCount(), 0u);
}

TEST_F(ScoreTablesTest, TheStoredEditorVersionDecidesHowScoresAreRead) {
  setDocumentVersion("2.1.0");
  const std::string current = "Forest:7 8 0 1 2 0 3 4 0";
  struct Row {
    const char* version;
    std::string text;
    float distanceBest;  // -1: the table stays as it was
    int coinsTotal;
  };
  const Row rows[] = {
      {"2.1.0", current, 7.0f, 4},
      {"", "Forest:10 20 3 4 5 6", 10.0f, 6},
      {"", current, 7.0f, 4},  // a current-form text saved without a version
      {"", "<kxp_score_global>:1 2 3 4 5 6;Forest:7 8 0 1 2 0 3 4 0", 7.0f, 4},
      {"2.0.9", current, -1.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.version) + " " + row.text);
    resetScores();
    // Tells the two outcomes apart: this record survives if the text is refused and disappears if
    // the text is read.
    scoreRecordForKey("Kept").points.best = 1;
    LogCapture log;
    // A version equal to the document's reads the current form and a different one refuses the
    // text with one line. Without a version the entries decide: six numbers are legacy, nine are
    // current. In the fourth row the six-number global entry comes first, yet Forest is still read
    // as current; taken as legacy, its coins total would be 0 instead of 4.
    loadScores(row.version, row.text);
    if (row.distanceBest < 0.0f) {
      EXPECT_EQ(serializeScores(), "Kept:0 0 0 1 0 0 0 0 0");
      EXPECT_EQ(log.count("not read"), 1u);
      continue;
    }
    const KXScoreRecord* forest = findScoreRecord("Forest");
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->distance.best, row.distanceBest);
    EXPECT_EQ(forest->coins.total, row.coinsTotal);
    EXPECT_EQ(forest->distance.snapshot(), nullptr);
    EXPECT_EQ(findScoreRecord("Kept"), nullptr);
  }
}

TEST_F(ScoreTablesTest, TheLegacyEntryHoldsSixNumbersWithoutSnapshots) {
  // Six numbers are best and total for distance, points and coins in turn. The current form has a
  // flag after each pair, so the third number means points here but a snapshot flag there.
  parseLegacyScores("Forest:10 20 3 4 5 6;<kxp_score_global>:1.5 2.5 1 2 3 4");
  const KXScoreRecord* forest = findScoreRecord("Forest");
  ASSERT_NE(forest, nullptr);
  EXPECT_EQ(forest->distance.best, 10.0f);
  EXPECT_EQ(forest->distance.total, 20.0f);
  EXPECT_EQ(forest->points.best, 3);
  EXPECT_EQ(forest->points.total, 4);
  EXPECT_EQ(forest->coins.best, 5);
  EXPECT_EQ(forest->coins.total, 6);
  EXPECT_EQ(forest->distance.snapshot(), nullptr);
  EXPECT_EQ(forest->points.snapshot(), nullptr);
  EXPECT_EQ(findScoreRecord("")->distance.total, 2.5f);
}

TEST_F(ScoreTablesTest, SnapshotsAreCopiedDeeplyAndRestoreToZeroWhenMissing) {
  KXScoreRecord& world = scoreRecordForKey("Forest");
  world.coins.current = 30;
  world.points.current = 4;
  // With no snapshot to return to, the running values fall to zero, and the restore does not
  // create one.
  world.restoreSnapshot();
  EXPECT_EQ(world.coins.current, 0);
  EXPECT_EQ(world.coins.snapshot(), nullptr);

  world.coins.current = 30;
  world.saveSnapshot();
  world.coins.current = 45;
  KXScoreRecord copy = world;
  // Written into the copy's snapshot alone. If both records shared one snapshot, restoring world
  // below would give 1 instead of 30.
  copy.coins.snapshotValue().current = 1;
  copy.restoreSnapshot();
  EXPECT_EQ(copy.coins.current, 1);
  world.restoreSnapshot();
  EXPECT_EQ(world.coins.current, 30);
  // Saving the record's snapshot covers its three values together, even distance, which was still
  // zero.
  EXPECT_EQ(world.distance.snapshot()->current, 0.0f);

  // Assigning a value without a snapshot drops the target's.
  KXIntScoreValue plain;
  plain.best = 3;
  copy.coins = plain;
  EXPECT_EQ(copy.coins.snapshot(), nullptr);
  EXPECT_EQ(copy.coins.best, 3);
}

TEST_F(ScoreTablesTest, TheCurrentWorldComesFromTheInstalledSource) {
  EXPECT_EQ(currentWorldKey(), "");
  // With no source installed the key is empty. Scores then go to the global record, but
  // checkpoints have no such fallback, so callers must expect null.
  EXPECT_EQ(currentWorldCheckpoint(), nullptr);
  currentWorldScoreRecord().coins.total = 5;
  EXPECT_EQ(findScoreRecord("")->coins.total, 5);

  std::string scene = "Forest";
  setWorldKeySource([&scene] { return scene; });
  // Asking for a named world's checkpoint enters it with defaults: positions at zero and -1 as
  // section id. The source holds scene by reference, so clearing the string below is enough to
  // leave the world.
  KXCheckpointRecord* checkpoint = currentWorldCheckpoint();
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_TRUE(checkpoint->position.equals(cc::CCPointZero));
  EXPECT_TRUE(checkpoint->cameraOffset.equals(cc::CCPointZero));
  EXPECT_EQ(checkpoint->sectionDistance, 0.0f);
  EXPECT_EQ(checkpoint->sectionId, -1);
  currentWorldScoreRecord().points.best = 8;
  EXPECT_EQ(findScoreRecord("Forest")->points.best, 8);

  scene.clear();  // a menu
  EXPECT_EQ(currentWorldCheckpoint(), nullptr);
}

TEST_F(ScoreTablesTest, CheckpointsReadBackAsWritten) {
  KXCheckpointRecord& forest = checkpointForKey("Forest: east");
  forest.position = cc::CCPoint(1523.25f, -40.0f);
  forest.cameraOffset = cc::CCPoint(0.1f, 123456789.0f);
  forest.sectionDistance = 2048.5f;
  forest.sectionId = 17;
  checkpointForKey("Cave");
  const std::string text = serializeCheckpoints();
  // Entries come out ordered by name, not by creation, so Cave is first. The six fields are
  // position x and y, camera offset x and y, section distance and section id; a new checkpoint
  // writes five zeros and -1.
  EXPECT_EQ(text, "Cave:0 0 0 0 0 -1;Forest%3A east:1523.25 -40 0.1 1.2345679e+08 2048.5 17");

  resetCheckpoints();
  parseCheckpoints(text + ";Cave:5 5 5 5 5 5;Short:1 2");
  EXPECT_EQ(checkpointCount(), 3u);
  EXPECT_EQ(checkpointForKey("Forest: east").sectionId, 17);
  // Text keeps eight digits, so 123456790 is read back. Both that and the original 123456789 round
  // to the same float, 123456792, and nothing is lost.
  EXPECT_EQ(checkpointForKey("Forest: east").cameraOffset.y, 123456790.0f);
  EXPECT_EQ(checkpointForKey("Cave").sectionId, -1);  // the first entry stays
  const KXCheckpointRecord& shortEntry = checkpointForKey("Short");
  EXPECT_TRUE(shortEntry.position.equals(cc::CCPoint(1.0f, 2.0f)));
  EXPECT_EQ(shortEntry.sectionId, -1);  // missing fields keep their defaults
}

TEST_F(ScoreTablesTest, AMissingLockNameEntersLockedAndIsSavedLocked) {
  EXPECT_FALSE(hasLockState("Level 2"));
  // True means locked. The lookup itself enters the missing name, so code that just wants to know
  // whether it exists has to use hasLockState.
  EXPECT_TRUE(lockState("Level 2"));
  EXPECT_TRUE(hasLockState("Level 2"));
  lockState("Level: 3") = false;
  EXPECT_EQ(serializeLockStates(), "Level 2:1;Level%3A 3:0");

  parseLockStates("Level%3A 3:1;Bought:0;Level 2:0;Bought:1");
  // The text wins over the value in memory: this flag was false before the read.
  EXPECT_TRUE(lockState("Level: 3"));
  EXPECT_FALSE(lockState("Bought"));  // the first entry stays
  EXPECT_FALSE(lockState("Level 2"));
}

TEST_F(ScoreTablesTest, AFlagHeldAcrossAReadOrAResetStaysValidAndFollowsTheTable) {
  // Held on purpose across the reads and resets below. The storage behind a flag has to stay put
  // even when its name leaves the table.
  bool& bought = lockState("Gem Pack");
  bought = false;
  bool& other = lockState("Level 2");
  parseLockStates("Gem Pack:1;Level 2:0");
  EXPECT_TRUE(bought);
  EXPECT_FALSE(other);

  parseLockStates("Level 2:0");  // the pack is no longer in the table: it reads locked, as a new entry would
  EXPECT_TRUE(bought);
  EXPECT_FALSE(hasLockState("Gem Pack"));
  EXPECT_EQ(serializeLockStates(), "Level 2:0");

  resetLockStates();
  // A reset puts held flags back to locked instead of leaving them at their last value of false.
  EXPECT_TRUE(other);
  EXPECT_EQ(serializeLockStates(), "");
  // A button still holding its flag buys after the reset: the purchase is kept.
  bought = false;
  // Writing through the reference makes no call into the table, so the serializer has to notice
  // the changed flag itself. An unlocked flag brings its name back into the text, while "Level 2",
  // which is locked since the reset, stays out.
  EXPECT_EQ(serializeLockStates(), "Gem Pack:0");
  EXPECT_EQ(&lockState("Gem Pack"), &bought);
}

TEST_F(ScoreTablesTest, ListenersRunInOrderAndMayUnregisterDuringTheCall) {
  std::vector<std::string> calls;
  int first = 0;
  int second = 0;
  int third = 0;
  // The addresses of the three integers serve just as owner keys. This listener changes the list
  // while it is being walked: it removes itself and the one after it, then registers a successor
  // under its own key.
  registerLockStateListener(&first, [&] {
    calls.push_back("first");
    unregisterLockStateListeners(&first);
    unregisterLockStateListeners(&second);
    registerLockStateListener(&first, [&] { calls.push_back("first again"); });
  });
  registerLockStateListener(&second, [&] { calls.push_back("second"); });
  registerLockStateListener(&third, [&] { calls.push_back("third"); });

  parseLockStates("");
  // Removal acts at once, so "second" is skipped although it was registered when the pass began.
  // The successor waits for the next pass and then runs last, behind "third".
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  resetLockStates();
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "first again"}));
  // The callbacks capture locals of this test, so they must be removed before it returns; the next
  // table change would otherwise call into dead variables.
  unregisterLockStateListeners(&first);
  unregisterLockStateListeners(&third);
  unregisterLockStateListeners(&third);  // harmless
  calls.clear();
  resetLockStates();
  EXPECT_TRUE(calls.empty());
}

TEST_F(ScoreTablesTest, DamagedEntriesAreReportedOnceAndReadAsZeroOrSkipped) {
  struct Row {
    const char* text;
    const char* key;  // the record read, or null when the entry is skipped
    float distanceBest;
    int coinsTotal;
    size_t logLines;
  };
  const Row rows[] = {
      {"Forest:12.5 30 0 1 2 0 3 4 0", "Forest", 12.5f, 4, 0},
      {"Forest:12.5 30", "Forest", 12.5f, 0, 1},                         // truncated
      {"Forest:nan 30 0 1 2 0 3 4 0", "Forest", 0.0f, 4, 1},             // NaN does not poison the best
      {"Forest:inf -inf 0 1 2 0 3 4 0", "Forest", 0.0f, 4, 1},
      {"Forest:1e60 30 0 1 2 0 3 99999999999 0", "Forest", 0.0f, 0, 1},  // beyond float and int
      {"Forest:abc 30 0 1 2 0 3 4 0", "Forest", 0.0f, 4, 1},
      {"Forest:12.5 30 7", "Forest", 12.5f, 0, 1},                       // a snapshot flag with nothing after it
      {"Forest 12.5 30 0", nullptr, 0.0f, 0, 1},                         // no ':'
      {":12.5 30 0 1 2 0 3 4 0", nullptr, 0.0f, 0, 1},                   // no key
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    resetScores();
    LogCapture log;
    parseScores(row.text);
    // One line for each damaged entry, however many of its fields are bad: "inf -inf" has two and
    // still logs once. A bad field reads as 0 and its neighbours keep their places, which is why
    // coins total is 4 in the NaN row.
    EXPECT_EQ(log.lines().size(), row.logLines) << log.text();
    if (row.key == nullptr) {
      // Without a colon or a name there is nothing to file the numbers under, so no record is
      // made, not even a global one.
      EXPECT_EQ(scoreRecordCount(), 0u);
      continue;
    }
    const KXScoreRecord* record = findScoreRecord(row.key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->distance.best, row.distanceBest);
    EXPECT_EQ(record->coins.total, row.coinsTotal);
    // The total is checked as well because one row has "-inf" there; once in the table it would
    // spoil later sums and be written out again.
    EXPECT_TRUE(std::isfinite(record->distance.total));
    // The next save writes a clean text.
    std::string saved = serializeScores();
    resetScores();
    LogCapture again;
    parseScores(saved);
    EXPECT_EQ(again.text(), "");
  }
}

TEST_F(ScoreTablesTest, DamagedLockStatesAndCheckpointsAreSkippedOrKeepTheirDefaults) {
  LogCapture log;
  parseLockStates("Good:0;NoFlag:;Garbled:yes;Missing;Two:1 2;Good:1");
  // "Two:1 2" is accepted by its first field without a line. For the repeated "Good" the first
  // value, 0, stays.
  EXPECT_EQ(serializeLockStates(), "Good:0;Two:1");
  EXPECT_EQ(log.lines().size(), 4u) << log.text();  // no flag, garbled, no ':', the second "Good"

  log.clear();
  parseCheckpoints("Forest:nan 5 inf 1 2 x;:1 2 3 4 5 6");
  const KXCheckpointRecord& forest = checkpointForKey("Forest");
  // Fields are judged one at a time: nan becomes 0, 5 stays, inf becomes 0, then 1 and 2 are read,
  // and the "x" leaves the section id at its default of -1. The second entry has no name and is
  // dropped, so each entry accounts for one line.
  EXPECT_TRUE(forest.position.equals(cc::CCPoint(0.0f, 5.0f)));
  EXPECT_TRUE(forest.cameraOffset.equals(cc::CCPoint(0.0f, 1.0f)));
  EXPECT_EQ(forest.sectionDistance, 2.0f);
  EXPECT_EQ(forest.sectionId, -1);
  EXPECT_EQ(checkpointCount(), 1u);
  EXPECT_EQ(log.lines().size(), 2u) << log.text();
}

TEST_F(ScoreTablesTest, AMillionEntriesAreReadWithAFewLinesOfReport) {
  std::string text;
  constexpr int kEntries = 1000000;
  text.reserve(static_cast<size_t>(kEntries) * 12);
  for (int i = 0; i < kEntries; ++i) {
    text += "W";
    text += std::to_string(i);
    // Even numbers get a complete entry and odd ones a damaged entry, so half of the million,
    // 500000, are reported.
    text += i % 2 == 0 ? ":1 2 0 3 4 0 5 6 0;" : ":x;";
  }
  LogCapture log;
  parseScores(text);
  // Damaged entries with a name still become records filled with zeros, so none is missing from
  // the count.
  EXPECT_EQ(scoreRecordCount(), static_cast<size_t>(kEntries));
  EXPECT_EQ(findScoreRecord("W998")->coins.total, 6);
  EXPECT_EQ(findScoreRecord("W999")->coins.total, 0);
  EXPECT_EQ(log.lines().size(), 11u);  // ten damaged entries by name, then how many more
  // 500000 damaged entries less the ten listed by name leave 499990 for the summary line. The cap
  // keeps a large broken file from flooding the log.
  EXPECT_EQ(log.count("499990 more damaged entries"), 1u) << log.text();
}
