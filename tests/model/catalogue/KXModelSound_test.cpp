/*
 * Checks how a sound derives its file path from its id and format, and how it follows its
 * playbacks as an effect or as music. The path tests need just the catalogue, while the playback
 * tests run on recorded audio requests and write a small wav file for each sound. A sound holds
 * the id of its current playback, or -1, and learns of an ending when the director steps a frame.
 * Music is shared by all sounds, so starting one sound's music changes the state of another.
 */
#include "model/catalogue/KXModelSound.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class SoundTest : public CatalogueTest {};

// Sounds of a game folder of their own, played on the audio engines' null backend: nothing is heard,
// every request is recorded and playbacks end when the test says so.
class SoundPlaybackTest : public CatalogueEngineTest {
 protected:
  // The driver variable is set before the base class starts the engine, because SDL looks at it
  // when it opens audio. The records are cleared so that the counts in a test start from zero.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CatalogueEngineTest::SetUp();
    AudioEngine::useNullBackend(true);
    AudioEngine::clearRecords();
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_game.path());
    // Both lambdas read members of the fixture, so a test mutes or unmutes by setting a bool.
    KXModelSound::setMuteSources([this] { return m_effectsMuted; }, [this] { return m_musicMuted; });
  }
  void TearDown() override {
    // The sounds go first: they stop what they play.
    controller().clean();
    // Both engines end while the null backend is still chosen; the switch back comes after.
    AudioEngine::end();
    SimpleAudioEngine::end();
    AudioEngine::useNullBackend(false);
    CatalogueEngineTest::TearDown();
  }
  // The format has to be set before filePath is used, since the extension is part of the path. The
  // file is first created empty and then filled with wav data at the same place.
  KXModelSound* sound() {
    KXModelSound* made = dynamic_cast<KXModelSound*>(controller().createModel("KXModelSound"));
    made->setFileFormat("wav");
    m_game.write(made->filePath(), "");
    testing_support::writeWav(m_game.file(made->filePath()), 100);
    return made;
  }
  static int count(AudioRecord::Kind kind) {
    int found = 0;
    for (const AudioRecord& record : AudioEngine::getRecords()) found += record.kind == kind ? 1 : 0;
    return found;
  }
  // Ending a playback does not tell the sound by itself. One frame of zero length delivers the
  // news without moving time on.
  static void endAndDeliver(int audioId) {
    AudioEngine::endPlayback(audioId);
    CCDirector::sharedDirector()->stepFrame(0.0f);
  }
  testing_support::TempFolder m_game;
  bool m_effectsMuted = false;
  bool m_musicMuted = false;
};

}  // namespace

TEST_F(SoundTest, TheFileIsNamedAfterTheIdWithAPlainExtensionOnly) {
  testing_support::LogCapture log;
  // A missing format and an empty one both give mp3, and neither counts as a refused format in the
  // log.
  load({dict({{"className", str("KXModelSound")}, {"id", str("7")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("8")}, {"fileFormat", str("")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("9")}, {"fileFormat", str("ogg")}})});
  EXPECT_EQ(model<KXModelSound>(7)->filePath(), "data/sounds/KXModelSound_ID7.mp3");
  EXPECT_EQ(model<KXModelSound>(8)->filePath(), "data/sounds/KXModelSound_ID8.mp3");
  EXPECT_EQ(model<KXModelSound>(9)->filePath(), "data/sounds/KXModelSound_ID9.ogg");
  EXPECT_EQ(log.count("not a plain extension"), 0u);

  // The format ends up in a file path, so separators, dots, spaces and overlong text are turned
  // down. The last entry has eleven characters.
  const char* const refused[] = {"mp3/../../../etc/passwd", "../x", "mp3 ", "wav.", "a\\\\b", "longerthan8"};
  load({dict({{"className", str("KXModelSound")}, {"id", str("10")}})});
  for (const char* format : refused) {
    // The same model reads each bad format in turn, and its path must stay on mp3 every time.
    controller().modelById(10)->loadAttributes(
        parse(dict({{"className", str("KXModelSound")}, {"id", str("10")}, {"fileFormat", str(format)}})));
    EXPECT_EQ(model<KXModelSound>(10)->filePath(), "data/sounds/KXModelSound_ID10.mp3") << format;
  }
  // One log line is expected for each refused text, six in all.
  EXPECT_EQ(log.count("is not a plain extension"), std::size(refused));
  expectRoundTrip();
}

TEST_F(SoundPlaybackTest, AnEffectForgetsItsIdWhenItEndsUnlessItLoops) {
  KXModelSound* click = sound();
  const int once = click->playEffect(false);
  ASSERT_GE(once, 0);
  EXPECT_EQ(click->audioId(), once);
  EXPECT_TRUE(click->isPlaying());
  ASSERT_EQ(AudioEngine::getRecords().size(), 1u);
  EXPECT_EQ(AudioEngine::getRecords()[0].path, click->filePath());
  EXPECT_FALSE(AudioEngine::getRecords()[0].loop);
  endAndDeliver(once);
  EXPECT_EQ(click->audioId(), -1);

  const int looping = click->playEffect(true);
  // The end of a pass is delivered here too, but a looping sound keeps its id because the playback
  // goes on.
  endAndDeliver(looping);
  EXPECT_EQ(click->audioId(), looping);
  // Looping off lets the current pass finish; then the id is forgotten.
  click->stopLooping();
  EXPECT_FALSE(AudioEngine::isLoop(looping));
  endAndDeliver(looping);
  EXPECT_EQ(click->audioId(), -1);

  const int louder = click->playEffect(true);
  // An id of -1 stands for the sound's own current playback, so reading the volume by -1 and by
  // the real id gives the same 0.25.
  click->setVolume(-1, 0.25f);
  EXPECT_FLOAT_EQ(click->volume(-1), 0.25f);
  EXPECT_FLOAT_EQ(click->volume(louder), 0.25f);
  click->stop(-1);
  EXPECT_EQ(click->audioId(), -1);
  EXPECT_FALSE(click->isPlaying());
  // The engine answers ERROR for an id it no longer plays.
  EXPECT_EQ(AudioEngine::getState(louder), AudioEngine::AudioState::ERROR);

  // Muted effects play nothing and keep the id the sound had.
  m_effectsMuted = true;
  const size_t before = AudioEngine::getRecords().size();
  EXPECT_EQ(click->playEffect(false), -1);
  EXPECT_EQ(AudioEngine::getRecords().size(), before);
}

TEST_F(SoundPlaybackTest, MusicRestartsEachTimeAndStopsTheOtherSoundsMusic) {
  KXModelSound* theme = sound();
  KXModelSound* boss = sound();
  theme->playMusic(true);
  // A second call while the music already plays is a restart, not a no-op, hence two records.
  theme->playMusic(true);
  EXPECT_EQ(count(AudioRecord::kMusicPlay), 2);
  EXPECT_TRUE(theme->isMusic());
  EXPECT_TRUE(theme->isMusicLooping());
  EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
  boss->playMusic(false);
  EXPECT_FALSE(theme->isPlaying());
  // The play request of the new music is the last record, so whatever stops the old music has to
  // come before it.
  EXPECT_EQ(AudioEngine::getRecords().back().kind, AudioRecord::kMusicPlay);
  EXPECT_EQ(AudioEngine::getRecords().back().path, boss->filePath());

  // Playing it as an effect ends it as the music.
  boss->playEffect(false);
  EXPECT_FALSE(boss->isMusic());
  EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());

  // Muted music plays nothing but stays marked, so that unmuting can restart it.
  m_musicMuted = true;
  AudioEngine::clearRecords();
  // Stopping first clears any mark from the earlier plays, so the mark checked below comes from
  // the muted call.
  theme->stop(-1);
  theme->playMusic(false);
  EXPECT_EQ(count(AudioRecord::kMusicPlay), 0);
  EXPECT_TRUE(theme->isMusic());
  EXPECT_FALSE(theme->isMusicLooping());
  EXPECT_FALSE(theme->isPlaying());

  // Stopping nothing leaves the id at -1 and clears the mark; stopping the music's sound stops it.
  m_musicMuted = false;
  theme->playMusic(true);
  EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
  theme->stop(-1);
  EXPECT_EQ(theme->audioId(), -1);
  EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
  // By now no music is playing, and the call has to cope with that.
  KXModelSound::stopAllMusic();
}

TEST_F(SoundPlaybackTest, ASoundThatIsGoneHearsNothingOfItsPlaybacks) {
  KXModelSound* click = sound();
  // The playback id is kept in a local because the sound itself is gone after clean, and the
  // checks then have to ask the engines.
  const int playing = click->playEffect(false);
  KXModelSound* theme = sound();
  theme->playMusic(true);
  controller().clean();
  EXPECT_EQ(AudioEngine::getState(playing), AudioEngine::AudioState::ERROR);
  EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
  // The late ending must not reach the deleted sound; getting through this call is the check.
  endAndDeliver(playing);
}
