/*
 * Drives the background music calls of SimpleAudioEngine and checks the playing state together
 * with the records that AudioEngine keeps. Most tests run on the null backend, where a track ends
 * only once the test calls endBackgroundMusic and then steps a frame. The mixer fixture turns the
 * real mixer on, so its test waits in real time. The records are cleared before each test body, so
 * indexes into them start from zero.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class SimpleAudioEngineTest : public testing_support::AudioTest {
 protected:
  static SimpleAudioEngine* music() { return SimpleAudioEngine::sharedEngine(); }
};

class SimpleAudioEngineMixerTest : public SimpleAudioEngineTest {
 protected:
  // AudioTest::SetUp asks this before the test body runs, so the choice of backend cannot be
  // changed from inside a test.
  bool nullBackend() const override { return false; }
};

}  // namespace

TEST_F(SimpleAudioEngineTest, MusicPlaysFromStartToStopPauseIncluded) {
  EXPECT_FALSE(music()->isBackgroundMusicPlaying());
  music()->playBackgroundMusic(wav("theme.wav", 100).c_str(), true);
  EXPECT_TRUE(music()->isBackgroundMusicPlaying());
  music()->pauseBackgroundMusic();
  EXPECT_TRUE(music()->isBackgroundMusicPlaying());
  music()->resumeBackgroundMusic();
  music()->stopBackgroundMusic(true);
  EXPECT_FALSE(music()->isBackgroundMusicPlaying());
  music()->resumeBackgroundMusic();  // nothing to resume
  EXPECT_FALSE(music()->isBackgroundMusicPlaying());

  const std::vector<AudioRecord>& records = AudioEngine::getRecords();
  // Five calls but four records: the last resume follows the stop and leaves none. ASSERT is
  // needed because the indexing below would run past the end of a shorter vector.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].kind, AudioRecord::kMusicPlay);
  EXPECT_TRUE(records[0].loop);
  EXPECT_EQ(records[1].kind, AudioRecord::kMusicPause);
  EXPECT_EQ(records[2].kind, AudioRecord::kMusicResume);
  EXPECT_EQ(records[3].kind, AudioRecord::kMusicStop);
}

TEST_F(SimpleAudioEngineTest, OnlyATrackThatDoesNotLoopEndsByItself) {
  music()->playBackgroundMusic(wav("loop.wav", 100).c_str(), true);
  music()->endBackgroundMusic();
  director()->stepFrame(0.0f);
  EXPECT_TRUE(music()->isBackgroundMusicPlaying());
  music()->playBackgroundMusic(wav("once.wav", 100).c_str(), false);
  music()->endBackgroundMusic();
  EXPECT_TRUE(music()->isBackgroundMusicPlaying());  // heard of at the next frame
  director()->stepFrame(0.0f);
  EXPECT_FALSE(music()->isBackgroundMusicPlaying());
  EXPECT_EQ(AudioEngine::getRecords().back().kind, AudioRecord::kMusicFinished);
}

TEST_F(SimpleAudioEngineTest, ABadTrackLogsAndLeavesNoMusicPlaying) {
  folder.write("notes.txt", "no music here\n");
  for (const std::string& bad : {folder.file("absent.ogg"), folder.file("notes.txt")}) {
    SCOPED_TRACE(bad);
    // Each round starts a good track first, so the false below shows that a failed load also ends
    // the music that was already playing.
    music()->playBackgroundMusic(wav("theme.wav", 100).c_str(), true);
    testing_support::LogCapture log;
    music()->playBackgroundMusic(bad.c_str(), true);
    EXPECT_EQ(log.count("[SimpleAudioEngine] cannot load the music"), 1u) << log.text();
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
  }
}

TEST_F(SimpleAudioEngineTest, TheVolumeIsClampedAndKeptForLaterTracks) {
  music()->setBackgroundMusicVolume(1.5f);
  EXPECT_EQ(music()->getBackgroundMusicVolume(), 1.0f);
  music()->setBackgroundMusicVolume(0.3f);
  music()->playBackgroundMusic(wav("theme.wav", 100).c_str());
  EXPECT_FLOAT_EQ(AudioEngine::getRecords().back().volume, 0.3f);
  music()->setBackgroundMusicVolume(-2.0f);
  EXPECT_EQ(music()->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(SimpleAudioEngineMixerTest, OggAndMp3TracksPlayAndEndWhenNotLooping) {
  for (const char* name : {"beep.ogg", "beep.mp3"}) {
    SCOPED_TRACE(name);
    music()->playBackgroundMusic(fixture(name).c_str(), false);
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
    // The fixture must be shorter than the roughly three seconds frameUntil allows, and its end is
    // noticed only while frames are stepped.
    EXPECT_TRUE(frameUntil([] { return !music()->isBackgroundMusicPlaying(); }));
  }
  // A looping one is still going a while later.
  music()->playBackgroundMusic(fixture("beep.ogg").c_str(), true);
  // The wait proves looping only while beep.ogg is shorter than 300 ms. The unsigned subtraction
  // stays right even if the tick counter wraps.
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetTicks() - start < 300) director()->stepFrame(0.0f);
  EXPECT_TRUE(music()->isBackgroundMusicPlaying());
}
