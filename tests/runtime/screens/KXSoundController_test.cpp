/*
 * Checks a screen's sound controller against the things it must keep in step: the stored mute
 * options, the selected look of the mute buttons and the audio engines. A test completes a screen
 * model, builds a running screen from its key, then presses buttons or calls the controller.
 * Results are read from the settings store, the buttons and the audio records. The store is shared
 * by all screens of a test, so options set before a build are what the new screen starts from.
 */
#include "runtime/screens/KXSoundController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/ui/KXPObjectButton.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/runtime/screens/ScreenTestSupport.h"

using namespace cc;
using namespace runtime_testing;
using namespace screen_testing;

namespace {

class SoundControllerTest : public ScreenTest {
 protected:
  // A screen of the key with one button of each mute kind, on the stage.
  KXPScreen* mutesScreen(const std::string& key) {
    // The buttons must be on the model before build runs, since build receives just the key and
    // the screen takes its content from the model behind it.
    KXModelScreen* model = makeScreen(key);
    button(model, "All", "kMuteAllSound");
    button(model, "Effects", "kMuteSoundEffects");
    button(model, "Music", "kMuteBackgroundMusic");
    return build(key);
  }
  // The scene retains the screen when it is added, so release gives up the reference from new. The
  // returned pointer is borrowed and holds while the scene keeps its child.
  KXPScreen* build(const std::string& key) {
    auto* screen = new KXPScreen();
    screen->initWithScreenKey(key);
    screen->init();
    runningScene()->addChild(screen);
    screen->release();
    return screen;
  }
  // Starts come back in recorded order, so back() is the latest, and they reach back to the last
  // clearRecords.
  static std::vector<AudioRecord> musicStarts() {
    std::vector<AudioRecord> starts;
    for (const AudioRecord& record : AudioEngine::getRecords()) {
      if (record.kind == AudioRecord::kMusicPlay) starts.push_back(record);
    }
    return starts;
  }
  struct Looks {
    bool all, effects, music;
    bool operator==(const Looks& other) const {
      return all == other.all && effects == other.effects && music == other.music;
    }
  };
  // Each list needs at least one button, because front() on an empty vector is undefined; callers
  // assert the sizes first.
  static Looks looks(const KXSoundController& sounds) {
    return {sounds.allSoundButtons().front()->isSelected(), sounds.effectButtons().front()->isSelected(),
            sounds.musicButtons().front()->isSelected()};
  }
};

}  // namespace

TEST_F(SoundControllerTest, EachMuteButtonTogglesItsOptionAndEveryButtonShowsTheResult) {
  enum Press { kAll, kEffects, kMusic };
  // The "all" button mutes unless both options are already muted: with effects on and music muted
  // it gives true, true, and from true, true it gives false, false. The other two buttons flip
  // their own option and leave the other alone.
  const struct {
    bool effectsMuted, musicMuted;
    Press press;
    bool effectsAfter, musicAfter;
  } cases[] = {
      {false, false, kAll, true, true},  {false, false, kEffects, true, false}, {false, false, kMusic, false, true},
      {false, true, kAll, true, true},   {true, true, kAll, false, false},      {true, false, kEffects, false, false},
      {true, false, kMusic, true, true},
  };
  int row = 0;
  for (const auto& test : cases) {
    store()->setEffectsMuted(test.effectsMuted);
    store()->setMusicMuted(test.musicMuted);
    // A new key for each row gives a model without buttons from earlier rows, which the size
    // checks below rely on.
    KXPScreen* screen = mutesScreen("Options " + std::to_string(++row));
    const KXSoundController& sounds = *screen->soundController();
    ASSERT_EQ(sounds.allSoundButtons().size(), 1u);
    ASSERT_EQ(sounds.effectButtons().size(), 1u);
    ASSERT_EQ(sounds.musicButtons().size(), 1u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((looks(sounds) == Looks{test.effectsMuted && test.musicMuted, test.effectsMuted, test.musicMuted}))
        << "row " << row << " before";
    const std::vector<KXPObjectButton*>& pressed = test.press == kAll       ? sounds.allSoundButtons()
                                                   : test.press == kEffects ? sounds.effectButtons()
                                                                            : sounds.musicButtons();
    pressed.front()->activate();
    EXPECT_EQ(store()->isEffectsMuted(), test.effectsAfter) << "row " << row;
    EXPECT_EQ(store()->isMusicMuted(), test.musicAfter) << "row " << row;
    EXPECT_TRUE((looks(sounds) == Looks{test.effectsAfter && test.musicAfter, test.effectsAfter, test.musicAfter}))
        << "row " << row << " after";
  }
}

TEST_F(SoundControllerTest, MutingEffectsStopsThemAndUnmutingAllRestartsTheScreensMusic) {
  KXModelSound* click = sound();
  KXModelSound* theme = sound();
  KXModelScreen* model = makeScreen("Options");
  model->setMusic(theme);
  setBool(model, "Loop Music", true);
  button(model, "All", "kMuteAllSound");
  KXPScreen* screen = build("Options");
  KXSoundController& sounds = *screen->soundController();

  const int effect = click->playEffect(true);
  // A fatal check, because the state read after muting means something just for an effect that
  // really started.
  ASSERT_GE(effect, 0);
  sounds.muteEffects();
  EXPECT_EQ(AudioEngine::getState(effect), AudioEngine::AudioState::ERROR);
  sounds.muteMusic();
  EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());

  // Drops what was recorded while the screen was built and muted, so the single start counted
  // below can come only from the toggle.
  AudioEngine::clearRecords();
  sounds.toggleAllSound(nullptr);
  EXPECT_FALSE(store()->isEffectsMuted());
  EXPECT_FALSE(store()->isMusicMuted());
  const std::vector<AudioRecord> starts = musicStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts.front().path, theme->filePath());
  EXPECT_TRUE(starts.front().loop);
}

TEST_F(SoundControllerTest, UnmutingMusicOnAScreenWithoutMusicResumesTheMusicThatPlayedLast) {
  KXModelSound* first = sound();
  KXModelSound* last = sound();
  // The two plays differ in both sound and loop flag, so resuming the wrong one would fail the
  // path and the loop check.
  first->playMusic(false);
  last->playMusic(true);
  makeScreen("Quiet");
  KXPScreen* quiet = build("Quiet");
  KXSoundController& sounds = *quiet->soundController();
  EXPECT_TRUE(sounds.musicButtons().empty());
  sounds.muteMusic();
  ASSERT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
  // The options hold without buttons: the sounds ask them.
  first->playMusic(false);
  EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
  // Asks for this sound again while muted, so that it, and not the request just before, is the
  // latest when music is unmuted.
  last->playMusic(true);

  AudioEngine::clearRecords();
  sounds.unmuteMusic();
  ASSERT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
  const std::vector<AudioRecord> starts = musicStarts();
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts.back().path, last->filePath());
  EXPECT_TRUE(starts.back().loop);
}
