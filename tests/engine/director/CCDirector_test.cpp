/*
 * Steps the shared director through single frames and checks scene swaps, stopped animation,
 * measured dt, pool draining, sizes and reset. LoggedScene writes its name and the event to the
 * fixture's log, so a test compares the whole sequence of a frame and also sees what did not
 * happen. The log is cleared just before the frame under test where earlier entries would get in
 * the way. Most tests hand dt to stepFrame(); the one about measured time goes through mainLoop()
 * with a FakeClock instead.
 */
#include "engine/director/CCDirector.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCFrameClock.h"
#include "engine/director/CCScheduler.h"
#include "engine/scene/CCScene.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class DirectorTest : public testing_support::HeadlessEngine {
 protected:
  // Scenes keep a pointer to this log and write to it even from their destructors, so it has to
  // outlive them. As a fixture member it lasts until after TearDown.
  std::vector<std::string> log;
};

// A scene whose lifecycle, draws, ticks and death go to a log.
class LoggedScene : public CCScene {
 public:
  LoggedScene(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) { init(); }
  ~LoggedScene() override { m_log->push_back(m_name + ".released"); }
  static LoggedScene* make(std::vector<std::string>* log, const std::string& name) {
    LoggedScene* scene = new LoggedScene(log, name);
    // Hands the reference from new to the pool. A scene that nothing else retains therefore dies
    // at the next drain, which the ".released" entries rely on.
    scene->autorelease();
    return scene;
  }
  void onEnter() override {
    // Logged before the base call, so the scene's own entry precedes anything the base class sets
    // off.
    m_log->push_back(m_name + ".onEnter");
    CCScene::onEnter();
  }
  void onExit() override {
    m_log->push_back(m_name + ".onExit");
    CCScene::onExit();
  }
  void cleanup() override {
    m_log->push_back(m_name + ".cleanup");
    CCScene::cleanup();
  }
  void draw() override { m_log->push_back(m_name + ".draw"); }
  void update(float dt) override {
    m_log->push_back(m_name + ".tick");
    m_lastDt = dt;
    if (onTick) onTick();
  }

  std::function<void()> onTick;
  // -1 means not ticked yet, so a check for a dt of 0 cannot pass on a scene that never ran.
  float m_lastDt = -1.0f;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

// A clock that moves only when told to, or when slept on.
class FakeClock : public CCFrameClock {
 public:
  double now() override { return m_now; }
  void sleepUntil(double time) override {
    if (time > m_now) m_now = time;
  }
  // Starts away from 0, so a dt measured from an unset time of 0 would not look like a correct 0.
  double m_now = 100.0;
};

}  // namespace

TEST_F(DirectorTest, ASceneRequestIsOnlyRecordedAndSwappedAtTheStartOfTheNextFrame) {
  LoggedScene* first = LoggedScene::make(&log, "first");
  director()->runWithScene(first);
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  EXPECT_TRUE(log.empty());

  // The swap belongs to this frame: first enters and draws, but has no tick because it is only
  // scheduled afterwards.
  director()->stepFrame(0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first.onEnter", "first.draw"}));
  EXPECT_EQ(director()->getRunningScene(), first);
  first->scheduleUpdate();

  // Requested during the tick: the rest of the frame belongs to the old scene.
  LoggedScene* second = LoggedScene::make(&log, "second");
  first->onTick = [&] {
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first);
  };
  log.clear();
  director()->stepFrame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first.tick", "first.draw"}));

  // Next frame: old scene onExit, cleanup and release, then the new scene enters, ticks and draws.
  log.clear();
  // Scheduled before it has entered, yet it ticks in the very frame that swaps it in, so the swap
  // must come ahead of the scheduler.
  second->scheduleUpdate();
  director()->stepFrame(0.1f);
  // first is released before second enters: the pool gave up its reference in an earlier frame,
  // which leaves the director's as the last one.
  EXPECT_EQ(log, (std::vector<std::string>{"first.onExit", "first.cleanup", "first.released", "second.onEnter",
                                           "second.tick", "second.draw"}));
}

TEST_F(DirectorTest, ALaterRequestBeforeTheSwapReplacesTheEarlierOne) {
  director()->runWithScene(LoggedScene::make(&log, "dropped"));
  director()->replaceScene(LoggedScene::make(&log, "kept"));
  director()->stepFrame(0.0f);
  // The dropped scene never enters; its last reference goes with the frame's pool drain.
  EXPECT_EQ(log, (std::vector<std::string>{"kept.onEnter", "kept.draw", "dropped.released"}));

  testing_support::LogCapture capture;
  director()->replaceScene(nullptr);
  EXPECT_EQ(capture.count("[CCDirector]"), 1u);
}

TEST_F(DirectorTest, StoppedAnimationSkipsTickAndDrawButStillPumpsEvents) {
  LoggedScene* scene = LoggedScene::make(&log, "scene");
  director()->runWithScene(scene);
  director()->stepFrame(0.0f);
  scene->scheduleUpdate();
  director()->stopAnimation();
  log.clear();
  // True although nothing ticked or drew: the result says whether to go on. The posted close turns
  // it false below, which proves that events are still read.
  EXPECT_TRUE(director()->stepFrame(0.1f));
  EXPECT_TRUE(log.empty());
  view()->postClose();
  EXPECT_FALSE(director()->stepFrame(0.1f));
  director()->startAnimation();
  director()->stepFrame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"scene.tick", "scene.draw"}));
}

TEST_F(DirectorTest, MeasuredDtIsZeroOnTheFirstTickAndAfterStartAnimation) {
  FakeClock clock;
  director()->setFrameClock(&clock);
  LoggedScene* scene = LoggedScene::make(&log, "scene");
  director()->runWithScene(scene);
  scene->scheduleUpdate();
  director()->mainLoop();
  EXPECT_EQ(scene->m_lastDt, 0.0f);
  clock.m_now += 0.02;
  director()->mainLoop();
  EXPECT_NEAR(scene->m_lastDt, 0.02f, 1e-6);
  director()->stopAnimation();
  clock.m_now += 5.0;
  director()->mainLoop();
  // The 5 s spent stopped and the 0.5 s after the restart are both discarded: the next tick gets
  // 0, and only the 0.01 s after that is measured.
  director()->startAnimation();
  clock.m_now += 0.5;
  director()->mainLoop();
  EXPECT_EQ(scene->m_lastDt, 0.0f);
  clock.m_now += 0.01;
  director()->mainLoop();
  EXPECT_NEAR(scene->m_lastDt, 0.01f, 1e-6);
}

TEST_F(DirectorTest, TheAutoreleasePoolIsDrainedAtTheEndOfEveryFrame) {
  struct Mortal : CCObject {
    explicit Mortal(int* deaths) : m_deaths(deaths) {}
    ~Mortal() override { ++*m_deaths; }
    int* m_deaths;
  };
  int deaths = 0;
  LoggedScene* scene = LoggedScene::make(&log, "scene");
  // Made in the middle of the tick with the pool as sole owner, so deaths goes from 0 to 1 inside
  // a single stepFrame().
  scene->onTick = [&deaths] { (new Mortal(&deaths))->autorelease(); };
  director()->runWithScene(scene);
  scene->scheduleUpdate();
  director()->stepFrame(0.0f);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(CCPoolManager::sharedPoolManager()->pendingCount(), 0u);
}

TEST_F(DirectorTest, SizesComeFromTheViewAndTheContentOffsetIsZero) {
  view()->setDesignResolutionSize(568.0f, 320.0f, kResolutionNoBorder);
  EXPECT_TRUE(director()->getWinSize().equals(CCSize(568.0f, 320.0f)));
  EXPECT_TRUE(director()->getVisibleSize().equals(CCSize(568.0f, 320.0f)));
  EXPECT_TRUE(director()->getVisibleOrigin().equals(CCPointZero));
  EXPECT_TRUE(director()->getContentOffset().equals(CCPointZero));
  // A scene made now takes the win size.
  EXPECT_TRUE(CCScene::create()->getContentSize().equals(CCSize(568.0f, 320.0f)));
  // Without a view the size falls back to zero rather than keeping the last 568 x 320.
  director()->setOpenGLView(nullptr);
  EXPECT_TRUE(director()->getWinSize().equals(CCSizeZero));
}

TEST_F(DirectorTest, ResetEndsTheRunningSceneAndDropsEveryTimer) {
  LoggedScene* scene = LoggedScene::make(&log, "scene");
  director()->runWithScene(scene);
  director()->stepFrame(0.0f);
  CCObject* target = new CCObject();
  director()->getScheduler()->scheduleUpdateForTarget(target, 0, false);
  log.clear();
  director()->reset();
  EXPECT_EQ(log, (std::vector<std::string>{"scene.onExit", "scene.cleanup", "scene.released"}));
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  // Back to the 1 from new, so reset() dropped the scheduler's reference too.
  EXPECT_EQ(target->retainCount(), 1u);
  target->release();
}

TEST_F(DirectorTest, ASceneRequestedWhileTheResetEndsTheRunningSceneDoesNotSurviveIt) {
  // The running scene asks for its successor from onExit, as a screen leaving for the menu does.
  struct Leaving : LoggedScene {
    // Keeps its own copy of the log pointer because LoggedScene's is private.
    explicit Leaving(std::vector<std::string>* log) : LoggedScene(log, "leaving"), m_successorLog(log) {}
    void onExit() override {
      LoggedScene::onExit();
      CCDirector::sharedDirector()->replaceScene(LoggedScene::make(m_successorLog, "successor"));
    }
    std::vector<std::string>* m_successorLog;
  };
  Leaving* leaving = new Leaving(&log);
  leaving->autorelease();
  director()->runWithScene(leaving);
  director()->stepFrame(0.0f);
  director()->replaceScene(LoggedScene::make(&log, "pending"));
  log.clear();
  director()->reset();
  // pending and successor die inside reset() with no frame stepped. Both were autoreleased, so
  // reset() has to clear the pool as well as the request, including one made while it was ending
  // the running scene.
  EXPECT_EQ(log, (std::vector<std::string>{"leaving.onExit", "leaving.cleanup", "leaving.released", "pending.released",
                                           "successor.released"}));
  // Nothing enters afterwards.
  log.clear();
  director()->stepFrame(0.0f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(director()->getRunningScene(), nullptr);
}
