/*
 * Checks the life of a playback in the audio engine, from play2d handing out an id to the end,
 * stop or uncache that makes the id stale. AudioEngineTest ends playbacks by hand with
 * endPlayback, so the tests decide when a pass is over; AudioEngineMixerTest turns the null
 * backend off and waits for sounds to end by themselves. Finish callbacks are delivered by the
 * director's next frame, so the tests step a frame before they look at what was noted.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class AudioEngineTest : public testing_support::AudioTest {
 protected:
  // The callback's calls as "id path".
  AudioEngine::FinishCallback noting() {
    // The callback captures the fixture, so it must not be delivered after the test has ended.
    return [this](int id, const std::string& path) { finished.push_back(std::to_string(id) + " " + path); };
  }
  std::vector<std::string> finished;
};

class AudioEngineMixerTest : public AudioEngineTest {
 protected:
  // With a real backend nothing calls endPlayback in these tests; the end of a sound has to come
  // from the mixer.
  bool nullBackend() const override { return false; }
};

}  // namespace

TEST_F(AudioEngineTest, IdsAreNeverGivenTwiceAndStaleOnesAreHarmless) {
  const std::string click = wav("click.wav", 50);
  std::set<int> ids;
  for (int i = 0; i < 5; ++i) ids.insert(AudioEngine::play2d(click));
  const int first = *ids.begin();
  AudioEngine::stop(first);
  // Ending and restarting the engine does not start the ids again either.
  AudioEngine::end();
  for (int i = 0; i < 5; ++i) ids.insert(AudioEngine::play2d(click));
  // The set would swallow a repeated id, so ten entries prove that all ten plays got different
  // ones, across the stop and the restart.
  EXPECT_EQ(ids.size(), 10u);
  EXPECT_GE(*ids.begin(), 0);

  // A stopped id, the invalid id and a number that was not handed out here must all act alike:
  // setters do nothing, getters answer 0, false and ERROR. ERROR therefore also means "no longer
  // playing", not just a failure.
  for (int stale : {first, AudioEngine::INVALID_AUDIO_ID, 123456}) {
    AudioEngine::stop(stale);
    AudioEngine::setVolume(stale, 0.5f);
    AudioEngine::setLoop(stale, true);
    AudioEngine::pause(stale);
    AudioEngine::resume(stale);
    AudioEngine::endPlayback(stale);
    AudioEngine::setFinishCallback(stale, noting());
    EXPECT_EQ(AudioEngine::getVolume(stale), 0.0f);
    EXPECT_FALSE(AudioEngine::isLoop(stale));
    EXPECT_EQ(AudioEngine::getState(stale), AudioEngine::AudioState::ERROR);
  }
  // Gives a callback wrongly kept for a stale id the chance to fire before the list is checked.
  director()->stepFrame(0.0f);
  EXPECT_TRUE(finished.empty());
}

TEST_F(AudioEngineTest, FilesThatAreMissingEmptyOrNotAudioPlayNothing) {
  folder.write("notes.txt", "these are no sounds\n");
  struct Case {
    std::string path;
    const char* logged;
  };
  const Case cases[] = {
      {folder.file("absent.wav"), "cannot load the sound"},
      {folder.file("notes.txt"), "cannot load the sound"},
      {wav("silence.wav", 0), "holds no audio"},
      {"", "without a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh capture for each case, so the count of one belongs to that path alone.
    testing_support::LogCapture log;
    EXPECT_EQ(AudioEngine::play2d(c.path), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(log.count(c.logged), 1u) << log.text();
  }
  // A refused play leaves no record, so the records hold only requests that got an id.
  EXPECT_TRUE(AudioEngine::getRecords().empty());
}

TEST_F(AudioEngineTest, AFinishCallbackComesOnceAtTheNextFrameOnlyForAnEndOfItsOwn) {
  const std::string click = wav("click.wav", 50);
  const int ended = AudioEngine::play2d(click);
  const int stopped = AudioEngine::play2d(click);
  const int stoppedByAll = AudioEngine::play2d(click);
  for (int id : {ended, stopped, stoppedByAll}) AudioEngine::setFinishCallback(id, noting());
  AudioEngine::endPlayback(ended);
  AudioEngine::stop(stopped);
  EXPECT_TRUE(finished.empty());  // not from inside the call: at the next frame
  director()->stepFrame(0.0f);
  // Only the playback that ended by itself reports. The stopped one lost its callback, and the
  // third is still playing at this frame.
  EXPECT_EQ(finished, (std::vector<std::string>{std::to_string(ended) + " " + click}));
  EXPECT_EQ(AudioEngine::getState(ended), AudioEngine::AudioState::ERROR);
  AudioEngine::stopAll();
  // Ending an id that has already finished must not report it a second time.
  AudioEngine::endPlayback(ended);
  director()->stepFrame(0.0f);
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_EQ(AudioEngine::getState(stoppedByAll), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, TurningLoopingOffEndsThePlaybackAfterItsCurrentPass) {
  const std::string hum = wav("hum.wav", 50);
  const int id = AudioEngine::play2d(hum, true, 0.5f);
  AudioEngine::setFinishCallback(id, noting());
  EXPECT_TRUE(AudioEngine::isLoop(id));
  for (int pass = 0; pass < 3; ++pass) {
    // Stands for the end of one pass: while the playback loops, it neither finishes it nor queues
    // its callback.
    AudioEngine::endPlayback(id);
    director()->stepFrame(0.0f);
  }
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
  EXPECT_TRUE(finished.empty());
  AudioEngine::setLoop(id, false);
  EXPECT_FALSE(AudioEngine::isLoop(id));
  director()->stepFrame(0.0f);
  // Only the next end of a pass finishes it, which is why the callback comes after the endPlayback
  // below and not from setLoop.
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);  // the pass goes on
  AudioEngine::endPlayback(id);
  director()->stepFrame(0.0f);
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, UncacheStopsTheFilesPlaybacksAndDropsTheirCallbacks) {
  const std::string a = wav("a.wav", 50);
  const std::string b = wav("b.wav", 50);
  // A callback into an object that dies with the uncache would be a use after free.
  struct Model {
    int* calls;
    void ended() { ++*calls; }
  };
  int calls = 0;
  Model* model = new Model{&calls};
  const int first = AudioEngine::play2d(a);
  const int second = AudioEngine::play2d(a, true);
  const int other = AudioEngine::play2d(b);
  AudioEngine::setFinishCallback(first, [model](int, const std::string&) { model->ended(); });
  AudioEngine::setFinishCallback(second, [model](int, const std::string&) { model->ended(); });
  AudioEngine::setFinishCallback(other, noting());
  // Covers both states uncache has to handle: this playback has ended with its callback still
  // queued, while the second one is looping. Dropping only the callbacks of live playbacks would
  // let the queued one reach the deleted model.
  AudioEngine::endPlayback(first);  // its end is reported, but not yet delivered
  AudioEngine::uncache(a);
  delete model;
  AudioEngine::endPlayback(other);
  director()->stepFrame(0.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(AudioEngine::getState(second), AudioEngine::AudioState::ERROR);
  // The callback of the other file is untouched, so uncache goes by path and does not clear the
  // whole queue.
  EXPECT_EQ(finished.size(), 1u);
  // The file loads again when asked.
  EXPECT_GE(AudioEngine::play2d(a), 0);
}

TEST_F(AudioEngineTest, ChannelsGrowSoANewEffectNeverCutsAPlayingOne) {
  const std::string hum = wav("hum.wav", 20);
  std::vector<int> ids;
  // Looping keeps all 40 going at once, so one that is not PLAYING below can only have been cut
  // off by a later play.
  for (int i = 0; i < 40; ++i) ids.push_back(AudioEngine::play2d(hum, true));
  for (int id : ids) EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
}

TEST_F(AudioEngineTest, VolumePauseAndEveryRequestAreRecorded) {
  const std::string click = wav("click.wav", 50);
  const int id = AudioEngine::play2d(click, false, 2.0f);
  // Volumes are clamped to the range 0 to 1: 2.0 becomes 1 here and -1.0 becomes 0 below.
  EXPECT_EQ(AudioEngine::getVolume(id), 1.0f);
  AudioEngine::setVolume(id, -1.0f);
  EXPECT_EQ(AudioEngine::getVolume(id), 0.0f);
  AudioEngine::setVolume(id, 0.25f);
  AudioEngine::pauseAll();
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
  AudioEngine::resumeAll();
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
  AudioEngine::setLoop(id, true);
  AudioEngine::stop(id);

  const std::vector<AudioRecord>& records = AudioEngine::getRecords();
  // One record per request, in call order. pauseAll and resumeAll are recorded under the id of the
  // playback they reach, here the only one.
  const std::vector<AudioRecord::Kind> kinds = {AudioRecord::kPlay,  AudioRecord::kVolume, AudioRecord::kVolume,
                                                AudioRecord::kPause, AudioRecord::kResume, AudioRecord::kLoop,
                                                AudioRecord::kStop};
  ASSERT_EQ(records.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(records[i].kind, kinds[i]);
    EXPECT_EQ(records[i].id, id);
    EXPECT_EQ(records[i].path, click);
  }
  // The record holds the clamped volume, not the 2.0 that was asked for.
  EXPECT_EQ(records[0].volume, 1.0f);
  EXPECT_EQ(records[2].volume, 0.25f);
  EXPECT_TRUE(records[5].loop);
}

TEST_F(AudioEngineTest, ACallbackMayPlayStopOrEndTheEngine) {
  const std::string click = wav("click.wav", 50);
  const int first = AudioEngine::play2d(click);
  const int second = AudioEngine::play2d(click);
  int next = -1;
  // The callback changes the engine while it is delivering: it starts a playback and then ends
  // everything, with the second callback still waiting in the same frame. Delivery has to cope
  // with its list being emptied under it.
  AudioEngine::setFinishCallback(first, [&next, &click](int, const std::string&) {
    next = AudioEngine::play2d(click);
    AudioEngine::end();
  });
  AudioEngine::setFinishCallback(second, noting());
  AudioEngine::endPlayback(first);
  AudioEngine::endPlayback(second);
  director()->stepFrame(0.0f);
  // next starts at -1, so this also proves that the first callback ran.
  EXPECT_GE(next, 0);
  EXPECT_TRUE(finished.empty());  // ended with the engine
  EXPECT_EQ(AudioEngine::getState(next), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineMixerTest, WavOggAndMp3PlayAndEndByThemselves) {
  for (const std::string& file : {wav("click.wav", 60), fixture("beep.ogg"), fixture("beep.mp3")}) {
    SCOPED_TRACE(file);
    // Emptied for each file, or the wait below would be over at once because of the previous
    // file's entry.
    finished.clear();
    const int id = AudioEngine::play2d(file);
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, noting());
    EXPECT_TRUE(frameUntil([this] { return !finished.empty(); }));
    EXPECT_EQ(finished, (std::vector<std::string>{std::to_string(id) + " " + file}));
  }
}

// The same rule as with hand-made ends, now with the mixer: the loop has to keep going without
// reporting an end, then stop by itself once looping is off.
TEST_F(AudioEngineMixerTest, AGaplessLoopTurnedOffEndsAfterItsPass) {
  const int id = AudioEngine::play2d(wav("hum.wav", 40), true);
  AudioEngine::setFinishCallback(id, noting());
  // Several passes go by without an end.
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetTicks() - start < 150) director()->stepFrame(0.0f);
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
  AudioEngine::setLoop(id, false);
  EXPECT_TRUE(frameUntil([this] { return !finished.empty(); }));
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}
