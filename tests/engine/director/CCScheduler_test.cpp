/*
 * Drives a CCScheduler by hand, one update(dt) per tick, and checks order, timing and ownership.
 * Recorder targets write each callback to a shared log, and their optional actions call back into
 * the scheduler from inside a callback or a destructor, where its lists are easiest to upset. A
 * timer's first update only starts its clock, so many tests begin with update(0.0f) and look at
 * the ticks after it. Retain counts and death counters show when the scheduler takes and drops its
 * references. Targets on the stack must be unscheduled, or outlive the scheduler, before they go.
 */
#include "engine/director/CCScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

// Writes "name.what" to a shared log for every callback; optional actions run inside them.
class Recorder : public CCObject {
 public:
  Recorder(std::vector<std::string>* log, std::string name, int* deaths = nullptr)
      : m_log(log), m_name(std::move(name)), m_deaths(deaths) {}
  ~Recorder() override {
    if (m_deaths) ++*m_deaths;
    // Runs in the destructor body, while the CCObject part is still intact, so the action may
    // still pass this object to the scheduler.
    if (onDestroy) onDestroy(this);
  }

  void update(float dt) override {
    m_lastDt = dt;
    m_log->push_back(m_name + ".update");
    if (onUpdate) onUpdate();
  }
  void tick(float dt) {
    m_lastDt = dt;
    m_log->push_back(m_name + ".tick");
    if (onTick) onTick();
  }
  // A second selector, so that one target can hold two separate timers.
  void other(float dt) {
    m_lastDt = dt;
    m_log->push_back(m_name + ".other");
  }

  std::function<void()> onUpdate;
  std::function<void()> onTick;
  std::function<void(Recorder*)> onDestroy;
  float m_lastDt = -1.0f;

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
  int* m_deaths;
};

}  // namespace

TEST(CCScheduler, UpdatesRunFirstByPriorityThenTimersByTargetInSchedulingOrder) {
  std::vector<std::string> log;
  // Declared outside the scheduler's scope, so that its destructor runs first and the retain
  // counts can be read afterwards.
  Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
  {
    CCScheduler scheduler;
    scheduler.scheduleSelector(schedule_selector(Recorder::tick), &b, 0.0f, false);
    scheduler.scheduleSelector(schedule_selector(Recorder::tick), &a, 0.0f, false);
    scheduler.scheduleSelector(schedule_selector(Recorder::other), &b, 0.0f, false);
    scheduler.scheduleUpdateForTarget(&c, 5, false);
    scheduler.scheduleUpdateForTarget(&b, 0, false);
    scheduler.scheduleUpdateForTarget(&a, 0, false);
    scheduler.scheduleUpdateForTarget(&b, -3, false);  // b already has an entry: kept at priority 0

    scheduler.update(0.0f);  // timers only start their clocks
    log.clear();
    scheduler.update(0.1f);
    // Priority 0 runs before 5, and b before a because it was scheduled first. Timers are grouped
    // by target in the order the targets first appeared, so b.other comes before a.tick although
    // it was scheduled later.
    EXPECT_EQ(log, (std::vector<std::string>{"b.update", "a.update", "c.update", "b.tick", "b.other", "a.tick"}));
  }
  // The scheduler released what it retained: the stack objects hold their one reference again.
  EXPECT_EQ(a.retainCount(), 1u);
  EXPECT_EQ(b.retainCount(), 1u);
}

TEST(CCScheduler, TimersFireOnceTheirAccumulatedTimeReachesTheIntervalAtMostOncePerTick) {
  struct Case {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int ticks;
    std::vector<int> fireTicks;  // 1-based
  };
  // Tick 1 only starts the clock, so elapsed time is (tick - 1) * dt. With interval 0.25 and dt
  // 0.125 the clock reads 0.125 at tick 2 and 0.25 at tick 3, fires, restarts at 0 and fires again
  // at 5 and 7. In the last case the delay of 0.5 is reached at tick 5 and that is the first fire,
  // with no interval added; the single repeat follows 0.25 later at tick 7. The eighths and
  // quarters are exact in binary, so rounding cannot shift a tick.
  const Case cases[] = {
      {"interval 0 fires every tick after the first", 0.0f, kCCRepeatForever, 0.0f, 0.1f, 4, {2, 3, 4}},
      {"the clock restarts at 0 after a fire", 0.25f, kCCRepeatForever, 0.0f, 0.125f, 8, {3, 5, 7}},
      {"a long tick fires once, late time is not carried", 0.1f, kCCRepeatForever, 0.0f, 0.35f, 4, {2, 3, 4}},
      {"repeat 0 fires once", 0.5f, 0, 0.0f, 0.125f, 12, {5}},
      {"repeat 2 fires three times", 0.0f, 2, 0.0f, 0.1f, 8, {2, 3, 4}},
      {"the delay precedes the first fire", 0.25f, 1, 0.5f, 0.125f, 10, {5, 7}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::string> log;
    Recorder target(&log, "t");
    CCScheduler scheduler;
    scheduler.scheduleSelector(schedule_selector(Recorder::tick), &target, test.interval, test.repeat, test.delay,
                               false);
    std::vector<int> fired;
    for (int tick = 1; tick <= test.ticks; ++tick) {
      const size_t before = log.size();
      scheduler.update(test.dt);
      if (log.size() > before) fired.push_back(tick);
    }
    EXPECT_EQ(fired, test.fireTicks);
    // A finished timer lets go of its target.
    if (test.repeat != kCCRepeatForever) {
      // Left out for endless timers, which still hold their reference at this point.
      EXPECT_EQ(target.retainCount(), 1u);
    }
  }
}

TEST(CCScheduler, ACallbackReceivesTheTimeAccumulatedSinceTheLastFire) {
  std::vector<std::string> log;
  Recorder target(&log, "t");
  CCScheduler scheduler;
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &target, 0.3f, false);
  for (int i = 0; i < 4; ++i) scheduler.update(0.125f);
  // The first update starts the clock and the next three add up to 0.375, the first sum to reach
  // 0.3. The callback gets that whole sum, not the interval and not the last dt of 0.125.
  EXPECT_FLOAT_EQ(target.m_lastDt, 0.375f);
}

TEST(CCScheduler, ReschedulingASelectorUpdatesItAndNeverDuplicatesIt) {
  std::vector<std::string> log;
  Recorder target(&log, "t");
  CCScheduler scheduler;
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &target, 0.0f, false);
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &target, 0.25f, false);
  // One reference from the stack object and one from the scheduler: the second call changed the
  // interval of the existing timer and retained nothing more.
  EXPECT_EQ(target.retainCount(), 2u);
  for (int i = 0; i < 5; ++i) scheduler.update(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"t.tick", "t.tick"}));  // ticks 3 and 5, once each
}

TEST(CCScheduler, APausedTargetNeitherFiresNorAdvancesItsClock) {
  std::vector<std::string> log;
  Recorder target(&log, "t");
  CCScheduler scheduler;
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &target, 0.5f, false);
  scheduler.scheduleUpdateForTarget(&target, 0, true);
  // Starts the timer's clock before the pause. Without this the first tick after the resume would
  // be spent on it and the timer would fire one tick later than expected.
  scheduler.update(0.0f);
  scheduler.pauseTarget(&target);
  EXPECT_TRUE(scheduler.isTargetPaused(&target));
  // 2.5 s pass here, five times the interval, and none of it may count.
  for (int i = 0; i < 10; ++i) scheduler.update(0.25f);
  EXPECT_TRUE(log.empty());
  // Also wakes the update entry, which was added paused.
  scheduler.resumeTarget(&target);
  scheduler.update(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"t.update"}));
  scheduler.update(0.25f);
  // The timer needs the full 0.5 s after the resume: 0.25 on the tick before and 0.25 on this one.
  EXPECT_EQ(log, (std::vector<std::string>{"t.update", "t.update", "t.tick"}));
}

TEST(CCScheduler, ATargetUnscheduledInsideItsOwnCallbackLivesUntilTheCallbackReturns) {
  std::vector<std::string> log;
  int timerDeaths = 0;
  int updateDeaths = 0;
  CCScheduler scheduler;

  // Timer: unschedules everything of its own, then drops the last outside reference.
  Recorder* timerTarget = new Recorder(&log, "timer", &timerDeaths);
  // This lambda is stored in the target itself, so if release() destroyed the target, the lines
  // after it would run on freed captures. The scheduler has to hold a reference until the callback
  // returns.
  timerTarget->onTick = [&] {
    scheduler.unscheduleAllForTarget(timerTarget);
    timerTarget->release();
    EXPECT_EQ(timerDeaths, 0);
    log.push_back("still alive");
  };
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), timerTarget, 0.0f, false);
  scheduler.scheduleSelector(schedule_selector(Recorder::other), timerTarget, 0.0f, false);

  // Update entry: the same from inside update().
  Recorder* updateTarget = new Recorder(&log, "update", &updateDeaths);
  updateTarget->onUpdate = [&] {
    scheduler.unscheduleUpdateForTarget(updateTarget);
    updateTarget->release();
    EXPECT_EQ(updateDeaths, 0);
  };
  scheduler.scheduleUpdateForTarget(updateTarget, 0, false);

  // An update entry runs on its first tick while a timer only starts its clock, so updateTarget
  // dies here and timerTarget one tick later.
  scheduler.update(0.0f);
  EXPECT_EQ(updateDeaths, 1);  // once its callback returned
  scheduler.update(0.1f);
  EXPECT_EQ(timerDeaths, 1);
  // The other timer of the unscheduled target never fired.
  EXPECT_EQ(log, (std::vector<std::string>{"update.update", "timer.tick", "still alive"}));
  scheduler.update(0.1f);
  EXPECT_EQ(log.size(), 3u);
}

TEST(CCScheduler, UnschedulingAnotherTargetDropsTheReferenceAtOnceAndNeverTouchesItAgain) {
  std::vector<std::string> log;
  int deaths = 0;
  CCScheduler scheduler;
  Recorder* victim = new Recorder(&log, "victim", &deaths);
  Recorder killer(&log, "killer");
  // The killer runs first, unschedules the victim and releases it: it must die right there, and the
  // scheduler must not call it later in the same tick.
  killer.onTick = [&] {
    scheduler.unscheduleAllForTarget(victim);
    // Only the reference from new is left. The victim is not inside a callback, so the scheduler
    // gives up its hold on both the timer and the update entry at once instead of waiting for the
    // end of the tick.
    EXPECT_EQ(victim->retainCount(), 1u);
    victim->release();
    EXPECT_EQ(deaths, 1);
  };
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &killer, 0.0f, false);
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), victim, 0.0f, false);
  scheduler.scheduleUpdateForTarget(victim, 10, false);
  scheduler.update(0.0f);
  log.clear();
  scheduler.update(0.1f);
  // victim.update still appears because every update entry, even at priority 10, runs before the
  // timers. Its own tick, due after the killer's, must be missing.
  EXPECT_EQ(log, (std::vector<std::string>{"victim.update", "killer.tick"}));
  // killer is declared after the scheduler and so destroyed before it; the scheduler must not be
  // left holding it.
  scheduler.unscheduleAllForTarget(&killer);
}

TEST(CCScheduler, UnschedulingManyTargetsOutsideATickKeepsTheRestInOrder) {
  std::vector<std::string> log;
  // The unique_ptrs delete the targets directly, whatever the retain count, so they are declared
  // before the scheduler and go after it.
  std::vector<std::unique_ptr<Recorder>> targets;
  CCScheduler scheduler;
  for (int i = 0; i < 8; ++i) {
    targets.emplace_back(new Recorder(&log, "r" + std::to_string(i)));
    // Even numbers get priority 1 and odd ones -1, so the update order differs from the scheduling
    // order that the timers follow.
    scheduler.scheduleUpdateForTarget(targets.back().get(), i % 2 == 0 ? 1 : -1, false);
    scheduler.scheduleSelector(schedule_selector(Recorder::tick), targets.back().get(), 0.0f, false);
  }
  scheduler.update(0.0f);
  // More than half of them: the scheduler sweeps its dropped entries somewhere in between.
  for (int i : {0, 3, 4, 5, 7}) {
    scheduler.unscheduleAllForTarget(targets[static_cast<size_t>(i)].get());
    EXPECT_EQ(targets[static_cast<size_t>(i)]->retainCount(), 1u);
  }
  // A later entry goes after the earlier ones of its priority.
  Recorder late(&log, "late");
  scheduler.scheduleUpdateForTarget(&late, -1, false);
  log.clear();
  scheduler.update(0.1f);
  // r1, r2 and r6 are left. r1 and late share priority -1 and run before r2 and r6 at priority 1;
  // late has no timer, so the ticks are just r1, r2, r6.
  EXPECT_EQ(log, (std::vector<std::string>{"r1.update", "late.update", "r2.update", "r6.update", "r1.tick", "r2.tick",
                                           "r6.tick"}));
  scheduler.unscheduleAll();
}

TEST(CCScheduler, ATargetMayUnscheduleItselfFromItsDestructor) {
  std::vector<std::string> log;
  CCScheduler scheduler;
  // Deleted while scheduled, as a store owned by plain code is: its destructor unschedules it.
  Recorder* store = new Recorder(&log, "store");
  store->onDestroy = [&scheduler](Recorder* self) { scheduler.unscheduleAllForTarget(self); };
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), store, 1.0f, false);
  scheduler.scheduleUpdateForTarget(store, 0, false);
  // A plain delete ignores the retain count. The destructor's unscheduling brings the count back
  // to the 1 from new, so it does not start a second delete.
  delete store;
  scheduler.update(0.0f);
  // 2 s is past the 1 s interval, so a timer that had survived would fire here.
  scheduler.update(2.0f);
  EXPECT_TRUE(log.empty());

  // The same from inside a tick, deleted by another target's callback.
  Recorder* second = new Recorder(&log, "second");
  second->onDestroy = [&scheduler](Recorder* self) { scheduler.unscheduleAllForTarget(self); };
  Recorder owner(&log, "owner");
  owner.onTick = [&] {
    // Runs on both of the owner's ticks, and the null check keeps the second from deleting again.
    // The timer of second comes after the owner's, so the scheduler would reach it later in the
    // same tick.
    if (second != nullptr) delete second;
    second = nullptr;
  };
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &owner, 0.0f, false);
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), second, 0.0f, false);
  scheduler.update(0.0f);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"owner.tick", "owner.tick"}));
  scheduler.unscheduleAll();
}

TEST(CCScheduler, EntriesAddedDuringATickStartWithTheNextTick) {
  std::vector<std::string> log;
  CCScheduler scheduler;
  Recorder first(&log, "first"), late(&log, "late");
  bool added = false;
  first.onTick = [&] {
    if (added) return;
    added = true;
    // Priority -100 would put late ahead of everything, but the updates of this tick have already
    // run, so it first shows up in the next one.
    scheduler.scheduleUpdateForTarget(&late, -100, false);
    scheduler.scheduleSelector(schedule_selector(Recorder::tick), &late, 0.0f, false);
    scheduler.scheduleSelector(schedule_selector(Recorder::other), &first, 0.0f, false);
  };
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &first, 0.0f, false);
  scheduler.update(0.0f);
  scheduler.update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first.tick"}));
  log.clear();
  scheduler.update(0.1f);  // the new timers start their clocks; the update entry runs
  EXPECT_EQ(log, (std::vector<std::string>{"late.update", "first.tick"}));
  log.clear();
  scheduler.update(0.1f);
  // first was known to the scheduler before late, so first.other precedes late.tick although it
  // was scheduled after it.
  EXPECT_EQ(log, (std::vector<std::string>{"late.update", "first.tick", "first.other", "late.tick"}));
  // first and late are destroyed before the scheduler, so their entries have to go now.
  scheduler.unscheduleAll();
}

TEST(CCScheduler, AOneShotTimerMayScheduleItsOwnSelectorAgainFromItsCallback) {
  std::vector<std::string> log;
  CCScheduler scheduler;
  Recorder screen(&log, "screen");
  int again = 1;
  screen.onTick = [&] {
    // True on the first fire, when again is 1, and false on the second. The scheduler is about to
    // retire this same timer for having used up its fires, and the new request must not be thrown
    // away with it.
    if (again-- > 0) scheduler.scheduleSelector(schedule_selector(Recorder::tick), &screen, 0.25f, 0, 0.0f, false);
  };
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &screen, 0.25f, 0, 0.0f, false);
  // Twelve ticks leave ample time for a third fire, so the log would show one.
  for (int i = 0; i < 12; ++i) scheduler.update(0.125f);
  EXPECT_EQ(log, (std::vector<std::string>{"screen.tick", "screen.tick"}));
  EXPECT_EQ(screen.retainCount(), 1u);
}

TEST(CCScheduler, UnscheduleAllFromInsideACallbackIsSafe) {
  std::vector<std::string> log;
  CCScheduler scheduler;
  int deaths = 0;
  Recorder* a = new Recorder(&log, "a", &deaths);
  Recorder* b = new Recorder(&log, "b", &deaths);
  a->onTick = [&] { scheduler.unscheduleAll(); };
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), a, 0.0f, false);
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), b, 0.0f, false);
  scheduler.scheduleUpdateForTarget(b, 0, false);
  // From here on only the scheduler keeps a and b alive, so deaths shows exactly when it lets go.
  a->release();
  b->release();
  scheduler.update(0.0f);
  EXPECT_EQ(deaths, 0);
  scheduler.update(0.1f);
  EXPECT_EQ(deaths, 2);
  // b updates on both ticks, the second time before a's timer clears everything. b.tick is
  // missing: its timer was next in line when it was dropped.
  EXPECT_EQ(log, (std::vector<std::string>{"b.update", "b.update", "a.tick"}));
}

TEST(CCScheduler, BadTimerValuesAreReadAsZeroWithALogLine) {
  testing_support::LogCapture capture;
  std::vector<std::string> log;
  Recorder target(&log, "t");
  CCScheduler scheduler;
  scheduler.scheduleSelector(schedule_selector(Recorder::tick), &target, -1.0f, kCCRepeatForever,
                             std::numeric_limits<float>::quiet_NaN(), false);
  // One line for the negative interval and one for the NaN delay.
  EXPECT_EQ(capture.count("[CCScheduler]"), 2u);
  scheduler.update(0.0f);
  scheduler.update(0.1f);
  // With both values read as 0 the timer starts its clock on the first update and fires on the
  // second.
  EXPECT_EQ(log.size(), 1u);
  scheduler.scheduleSelector(nullptr, &target, 0.0f, false);
  EXPECT_EQ(capture.count("[CCScheduler] a timer needs"), 1u);
}
