/*
 * Feeds hand-built SDL events and frame sizes to the view and checks what comes out at the other
 * end: scale, viewport and win size, messages to the window hook, touches, the back key and the
 * application's background and foreground calls. Most tests use the headless view of the fixture
 * and call handleEvent directly, so no window is needed; requests posted from inside the game go
 * through SDL's queue and need pollEvents. Small recording classes stand at the receiving ends and
 * count or list what reaches them. The view and the director are used together, since the win
 * size, the touches and the keys are reached through the director.
 */
#include "engine/view/CCEGLView.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/director/CCApplication.h"
#include "engine/director/CCDirector.h"
#include "engine/input/CCKeypadDelegate.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDelegate.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/scene/CCScene.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class CCEGLViewTest : public testing_support::HeadlessEngine {};

// SDL_Event is a union, so the coordinates must go into the member that belongs to the type:
// motion for a move, button for a press or release. The button argument is ignored for a move.
SDL_Event mouseEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

// Only the key symbol and the repeat flag are filled in; a repeat of 1 marks the event that a held
// key produces.
SDL_Event keyEvent(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat;
  return event;
}

// Claims every touch and notes each phase with the view location.
class TouchLog : public CCObject, public CCTouchDelegate {
 public:
  bool ccTouchBegan(CCTouch* touch, CCEvent*) override { return note("began", touch); }
  void ccTouchMoved(CCTouch* touch, CCEvent*) override { note("moved", touch); }
  void ccTouchEnded(CCTouch* touch, CCEvent*) override { note("ended", touch); }
  void ccTouchCancelled(CCTouch* touch, CCEvent*) override { note("cancelled", touch); }
  struct Entry {
    std::string phase;
    int id;
    CCPoint view;
  };
  std::vector<Entry> entries;

 private:
  // Answers true so that ccTouchBegan can pass it on as its claim to the touch; the other phases
  // drop the result. A targeted delegate that does not claim the touch hears nothing of its later
  // phases.
  bool note(const char* phase, CCTouch* touch) {
    entries.push_back(Entry{phase, touch->getID(), touch->getLocationInView()});
    return true;
  }
};

// Back presses and ordinary key codes are counted apart, so a key that arrives by the wrong route
// shows up in the other counter.
class BackLog : public CCObject, public CCKeypadDelegate {
 public:
  void keyBackClicked() override { ++backs; }
  void onKeyDown(int) override { ++keys; }
  int backs = 0;
  int keys = 0;
};

// For a size change data1 is the width and data2 the height; the other window events here leave
// both at 0.
SDL_Event windowEvent(Uint8 which, int data1 = 0, int data2 = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// One call of the window hook, kept by value so that a whole sequence can be compared with a
// single vector equality.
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

// The tolerance of 0.01 allows for expected values written to three decimals, such as 189.333 for
// 568 / 3.
void expectRect(const CCRect& got, const CCRect& expected) {
  EXPECT_NEAR(got.origin.x, expected.origin.x, 1e-2);
  EXPECT_NEAR(got.origin.y, expected.origin.y, 1e-2);
  EXPECT_NEAR(got.size.width, expected.size.width, 1e-2);
  EXPECT_NEAR(got.size.height, expected.size.height, 1e-2);
}

}  // namespace

// The first case has factors 2272 / 1136 = 2 and 1920 / 640 = 3. No border takes the larger, so
// the viewport is 3408 x 1920 and starts at (2272 - 3408) / 2 = -568; the visible part is 2272 / 3
// = 757.333 wide from 568 / 3 = 189.333. For fixed height the scale is 720 / 640 = 1.125, and 1280
// / 1.125 = 1137.8 is rounded up to 1138, which makes the viewport 1280.25 wide, 0.125 over on
// each side.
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
    // A new view for each case keeps the policy and frame of the last one out of the result. The
    // director must be given it as well, because the win size is asked of the director.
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

  // At 1280 x 720 the scale is 1.125 and the design widens to 1138. Were that width taken as the
  // new base, later frame changes would build on a rounded value.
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
  // Four sizes were set after the capture began; the first is valid and adds no line, so the three
  // come from the refused calls. The checks below show that a refusal leaves frame, policy and
  // scale as they were.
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
    // The hook records the message before it decides, so swallowed events are listed too. One flag
    // switches between both behaviours within the same sequence.
    if (swallow) *processed = true;
    return 0;
  });
  std::vector<Uint32> seenFirst;
  view()->setEventHook([&](const SDL_Event& event) { seenFirst.push_back(event.type); });
  view()->setDesignResolutionSize(1136.0f, 640.0f, kResolutionNoBorder);

  // The new frame is applied under the policy in force: 2272 / 1136 and 1280 / 640 both give 2.
  EXPECT_TRUE(view()->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2272, 1280)));
  EXPECT_TRUE(view()->getFrameSize().equals(CCSize(2272.0f, 1280.0f)));
  EXPECT_FLOAT_EQ(view()->getScaleX(), 2.0f);
  swallow = true;
  // The hook is still called, but the processed flag keeps the view from taking over 100 x 100.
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
  // Arrives as SDL_QUIT, not as a window close: the pump answers false and the window hook gets no
  // message for it.
  view()->postClose();
  EXPECT_FALSE(view()->pollEvents());

  // Seven messages stand against eight events seen by the event hook: five handled directly, two
  // mode requests and the quit, which is missing from this list.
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
  // The test never hands this object to the view; constructing it is enough for the view's
  // notifications to reach it.
  CountingApplication application;
  // Without a minimise before it, a restore is no return to the foreground, and neither is a plain
  // size change.
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
  EXPECT_EQ(application.foreground, 0);
  view()->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  // The second minimise in a row changes nothing, so the background call comes once per trip; the
  // repeated restore below is treated alike.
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
  // With no window to ask for its display, the view answers fixed bounds of 1920 x 1080.
  expectRect(view()->getDisplayBounds(), CCRect(0, 0, 1920, 1080));
  // There is nothing to present without a window; the call only has to return.
  view()->swapBuffers();
}

TEST(CCEGLViewWithoutDisplay, TheSharedViewFallsBackToHeadlessWithALogLineAndFramesStillRun) {
  // SDL's dummy video driver has no OpenGL, like a machine without a usable display.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The driver variable is set first and any existing shared view dropped next, so that the call
  // below has to create one under the dummy driver instead of handing back an earlier view.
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
  // The director was given the shared view, so it is reset first and the view purged after it.
  director->reset();
  CCEGLView::purgeSharedOpenGLView();
}

TEST_F(CCEGLViewTest, TheLeftMouseButtonIsTouchZeroInViewPointsUnderThePolicy) {
  // A 1280 x 640 frame on a 1136 x 640 design without border: scale 1280 / 1136, the viewport
  // reaching above and below the frame.
  view()->setFrameSize(1280, 640);
  view()->setDesignResolutionSize(1136, 640, kResolutionNoBorder);
  const float scale = view()->getScaleX();
  const CCRect viewport = view()->getViewPortRect();
  // The viewport's y counts up from the bottom of the frame, the mouse's y down from its top. This
  // is the viewport's upper edge in mouse terms: the viewport is about 721.13 high from y -40.56,
  // so top is about -40.56. A press at (100, 50) is then expected at (88.75, 80.375).
  const float top = 640.0f - (viewport.origin.y + viewport.size.height);
  auto expected = [&](float px, float py) { return CCPoint((px - viewport.origin.x) / scale, (py - top) / scale); };

  // The reference from new stays with the test until the release at the end, so the entries remain
  // readable after the delegate is removed.
  TouchLog* log = new TouchLog();
  director()->getTouchDispatcher()->addTargetedDelegate(log, 0, true);
  view()->handleEvent(mouseEvent(SDL_MOUSEMOTION, 5, 5));  // no button: no touch
  view()->handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT));
  view()->handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 50));
  view()->handleEvent(mouseEvent(SDL_MOUSEMOTION, 200, 300));
  view()->handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 210, 310, SDL_BUTTON_RIGHT));
  view()->handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 220, 320));
  view()->handleEvent(mouseEvent(SDL_MOUSEMOTION, 1, 1));
  // Seven events leave three entries. Moves without a pressed left button and both right button
  // events are dropped; the right release in particular does not end the touch that the left
  // button holds.
  ASSERT_EQ(log->entries.size(), 3u);
  const char* phases[] = {"began", "moved", "ended"};
  const CCPoint points[] = {expected(100, 50), expected(200, 300), expected(220, 320)};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(log->entries[i].phase, phases[i]);
    EXPECT_EQ(log->entries[i].id, 0);
    EXPECT_TRUE(log->entries[i].view.fuzzyEquals(points[i], 1e-3f))
        << log->entries[i].view.x << ", " << log->entries[i].view.y;
  }
  // The top left of the frame lies below the top of the (taller) viewport.
  EXPECT_GT(expected(0, 0).y, 0.0f);

  // Losing the focus or minimising while pressed cancels the touch; a later release is no touch.
  for (Uint8 which : {static_cast<Uint8>(SDL_WINDOWEVENT_FOCUS_LOST), static_cast<Uint8>(SDL_WINDOWEVENT_MINIMIZED)}) {
    log->entries.clear();
    view()->handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    view()->handleEvent(windowEvent(which));
    view()->handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 10, 10));
    // These are the began and the cancelled entry; a third would mean that the release after the
    // cancel still reached the delegate.
    ASSERT_EQ(log->entries.size(), 2u);
    EXPECT_EQ(log->entries[1].phase, "cancelled");
  }
  director()->getTouchDispatcher()->removeDelegate(log);
  log->release();
}

TEST_F(CCEGLViewTest, EscapeSendsBackOncePerPressUnlessAKeyBindingUsesIt) {
  BackLog* log = new BackLog();
  CCKeypadDispatcher* keypad = director()->getKeypadDispatcher();
  keypad->addDelegate(log);
  view()->handleEvent(keyEvent(SDLK_ESCAPE));
  // SDL sends further key-down events while a key is held. Counting them would give several backs
  // for one press.
  view()->handleEvent(keyEvent(SDLK_ESCAPE, 1));  // held: a repeat
  // Letters are never device codes: 'a' would be back and 'c' or 'd' a button.
  for (SDL_Keycode key : {SDLK_a, SDLK_c, SDLK_d, SDLK_BACKQUOTE, SDLK_UP}) view()->handleEvent(keyEvent(key));
  EXPECT_EQ(log->backs, 1);
  EXPECT_EQ(log->keys, 0);
  // While the binding is set, the press is left to it and the back count stays at 1. The flag
  // lives in the dispatcher, so it is cleared again below.
  keypad->setEscapeKeyBound(true);
  view()->handleEvent(keyEvent(SDLK_ESCAPE));
  EXPECT_EQ(log->backs, 1);
  keypad->setEscapeKeyBound(false);
  keypad->removeDelegate(log);
  log->release();
}
