/*
 * Tests a key-value store that lives as a process-wide singleton and saves to an XML file, working
 * on real files in a temporary folder. The fixture drops the singleton and sets its path before a
 * test, then undoes both. Tests set values, call flush() and use reopen() to force a read from
 * disk. Damage comes from overwriting the files or from killing a forked child in the middle of a
 * flush.
 */
#include "engine/platform/CCUserDefault.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_folder.file("Some Game/UserDefault.xml");
    // Drops a store left by an earlier test, so that the next sharedUserDefault() call builds one
    // for the new path.
    CCUserDefault::purgeSharedUserDefault();
    CCUserDefault::setStorePath(m_path);
  }
  void TearDown() override {
    CCUserDefault::setFlushObserver(nullptr);
    CCUserDefault::purgeSharedUserDefault();
    CCUserDefault::setStorePath(std::string());
  }

  // A fresh store reading what is on disk.
  CCUserDefault* reopen() {
    CCUserDefault::purgeSharedUserDefault();
    return CCUserDefault::sharedUserDefault();
  }

  void saveScore(int value) {
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setIntegerForKey("score", value);
    ASSERT_TRUE(store->flush());
  }

  TempFolder m_folder;
  std::string m_path;
};

}  // namespace

TEST_F(UserDefaultTest, AnyKeyAndValueSurvivesAFlush) {
  // Each text is used as a key and, with a prefix, as a value. The Chan literal is split before
  // its e because a hex escape swallows every hex digit that follows it.
  const std::string awkward[] = {
      "ScreenPlayed-Main_Menu",
      "<tag attr=\"x\">&amp;</tag>",
      "line\nbreak\r\ttab",
      "Appearance Chan\xd1\x81""e",
      "'single' = \"double\"",
      "  spaces  ",
      "\x01\x1f control",
      "",
  };
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  for (const std::string& text : awkward) store->setStringForKey(text.c_str(), "value of " + text);
  store->setIntegerForKey("count", -42);
  store->setBoolForKey("KXP_fullscreen", true);
  store->setBoolForKey("KXP_muteEffectsSound", false);
  ASSERT_TRUE(store->flush());

  store = reopen();
  for (const std::string& text : awkward) EXPECT_EQ(store->getStringForKey(text.c_str()), "value of " + text);
  EXPECT_EQ(store->getIntegerForKey("count"), -42);
  EXPECT_TRUE(store->getBoolForKey("KXP_fullscreen"));
  EXPECT_FALSE(store->getBoolForKey("KXP_muteEffectsSound", true));
  EXPECT_EQ(store->getStringForKey("missing", "fallback"), "fallback");
  EXPECT_EQ(store->getIntegerForKey("missing", 9), 9);
  EXPECT_TRUE(store->getBoolForKey("missing", true));
}

TEST_F(UserDefaultTest, AValueWithANulByteIsRefusedWhenSetAndTheOldOneStays) {
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  store->setStringForKey("KXP_Scores", "Forest:1 2 0");
  LogCapture log;
  // The length is given because the constructor would otherwise stop at the first NUL: 8
  // characters, the NUL, 6 more and the literal's own terminator make 16.
  store->setStringForKey("KXP_Scores", std::string("Forest:1\0Cave:2", 16));
  store->setStringForKey("fresh", std::string(1, '\0'));
  EXPECT_EQ(log.count("NUL byte"), 2u);
  EXPECT_EQ(store->getStringForKey("KXP_Scores"), "Forest:1 2 0");
  EXPECT_EQ(store->getStringForKey("fresh", "none"), "none");
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(reopen()->getStringForKey("KXP_Scores"), "Forest:1 2 0");
}

TEST_F(UserDefaultTest, NothingReachesTheDiskBeforeAFlush) {
  CCUserDefault::sharedUserDefault()->setStringForKey("unsaved", "x");
  // access() returns 0 for an existing file, so non-zero means nothing was written. The purge in
  // reopen() then discards the pending value.
  EXPECT_NE(::access(m_path.c_str(), F_OK), 0);
  EXPECT_EQ(reopen()->getStringForKey("unsaved"), "");
}

TEST_F(UserDefaultTest, EachFlushKeepsThePreviousFileAsTheBackup) {
  saveScore(1);
  saveScore(2);
  saveScore(3);
  // The quotes belong to the search text, so a 3 inside a longer attribute or number does not
  // match.
  EXPECT_NE(TempFolder::read(m_path).find("\"3\""), std::string::npos);
  EXPECT_NE(TempFolder::read(m_path + ".bak").find("\"2\""), std::string::npos);
  EXPECT_NE(::access((m_path + ".tmp").c_str(), F_OK), 0);
}

TEST_F(UserDefaultTest, AWriterKilledMidFlushLosesOnlyThatFlush) {
  for (const CCUserDefault::FlushStep step :
       {CCUserDefault::FlushStep::TemporaryWritten, CCUserDefault::FlushStep::BackupKept}) {
    SCOPED_TRACE(step == CCUserDefault::FlushStep::TemporaryWritten ? "after the write" : "after the backup");
    // Before the child starts, the main file holds 11 and the backup 10, whatever the previous
    // round left behind.
    saveScore(10);
    saveScore(11);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CCUserDefault* store = CCUserDefault::sharedUserDefault();
      store->setIntegerForKey("score", 99);
      // SIGKILL cannot be caught, so the child stops at the chosen step without running any
      // clean-up. The observer is set after fork(), in the child's own memory, and does not affect
      // the parent.
      CCUserDefault::setFlushObserver([step](CCUserDefault::FlushStep reached) {
        if (reached == step) ::raise(SIGKILL);
      });
      (void)store->flush();
      ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the observer not been called with this step, the child would have left through _exit(3)
    // and this check would fail.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    CCUserDefault* store = reopen();
    // A 10 would mean the older backup was read, and a 99 that the unfinished flush had counted.
    EXPECT_EQ(store->getIntegerForKey("score"), 11);
    EXPECT_TRUE(log.text().empty()) << log.text();

    // The next flush goes through despite the leftover temporary file.
    store->setIntegerForKey("score", 12);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("score"), 12);
  }
}

TEST_F(UserDefaultTest, ACorruptFileFallsBackToTheBackupAndIsReplacedOnlyByAGoodSave) {
  saveScore(1);
  saveScore(2);  // the backup now holds 1
  const std::string good = TempFolder::read(m_path);
  const struct {
    const char* name;
    std::string contents;
  } rows[] = {
      {"garbage", "\x89PNG\r\n\x1a\n garbage"},
      {"cut off", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"other xml", "<?xml version=\"1.0\"?><plist/>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    m_folder.write("Some Game/UserDefault.xml", row.contents);

    LogCapture log;
    CCUserDefault* store = reopen();
    EXPECT_EQ(store->getIntegerForKey("score"), 1);
    EXPECT_EQ(log.count("UserDefault.xml is unreadable"), 1u) << log.text();
    EXPECT_EQ(TempFolder::read(m_path), row.contents);  // untouched until a good save

    // This save must not move the damaged main file over the backup, the last good copy: main
    // becomes 5 and the backup stays at 1.
    store->setIntegerForKey("score", 5);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("score"), 5);
    // The bad file never became the backup.
    EXPECT_NE(TempFolder::read(m_path + ".bak").find("\"1\""), std::string::npos);

    // Back to the starting state for the next row: main holds 2, backup holds 1.
    m_folder.write("Some Game/UserDefault.xml", good);
    reopen();
  }
}

TEST_F(UserDefaultTest, BothFilesCorruptStartsEmpty) {
  m_folder.write("Some Game/UserDefault.xml", "junk");
  m_folder.write("Some Game/UserDefault.xml.bak", "<userDefault><e k=");
  LogCapture log;
  CCUserDefault* store = reopen();
  EXPECT_EQ(store->getIntegerForKey("score", -1), -1);
  EXPECT_EQ(log.lines().size(), 2u) << log.text();
}

TEST_F(UserDefaultTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  // The store's folder cannot be created: a plain file stands where it should be.
  m_folder.write("blocked", "a file, not a folder");
  CCUserDefault::purgeSharedUserDefault();
  CCUserDefault::setStorePath(m_folder.file("blocked/UserDefault.xml"));
  LogCapture log;
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  store->setIntegerForKey("score", 1);
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_EQ(TempFolder::read(m_folder.file("blocked")), "a file, not a folder");
}

TEST(UserDefaultPath, ApplicationNamesBecomeSafeFolderNames) {
  // Separators and leading dots or spaces are dropped so that the result is a single folder name,
  // and game is used when nothing is left. In the last row 99 letters and a two-byte character
  // make 101 bytes; a cut at 100 would split the character, so 99 bytes remain.
  const struct {
    std::string name;
    std::string folder;
  } rows[] = {
      {"Lantern Run", "Lantern Run"},
      {"../../etc", "etc"},
      {"a/b\\c", "abc"},
      {"..", "game"},
      {"", "game"},
      {"  .hidden", "hidden"},
      {"tab\there", "tabhere"},
      {"\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0"},
      // Cut at 100 bytes, never inside a UTF-8 sequence.
      {std::string(99, 'x') + "\xd0\x98", std::string(99, 'x')},
  };
  for (const auto& row : rows) EXPECT_EQ(CCUserDefault::safeFileName(row.name), row.folder) << row.name;
}

TEST(UserDefaultPath, LivesInTheXdgDataFolder) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv() calls below may invalidate the pointer; after them, saved is just
  // compared with null.
  const std::string savedValue = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(CCUserDefault::storePathForApplication("My Game"), "/srv/data/My Game/UserDefault.xml");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME is ignored in favour of HOME, so the fallback can be checked only if
  // HOME is an absolute path.
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    EXPECT_EQ(CCUserDefault::storePathForApplication("My Game"),
              std::string(home) + "/.local/share/My Game/UserDefault.xml");
  }
  // An unset variable is told apart from an empty one. The checks above are EXPECT, so a failing
  // one still reaches this restore.
  if (saved) {
    ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}
