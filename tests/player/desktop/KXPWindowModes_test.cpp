#include "player/desktop/KXPWindowModes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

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
    KXPWindowModes::reset();
    KXPWindowModes::install();
  }
  void TearDown() override {
    CCEGLView::purgeSharedOpenGLView();
    KXPWindowModes::reset();
    StoreTest::TearDown();
  }

  bool saved() const { return !TempFolder::read(storeFile()).empty(); }
  void forgetSaves() const { std::remove(storeFile().c_str()); }
  bool frameIs(float width, float height) const { return m_view->getFrameSize().equals(CCSize(width, height)); }

  CCEGLView* m_view = nullptr;
};

}  // namespace

TEST_F(WindowModesTest, FullScreenCoversTheDisplayAndAWindowIsSixtyPercentOfIt) {
  KXPWindowModes::setFullscreen(true, true);
  EXPECT_TRUE(m_view->isFullscreen());
  EXPECT_TRUE(frameIs(1920.0f, 1080.0f));
  EXPECT_TRUE(KXPWindowModes::fullscreenApplied());
  KXPWindowModes::setFullscreen(false, false);
  EXPECT_FALSE(m_view->isFullscreen());
  EXPECT_TRUE(frameIs(1152.0f, 648.0f));
}

TEST_F(WindowModesTest, OnlyTheInitialCallAppliesTheModeInForceAndLeavesTheDesignAlone) {
  load({entry("KXModelGeneralSettings", 1, {{"orientation", str("KXPScreenOrientationLandscape")}})});
  m_view->setDesignResolutionSize(100.0f, 100.0f, kResolutionNoBorder);
  KXPWindowModes::setFullscreen(false, true);  // false is also the mode "applied" before any call
  EXPECT_TRUE(frameIs(1152.0f, 648.0f));
  EXPECT_EQ(m_view->getDesignResolutionSize().width, 100.0f);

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
  store()->load();
  KXPWindowModes::setFullscreen(true, true);
  m_view->setFrameSize(1000.0f, 500.0f, false);
  KXPlatformController::sharedInstance()->requestFullscreen(true);
  EXPECT_FALSE(saved());
  EXPECT_TRUE(m_view->pollEvents());
  EXPECT_TRUE(saved());
  EXPECT_TRUE(frameIs(1000.0f, 500.0f));  // nothing else changed

  forgetSaves();
  KXPlatformController::sharedInstance()->requestFullscreen(false);
  EXPECT_TRUE(m_view->pollEvents());
  EXPECT_TRUE(saved());
  EXPECT_TRUE(frameIs(1152.0f, 648.0f));
}

TEST_F(WindowModesTest, ClosingTheWindowSavesProgressAndEndsTheLoop) {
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
