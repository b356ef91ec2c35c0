#include "player/app/KXPAppDelegate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCTime.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/view/CCEGLView.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/player/support/AppTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using testing_support::LogCapture;

namespace {

// The application; a test makes the instance it runs (the constructor only registers it).
class Delegate : public KXPAppDelegate {};

// A WAV of a few samples: the null backend loads it and never mixes it.
void writeWav(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  const unsigned char header[44] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                    16,  0,   0,   0,   1,  0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0,
                                    2,   0,   16,  0,   'd', 'a', 't', 'a', 4, 0, 0, 0};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  // The length is given because the text consists of zero bytes, at which an unsized write would
  // stop.
  out.write("\0\0\0\0", 4);
}

class AppDelegateTest : public player_testing::AppTest {
 protected:
  void SetUp() override {
    // Set before the base set-up, so SDL already finds its dummy driver if audio is opened there.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppTest::SetUp();
    AudioEngine::useNullBackend(true);
    AudioEngine::clearRecords();
  }
  void TearDown() override {
    CCTime::setTimeSource(nullptr);
    // The engines end while the null backend is still in place; switching it off comes after them.
    AudioEngine::end();
    SimpleAudioEngine::end();
    AudioEngine::useNullBackend(false);
    AppTest::TearDown();
  }

  // The clock reads start, then start plus the seconds given (the navigator's first scene in between).
  static void firstSceneTakes(double seconds) {
    // The counter is shared with the stored function, which outlives this call.
    auto calls = std::make_shared<int>(0);
    CCTime::setTimeSource([calls, seconds](cc_timeval* time) {
      // Reading n gives 1000 + n * seconds, counting from 0: with 0.5 the clock says 1000.0, then
      // 1000.5.
      const double now = 1000.0 + (*calls)++ * seconds;
      time->tv_sec = static_cast<long>(now);
      // Adding 0.5 rounds to the nearest microsecond. The fraction of 1000.3 comes out just under
      // 0.3 in binary, and plain truncation would give 299999.
      time->tv_usec = static_cast<long>((now - static_cast<double>(time->tv_sec)) * 1e6 + 0.5);
    });
  }
  static bool recorded(AudioRecord::Kind kind) {
    for (const AudioRecord& record : AudioEngine::getRecords()) {
      if (record.kind == kind) return true;
    }
    return false;
  }

  Delegate m_delegate;
};

}  // namespace

TEST_F(AppDelegateTest, LaunchSetsTheDesignOfTheOrientationUnderThePolicyOfTheScreenAdjustment) {
  const struct {
    const char* orientation;
    // The 7 has no policy of its own and ends up with the one for 0.
    const char* adjustment;
    float width, height;
    ResolutionPolicy policy;
  } cases[] = {
      {"KXPScreenOrientationLandscape", "0", 1136.0f, 640.0f, kResolutionNoBorder},
      {"KXPScreenOrientationLandscape", "1", 1136.0f, 640.0f, kResolutionFixedHeight},
      {"KXPScreenOrientationPortrait", "2", 640.0f, 1136.0f, kResolutionFixedWidth},
      {"KXPScreenOrientationPortrait", "7", 640.0f, 1136.0f, kResolutionNoBorder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.orientation) + " " + c.adjustment);
    load({entry("KXModelGeneralSettings", 1,
                {{"orientation", model_testing::str(c.orientation)},
                 {"screenAdjustment", model_testing::str(c.adjustment)}})});
    // A frame of the design's own shape: every policy keeps the design size as it is.
    CCEGLView* view = CCEGLView::createHeadless(CCSize(c.width, c.height));
    LogCapture log;
    EXPECT_TRUE(m_delegate.applicationDidFinishLaunching());
    EXPECT_EQ(CCDirector::sharedDirector()->getOpenGLView(), view);
    EXPECT_EQ(view->getResolutionPolicy(), c.policy);
    EXPECT_EQ(view->getDesignResolutionSize().width, c.width);
    EXPECT_EQ(view->getDesignResolutionSize().height, c.height);
    EXPECT_EQ(log.count("[KXPAppDelegate] screen adjustment: " + std::string(c.adjustment)), 1u);
    EXPECT_EQ(log.count("[KXPAppDelegate] game loading: start"), 1u);
    // Director and controller are emptied, so the next row launches from the start.
    CCDirector::sharedDirector()->reset();
    controller().clean();
  }
  EXPECT_EQ(m_host.uiScenes, 4);  // the loading screen, each time
}

TEST_F(AppDelegateTest, LaunchDropsTheStoreReadAtStartUpAndMarksASlowFirstScene) {
  const struct {
    // 0.4 still passes and 0.5 doesn't, so the limit lies from 0.4 up to below 0.5 seconds.
    double seconds;
    bool slow;
  } cases[] = {{0.5, true}, {0.3, false}, {0.4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    store()->load();
    firstSceneTakes(c.seconds);
    ASSERT_TRUE(m_delegate.applicationDidFinishLaunching());
    // The store loaded above would still say loaded, so an unloaded one here shows that launch
    // replaced it.
    KXPSettingsController* fresh = KXPSettingsController::existingInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isLoaded());
    EXPECT_EQ(fresh->isSlowDevice(), c.slow);
    CCDirector::sharedDirector()->reset();
    KXPSettingsController::purgeSharedInstance();
  }
}

TEST_F(AppDelegateTest, ALaunchWithoutAFirstSceneFails) {
  // Without a host the navigator builds no first scene, and launch reports failure.
  navigator().setHost(nullptr);
  LogCapture log;
  EXPECT_FALSE(m_delegate.applicationDidFinishLaunching());
  EXPECT_EQ(log.count("the navigator built none"), 1u);
}

TEST_F(AppDelegateTest, GoingToTheBackgroundPausesARunningFieldSavesStopsTheFramesAndPausesTheSound) {
  for (const bool alreadyPaused : {false, true}) {
    SCOPED_TRACE(alreadyPaused);
    navigator().setScene("Forest");
    CCDirector::sharedDirector()->runWithScene(navigator().getScene());
    auto* field = dynamic_cast<player_testing::StandInField*>(navigator().currentScreenScene());
    ASSERT_NE(field, nullptr);
    // A field paused beforehand isn't marked to skip its next interstitial; the mark goes to one
    // that the delegate itself pauses. The log line, the save and the stopped frames are the same
    // in both rounds.
    if (alreadyPaused) field->setPaused(true);
    store()->load();
    LogCapture log;
    m_delegate.applicationDidEnterBackground();
    EXPECT_EQ(field->skipsNextInterstitial(), !alreadyPaused);
    EXPECT_EQ(log.count("[KXPAppDelegate] send game to pause"), 1u);
    EXPECT_EQ(log.count("[KXPSettingsController] - save complete"), 1u);
    EXPECT_TRUE(CCDirector::sharedDirector()->isAnimationStopped());
    CCDirector::sharedDirector()->reset();
  }

  // With no field and a store that has read nothing: the save is refused, the rest goes on.
  navigator().setScene("");
  KXPSettingsController::purgeSharedInstance();
  LogCapture log;
  m_delegate.applicationDidEnterBackground();
  EXPECT_EQ(log.count("[KXPAppDelegate] send game to pause"), 0u);
  EXPECT_EQ(log.count("save while not loaded"), 1u);
  EXPECT_TRUE(CCDirector::sharedDirector()->isAnimationStopped());
}

TEST_F(AppDelegateTest, ComingBackReadsProgressStartsTheFramesAndResumesWhatIsNotMuted) {
  // Lets the bare names effect.wav and music.wav resolve to the files written into the game
  // folder.
  CCFileUtils::sharedFileUtils()->setResourceRoot(m_game.path());
  writeWav(m_game.file("effect.wav"));
  writeWav(m_game.file("music.wav"));
  const struct {
    bool effectsMuted, musicMuted;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.effectsMuted) + std::to_string(c.musicMuted));
    store()->load();
    store()->setEffectsMuted(c.effectsMuted);
    store()->setMusicMuted(c.musicMuted);
    // The mute flags have to reach the file, because the store is purged below and read again on
    // return.
    ASSERT_TRUE(store()->save());
    // Both sounds must be playing, or there would be nothing to pause and resume.
    ASSERT_GE(AudioEngine::play2d("effect.wav", true), 0);
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic("music.wav", true);
    m_delegate.applicationDidEnterBackground();
    // Pausing doesn't depend on the mute flags: both pauses are recorded in the four cases.
    ASSERT_TRUE(recorded(AudioRecord::kPause));
    ASSERT_TRUE(recorded(AudioRecord::kMusicPause));
    // Leaves just the records of the return for the checks below.
    AudioEngine::clearRecords();
    KXPSettingsController::purgeSharedInstance();

    LogCapture log;
    m_delegate.applicationWillEnterForeground();
    EXPECT_EQ(log.count("[KXPSettingsController] - load complete"), 1u);
    EXPECT_FALSE(CCDirector::sharedDirector()->isAnimationStopped());
    EXPECT_EQ(recorded(AudioRecord::kResume), !c.effectsMuted);
    EXPECT_EQ(recorded(AudioRecord::kMusicResume), !c.musicMuted);
    AudioEngine::stopAll();
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
    AudioEngine::clearRecords();
  }
}
