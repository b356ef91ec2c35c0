#include "engine/view/CCEGLView.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/director/CCApplication.h"
#include "engine/director/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class CCEGLViewTest : public testing_support::HeadlessEngine {};

SDL_Event windowEvent(Uint8 which, int data1 = 0, int data2 = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

struct Message {
  unsigned int message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  bool operator==(const Message& other) const {
    return message == other.message && wParam == other.wParam && lParam == other.lParam;
  }
};

class CountingApplication : public CCApplication {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++background; }
  void applicationWillEnterForeground() override { ++foreground; }
  int background = 0;
  int foreground = 0;
};

void expectRect(const CCRect& got, const CCRect& expected) {
  EXPECT_NEAR(got.origin.x, expected.origin.x, 1e-2);
  EXPECT_NEAR(got.origin.y, expected.origin.y, 1e-2);
  EXPECT_NEAR(got.size.width, expected.size.width, 1e-2);
  EXPECT_NEAR(got.size.height, expected.size.height, 1e-2);
}

}  // namespace

TEST_F(CCEGLViewTest, EachPolicyGivesItsScaleWinSizeVisibleAreaAndViewport) {
  struct Case {
    const char* name;
    CCSize frame;
    ResolutionPolicy policy;
    float scale;
    CCSize win;
    CCRect visible;  // origin and size
    CCRect viewport;
  };
  const Case cases[] = {
      {"no border crops the longer side, centred",
       {2272, 1920},
       kResolutionNoBorder,
       3.0f,
       {1136, 640},
       {189.333f, 0, 757.333f, 640},
       {-568, 0, 3408, 1920}},
      {"fixed height widens the design",
       {1280, 720},
       kResolutionFixedHeight,
       1.125f,
       {1138, 640},
       {0, 0, 1138, 640},
       {-0.125f, 0, 1280.25f, 720}},
      {"fixed width heightens the design",
       {568, 640},
       kResolutionFixedWidth,
       0.5f,
       {1136, 1280},
       {0, 0, 1136, 1280},
       {0, 0, 568, 640}},
      {"an unknown policy value gives no border",
       {1136, 640},
       static_cast<ResolutionPolicy>(7),
       1.0f,
       {1136, 640},
       {0, 0, 1136, 640},
       {0, 0, 1136, 640}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    CCEGLView* headless = CCEGLView::createHeadless(test.frame);
    director()->setOpenGLView(headless);
    headless->setDesignResolutionSize(1136.0f, 640.0f, test.policy);
    EXPECT_FLOAT_EQ(headless->getScaleX(), test.scale);
    EXPECT_FLOAT_EQ(headless->getScaleY(), test.scale);
    EXPECT_TRUE(director()->getWinSize().equals(test.win));
    expectRect(CCRect(headless->getVisibleOrigin().x, headless->getVisibleOrigin().y, headless->getVisibleSize().width,
                      headless->getVisibleSize().height),
               test.visible);
    expectRect(headless->getViewPortRect(), test.viewport);
  }
}

TEST_F(CCEGLViewTest, ReapplyingUsesTheLaunchDesignSizeAndDoesNothingBeforeAnyPolicy) {
  // Before any policy: re-applying the policy in force does nothing; the win size is the frame.
  view()->setDesignResolutionSize(1136.0f, 640.0f, view()->getResolutionPolicy());
  EXPECT_EQ(view()->getResolutionPolicy(), kResolutionUnKnown);
  EXPECT_TRUE(director()->getWinSize().equals(CCSize(1136.0f, 640.0f)));

  view()->setDesignResolutionSize(1136.0f, 640.0f, kResolutionFixedHeight);
  view()->setFrameSize(1280.0f, 720.0f);
  EXPECT_TRUE(view()->getDesignResolutionSize().equals(CCSize(1138.0f, 640.0f)));
  // Back to the launch frame: computed from 1136 x 640 again, not from the widened size.
  view()->setFrameSize(1136.0f, 640.0f);
  EXPECT_TRUE(view()->getDesignResolutionSize().equals(CCSize(1136.0f, 640.0f)));
}

TEST_F(CCEGLViewTest, SizesWithoutAreaAreRefusedWithALogLine) {
  testing_support::LogCapture capture;
  view()->setDesignResolutionSize(1136.0f, 640.0f, kResolutionNoBorder);
  view()->setFrameSize(0.0f, 640.0f);
  view()->setFrameSize(-5.0f, -5.0f);
  view()->setDesignResolutionSize(0.0f, 640.0f, kResolutionFixedWidth);
  EXPECT_EQ(capture.count("[CCEGLView]"), 3u);
  EXPECT_TRUE(view()->getFrameSize().equals(CCSize(1136.0f, 640.0f)));
  EXPECT_EQ(view()->getResolutionPolicy(), kResolutionNoBorder);
  EXPECT_FLOAT_EQ(view()->getScaleX(), 1.0f);
}

TEST_F(CCEGLViewTest, WindowEventsReachTheHookAsMessagesAndProcessedSkipsTheDefault) {
  std::vector<Message> messages;
  bool swallow = false;
  view()->setWndProc([&](unsigned int message, std::uintptr_t wParam, std::intptr_t lParam, bool* processed) -> long {
    messages.push_back(Message{message, wParam, lParam});
    if (swallow) *processed = true;
    return 0;
  });
  std::vector<Uint32> seenFirst;
  view()->setEventHook([&](const SDL_Event& event) { seenFirst.push_back(event.type); });
  view()->setDesignResolutionSize(1136.0f, 640.0f, kResolutionNoBorder);

  EXPECT_TRUE(view()->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2272, 1280)));
  EXPECT_TRUE(view()->getFrameSize().equals(CCSize(2272.0f, 1280.0f)));
  EXPECT_FLOAT_EQ(view()->getScaleX(), 2.0f);
  swallow = true;
  EXPECT_TRUE(view()->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 100, 100)));
  EXPECT_TRUE(view()->getFrameSize().equals(CCSize(2272.0f, 1280.0f)));
  // A processed close keeps the loop running; an unprocessed one ends it.
  EXPECT_TRUE(view()->handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE)));
  swallow = false;
  EXPECT_FALSE(view()->handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE)));
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_MAXIMIZED));

  // Requests queued from inside the game arrive at the next pump.
  view()->postModeRequest(true);
  view()->postModeRequest(false);
  EXPECT_TRUE(view()->pollEvents());
  view()->postClose();
  EXPECT_FALSE(view()->pollEvents());

  EXPECT_EQ(messages, (std::vector<Message>{{kCCWindowMessageSizeChanged, 2272, 1280},
                                            {kCCWindowMessageSizeChanged, 100, 100},
                                            {kCCWindowMessageClose, 0, 0},
                                            {kCCWindowMessageClose, 0, 0},
                                            {kCCWindowMessageMaximized, 0, 0},
                                            {kCCWindowMessageModeRequest, 1, 0},
                                            {kCCWindowMessageModeRequest, 0, 0}}));
  ASSERT_EQ(seenFirst.size(), 8u);
  EXPECT_EQ(seenFirst.back(), static_cast<Uint32>(SDL_QUIT));
}

TEST_F(CCEGLViewTest, OnlyARestoreAfterAMinimiseBringsTheApplicationToTheForeground) {
  CountingApplication application;
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
  EXPECT_EQ(application.foreground, 0);
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(application.background, 1);
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(application.foreground, 1);
  // A window minimised while maximised comes back maximised.
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_MAXIMIZED));
  EXPECT_EQ(application.background, 2);
  EXPECT_EQ(application.foreground, 2);
}

TEST_F(CCEGLViewTest, AHeadlessViewKeepsItsWindowModeStateAndTitle) {
  EXPECT_TRUE(view()->isHeadless());
  EXPECT_FALSE(view()->isOpenGLReady());
  EXPECT_EQ(view()->getWindow(), nullptr);
  view()->setFullscreen(true);
  EXPECT_TRUE(view()->isFullscreen());
  view()->setViewName("Lantern Run");
  EXPECT_EQ(view()->getViewName(), "Lantern Run");
  expectRect(view()->getDisplayBounds(), CCRect(0, 0, 1920, 1080));
  view()->swapBuffers();
}

TEST(CCEGLViewWithoutDisplay, TheSharedViewFallsBackToHeadlessWithALogLineAndFramesStillRun) {
  // SDL's dummy video driver has no OpenGL, like a machine without a usable display.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  CCEGLView::purgeSharedOpenGLView();
  testing_support::LogCapture capture;
  CCEGLView* shared = CCEGLView::sharedOpenGLView();
  ::unsetenv("SDL_VIDEODRIVER");
  EXPECT_TRUE(shared->isHeadless());
  EXPECT_FALSE(shared->isOpenGLReady());
  EXPECT_GE(capture.count("[CCEGLView]"), 1u);
  EXPECT_TRUE(shared->getFrameSize().equals(CCSize(1136.0f, 640.0f)));
  CCDirector* director = CCDirector::sharedDirector();
  director->setOpenGLView(shared);
  director->runWithScene(CCScene::create());
  EXPECT_TRUE(director->stepFrame(0.0f));
  director->reset();
  CCEGLView::purgeSharedOpenGLView();
}
