/*
 * Tests the switch between full screen and a window on a headless view, with the saves and the
 * design resolution that go with it. The tests act through direct setFullscreen calls, through
 * platform requests that a later pump carries out, or through hand-made SDL window events. They
 * read the outcome from the view's sizes and from the store file. KXPWindowModes remembers its
 * mode between calls, so the fixture resets it before and after each test.
 */
#include "player/desktop/KXPWindowModes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/view/CCEGLView.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace catalogue_testing;
using namespace model_testing;
using namespace cc;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

// A headless view: its display is 1920 x 1080 at (0, 0).
class WindowModesTest : public services_testing::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    m_view = CCEGLView::createHeadless(CCSize(1136.0f, 640.0f));
    CCDirector::sharedDirector()->setOpenGLView(m_view);
    // A mode left over from another test would count as applied already, and a later call for the
    // same mode would then do nothing.
    KXPWindowModes::reset();
    KXPWindowModes::install();
  }
  void TearDown() override {
    CCEGLView::purgeSharedOpenGLView();
    KXPWindowModes::reset();
    StoreTest::TearDown();
  }

  // Relies on a missing file reading as empty text, so true means that something was written since
  // the start or the last forgetSaves.
  bool saved() const { return !TempFolder::read(storeFile()).empty(); }
  // The result is ignored, because having no file to remove is already the state wanted.
  void forgetSaves() const { std::remove(storeFile().c_str()); }
  bool frameIs(float width, float height) const { return m_view->getFrameSize().equals(CCSize(width, height)); }

  CCEGLView* m_view = nullptr;
};

}  // namespace

TEST_F(WindowModesTest, FullScreenCoversTheDisplayAndAWindowIsSixtyPercentOfIt) {
  // The second argument marks the initial call, which applies its mode even when that mode is the
  // one remembered.
  KXPWindowModes::setFullscreen(true, true);
  EXPECT_TRUE(m_view->isFullscreen());
  EXPECT_TRUE(frameIs(1920.0f, 1080.0f));
  EXPECT_TRUE(KXPWindowModes::fullscreenApplied());
  KXPWindowModes::setFullscreen(false, false);
  EXPECT_FALSE(m_view->isFullscreen());
  // Sixty percent of the headless display: 1920 * 0.6 = 1152 and 1080 * 0.6 = 648.
  EXPECT_TRUE(frameIs(1152.0f, 648.0f));
}

TEST_F(WindowModesTest, OnlyTheInitialCallAppliesTheModeInForceAndLeavesTheDesignAlone) {
  load({entry("KXModelGeneralSettings", 1, {{"orientation", str("KXPScreenOrientationLandscape")}})});
  // A design size that no launch gives, used as a marker: it outlasts the initial call, and the
  // first real switch replaces it.
  m_view->setDesignResolutionSize(100.0f, 100.0f, kResolutionNoBorder);
  KXPWindowModes::setFullscreen(false, true);  // false is also the mode "applied" before any call
  EXPECT_TRUE(frameIs(1152.0f, 648.0f));
  EXPECT_EQ(m_view->getDesignResolutionSize().width, 100.0f);

  // Neither mode gives this frame, so applying the window mode again would show as 1152 x 648.
  m_view->setFrameSize(500.0f, 400.0f);
  KXPWindowModes::setFullscreen(false, false);  // applied already: nothing
  EXPECT_TRUE(frameIs(500.0f, 400.0f));

  KXPWindowModes::setFullscreen(true, false);
  EXPECT_TRUE(frameIs(1920.0f, 1080.0f));
  // The launch design size for a landscape game, with the policy in force.
  EXPECT_EQ(m_view->getResolutionPolicy(), kResolutionNoBorder);
  EXPECT_EQ(m_view->getDesignResolutionSize().width, 1136.0f);
  EXPECT_EQ(m_view->getDesignResolutionSize().height, 640.0f);
}

TEST_F(WindowModesTest, AModeRequestSavesProgressEvenForTheModeInForce) {
  // A store that has loaded nothing refuses to save, so the checks on the file need this load
  // first.
  store()->load();
  KXPWindowModes::setFullscreen(true, true);
  // Full screen is in force but the frame no longer matches it, so a request that applied the mode
  // again would bring back 1920 x 1080.
  m_view->setFrameSize(1000.0f, 500.0f, false);
  KXPlatformController::sharedInstance()->requestFullscreen(true);
  // The request alone writes nothing; the save comes with the pump below.
  EXPECT_FALSE(saved());
  EXPECT_TRUE(m_view->pollEvents());
  EXPECT_TRUE(saved());
  EXPECT_TRUE(frameIs(1000.0f, 500.0f));  // nothing else changed

  // Without this the next check would pass on the file of the first save.
  forgetSaves();
  KXPlatformController::sharedInstance()->requestFullscreen(false);
  EXPECT_TRUE(m_view->pollEvents());
  EXPECT_TRUE(saved());
  EXPECT_TRUE(frameIs(1152.0f, 648.0f));
}

TEST_F(WindowModesTest, ClosingTheWindowSavesProgressAndEndsTheLoop) {
  // The same event is sent in three states: no store, a store not yet loaded, and a loaded one.
  // Only the last writes the file, but handleEvent answers false each time, which ends the loop.
  SDL_Event close;
  SDL_zero(close);
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;

  EXPECT_FALSE(m_view->handleEvent(close));  // no store: nothing to save, and none is made
  EXPECT_EQ(KXPSettingsController::existingInstance(), nullptr);

  LogCapture log;
  store();
  EXPECT_FALSE(m_view->handleEvent(close));
  EXPECT_EQ(log.count("save while not loaded"), 1u);  // a store that has loaded nothing keeps the file
  EXPECT_FALSE(saved());

  store()->load();
  EXPECT_FALSE(m_view->handleEvent(close));
  EXPECT_TRUE(saved());
}

namespace {

// SDL carries a new size in data1 and data2. The kinds sent without a size leave both at 0.
SDL_Event windowEvent(Uint8 kind, int width = 0, int height = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  event.window.data1 = width;
  event.window.data2 = height;
  return event;
}

}  // namespace

TEST_F(WindowModesTest, EveryNewSizeKeepsTheLaunchDesignUnderThePolicyInForce) {
  const struct {
    const char* orientation;
    ResolutionPolicy policy;
    float frameWidth, frameHeight;
    float designWidth, designHeight;  // in force for that frame
  } cases[] = {
      {"KXPScreenOrientationLandscape", kResolutionNoBorder, 800.0f, 500.0f, 1136.0f, 640.0f},
      {"KXPScreenOrientationLandscape", kResolutionFixedHeight, 1280.0f, 640.0f, 1280.0f, 640.0f},
      {"KXPScreenOrientationPortrait", kResolutionFixedWidth, 640.0f, 1280.0f, 640.0f, 1280.0f},
      {"KXPScreenOrientationPortrait", kResolutionFixedWidth, 1000.0f, 500.0f, 640.0f, 320.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.orientation) + " " + std::to_string(c.policy));
    load({entry("KXModelGeneralSettings", 1, {{"orientation", str(c.orientation)}})});
    // Some other design in force: the launch one comes back with the size.
    m_view->setDesignResolutionSize(100.0f, 100.0f, c.policy);
    EXPECT_TRUE(m_view->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, static_cast<int>(c.frameWidth),
                                                static_cast<int>(c.frameHeight))));
    EXPECT_TRUE(frameIs(c.frameWidth, c.frameHeight));
    EXPECT_EQ(m_view->getResolutionPolicy(), c.policy);
    // No border keeps both design sides. Fixed width keeps 640 and lets the height follow the
    // frame: 1000 x 500 has the scale 1000 / 640 = 1.5625, and 500 / 1.5625 = 320. Fixed height
    // does the same the other way: 1280 x 640 has the scale 1, so the width becomes 1280 instead
    // of 1136.
    EXPECT_EQ(m_view->getDesignResolutionSize().width, c.designWidth);
    EXPECT_EQ(m_view->getDesignResolutionSize().height, c.designHeight);
    // The next row loads its own settings object under the same id 1, so this row's model is
    // cleaned away first.
    controller().clean();
  }
}

TEST_F(WindowModesTest, APortraitGameKeepsItsWidthThroughModeSwitchesAndResizes) {
  load({entry("KXModelGeneralSettings", 1, {{"orientation", str("KXPScreenOrientationPortrait")}})});
  m_view->setDesignResolutionSize(640.0f, 1136.0f, kResolutionFixedWidth);
  KXPWindowModes::setFullscreen(false, true);
  for (int i = 0; i < 4; ++i) {
    // Even turns go to full screen and odd ones to a window. The initial call chose the window, so
    // every turn is a real change and none is skipped as already applied.
    KXPWindowModes::setFullscreen(i % 2 == 0, false);
    EXPECT_EQ(m_view->getDesignResolutionSize().width, 640.0f);
    // The frame widths run 500, 600, 700, 800, on both sides of 640, so a design width taken from
    // the frame would show.
    m_view->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 500 + 100 * i, 900));
    EXPECT_EQ(m_view->getDesignResolutionSize().width, 640.0f);
    EXPECT_EQ(m_view->getResolutionPolicy(), kResolutionFixedWidth);
  }
}

TEST_F(WindowModesTest, AWindowMinimisedWhileMaximisedIsMaximisedAgainOnItsRestoreOnly) {
  // The pending flag is the answer after the last event. It needs a maximise still in force when
  // the minimise comes, and the next restore or maximise ends it.
  const struct {
    const char* what;
    std::vector<Uint8> events;
    bool pending;
  } cases[] = {
      {"maximised, minimised", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_MINIMIZED}, true},
      {"... then restored", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
      // The window system brought it back maximised itself: a later restore is the user's own.
      {"... then back maximised",
       {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
       false},
      {"restored before the minimise",
       {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED},
       false},
      {"never maximised", {SDL_WINDOWEVENT_MINIMIZED}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The state lasts between calls, and the first row ends with a restore pending, so each row
    // has to start from nothing.
    KXPWindowModes::reset();
    for (const Uint8 kind : c.events) m_view->handleEvent(windowEvent(kind));
    EXPECT_EQ(KXPWindowModes::maximizeOnRestore(), c.pending);
  }
}
