#include "engine/director/CCApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/director/CCFrameClock.h"
#include "engine/director/CCScheduler.h"
#include "engine/view/CCEGLView.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

// Simulated time: sleeping moves it, and each frame's work adds to it.
class FakeClock : public CCFrameClock {
 public:
  double now() override { return m_now; }
  void sleepUntil(double time) override {
    if (time > m_now) m_now = time;
  }
  double m_now = 0.0;
};

// A per-frame target that spends simulated time and posts the close once a second has passed.
class Worker : public CCObject {
 public:
  Worker(FakeClock* clock, double workSeconds) : m_clock(clock), m_work(workSeconds) {}
  void update(float dt) override {
    if (m_clock->m_now >= 1.0) {
      if (!m_closing) CCEGLView::sharedOpenGLView()->postClose();
      m_closing = true;
      return;
    }
    m_dts.push_back(dt);
    m_clock->m_now += m_work;
  }
  std::vector<float> m_dts;  // of the ticks that began within the first second

 private:
  FakeClock* m_clock;
  double m_work;
  bool m_closing = false;
};

// Wakes a little after the time it was asked for, as a real sleep does.
class LateWakingClock : public FakeClock {
 public:
  explicit LateWakingClock(double lateness) : m_lateness(lateness) {}
  void sleepUntil(double time) override {
    if (time > m_now) m_now = time + m_lateness;
  }

 private:
  double m_lateness;  // seconds
};

// Notes the clock at every tick, stalls once at a given tick, and posts the close at the start of tick
// `last`, so that ticks 0 to last - 1 are whole frames.
class FrameTimer : public CCObject {
 public:
  FrameTimer(FakeClock* clock, size_t last, size_t stallAt, double stall)
      : m_clock(clock), m_last(last), m_stallAt(stallAt), m_stall(stall) {}
  void update(float) override {
    if (m_starts.size() > m_last) return;
    m_starts.push_back(m_clock->m_now);
    if (m_starts.size() == m_last + 1) CCEGLView::sharedOpenGLView()->postClose();
    if (m_starts.size() == m_stallAt + 1) m_clock->m_now += m_stall;
  }
  std::vector<double> m_starts;  // clock time at each tick

 private:
  FakeClock* m_clock;
  size_t m_last;
  size_t m_stallAt;
  double m_stall;  // seconds
};

class TestApplication : public CCApplication {
 public:
  bool applicationDidFinishLaunching() override { return launch ? launch() : true; }
  std::function<bool()> launch;
};

class CCApplicationTest : public testing_support::HeadlessEngine {
 protected:
  void TearDown() override {
    CCDirector::sharedDirector()->setFrameClock(nullptr);
    testing_support::HeadlessEngine::TearDown();
  }
};

}  // namespace

TEST_F(CCApplicationTest, TheLoopTicksAtMostSixtyTimesASecondAndNeverCatchesUp) {
  struct Case {
    const char* name;
    double work;  // seconds each frame takes before the loop sleeps
    size_t ticks;
    float steadyDt;
  };
  const Case cases[] = {
      {"a frame that costs nothing", 0.0, 60, 1.0f / 60.0f},
      {"a fast display returning after a millisecond", 0.001, 60, 1.0f / 60.0f},
      {"slow frames run late and are not made up for", 0.025, 40, 0.025f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FakeClock clock;
    Worker worker(&clock, test.work);
    TestApplication application;
    application.launch = [&] {
      CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
      CCDirector::sharedDirector()->setFrameClock(&clock);
      CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(&worker, 0, false);
      return true;
    };
    EXPECT_EQ(application.run(), 0);
    ASSERT_EQ(worker.m_dts.size(), test.ticks);
    EXPECT_EQ(worker.m_dts.front(), 0.0f);
    for (size_t i = 1; i < worker.m_dts.size(); ++i) EXPECT_NEAR(worker.m_dts[i], test.steadyDt, 1e-5) << i;
    // The loop's end let go of the worker.
    EXPECT_EQ(worker.retainCount(), 1u);
  }
}

TEST_F(CCApplicationTest, FramesKeepToARunningDeadlineAndAStallIsNotCaughtUp) {
  const double interval = 1.0 / 60.0;
  struct Case {
    const char* name;
    double stall;     // seconds spent in tick 300
    double expected;  // seconds from the first tick to the 601st
  };
  const Case cases[] = {
      {"every sleep overshoots by half a millisecond", 0.0, 10.0},
      {"a half-second stall costs half a second", 0.5, 10.5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LateWakingClock clock(0.0005);
    FrameTimer timer(&clock, 600, 300, test.stall);
    TestApplication application;
    application.launch = [&] {
      CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
      CCDirector::sharedDirector()->setFrameClock(&clock);
      CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(&timer, 0, false);
      return true;
    };
    EXPECT_EQ(application.run(), 0);
    const std::vector<double>& starts = timer.m_starts;
    ASSERT_EQ(starts.size(), 601u);
    // 600 frames in 10 s of clock time (plus the stall), within one frame.
    EXPECT_NEAR(starts.back() - starts.front(), test.expected, interval);
    // Never two ticks back to back: the frames a stall swallowed are dropped, not run to catch up.
    double shortest = 1.0;
    for (size_t i = 1; i < starts.size(); ++i) shortest = std::min(shortest, starts[i] - starts[i - 1]);
    EXPECT_GT(shortest, interval - 0.001);
  }
}

TEST_F(CCApplicationTest, TheLaunchRunsBeforeTheFirstEventPump) {
  // Queued before run(), as the first full-screen switch is, and handled with the policy in place.
  view()->postModeRequest(true);
  ResolutionPolicy seen = kResolutionUnKnown;
  TestApplication application;
  application.launch = [&] {
    CCEGLView* shared = CCEGLView::sharedOpenGLView();
    CCDirector::sharedDirector()->setOpenGLView(shared);
    shared->setDesignResolutionSize(1136.0f, 640.0f, kResolutionFixedHeight);
    shared->setWndProc([&seen, shared](unsigned int message, std::uintptr_t, std::intptr_t, bool*) -> long {
      if (message == kCCWindowMessageModeRequest) {
        seen = shared->getResolutionPolicy();
        shared->postClose();
      }
      return 0;
    });
    return true;
  };
  EXPECT_EQ(application.run(), 0);
  EXPECT_EQ(seen, kResolutionFixedHeight);
}

TEST_F(CCApplicationTest, AFailedLaunchOrAMissingViewEndsWithStatusOneAndALogLine) {
  testing_support::LogCapture capture;
  TestApplication failing;
  failing.launch = [] { return false; };
  EXPECT_EQ(failing.run(), 1);
  TestApplication viewless;
  viewless.launch = [] {
    CCDirector::sharedDirector()->setOpenGLView(nullptr);
    return true;
  };
  EXPECT_EQ(viewless.run(), 1);
  EXPECT_EQ(capture.count("[CCApplication]"), 2u);
  EXPECT_EQ(CCApplication::sharedApplication(), &viewless);
}
