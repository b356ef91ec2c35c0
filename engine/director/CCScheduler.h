#pragma once

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/CCObject.h"

namespace cc {

constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;

// Priorities of per-frame update entries: lower runs first.
constexpr int kCCPrioritySystem = INT_MIN;
constexpr int kCCPriorityNonSystemMin = kCCPrioritySystem + 1;

// Calls targets once per tick: first the per-frame update entries (update(dt)), lowest priority first
// and in insertion order within a priority; then the interval timers, target by target in the order
// the targets were first scheduled, each target's timers in the order they were scheduled.
//
// Timers: the first tick after scheduling only starts the clock; then a timer fires when its
// accumulated time reaches the interval (every tick for interval 0), at most once per tick, and starts
// again from 0 (late time is not carried over). repeat n gives n + 1 fires; a delay replaces the
// interval before the first fire. The callback receives the time accumulated since the last fire.
//
// Lifetime: a target is retained while it has entries. Unscheduling from inside the target's own
// running callback (one selector, all of the target's, or everything) keeps the target alive until
// the callback returns; any other unscheduling drops the reference at once and never touches the
// target again, so a destructor may unschedule itself. Entries added during a tick start with the
// next tick.
class CCScheduler : public CCObject {
 public:
  CCScheduler();
  ~CCScheduler() override;

  // Calls target->update(dt) every tick. A target that already has an update entry keeps it.
  void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
  // Harmless when the target has no update entry.
  void unscheduleUpdateForTarget(const CCObject* target);

  // Rescheduling a selector the target already has updates its interval, repeat and delay: it is
  // never scheduled twice. The target's paused state is kept when it already has timers.
  void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat, float delay,
                        bool paused);
  // Repeats forever, no delay.
  void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
  void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
  // Timers and the update entry of the target.
  void unscheduleAllForTarget(CCObject* target);
  void unscheduleAllSelectorsForTarget(CCObject* target) { unscheduleAllForTarget(target); }
  // Every entry of every target.
  void unscheduleAll();

  // Pausing stops both the timers and the update entry of a target.
  void pauseTarget(CCObject* target);
  void resumeTarget(CCObject* target);
  bool isTargetPaused(CCObject* target) const;

  // Engine addition: whether the target has a live timer for selector.
  bool isScheduled(SEL_SCHEDULE selector, const CCObject* target) const;

  // One tick. A tick started from inside a tick is refused with a log line.
  void update(float dt) override;

 private:
  struct UpdateEntry;
  struct Timer;
  struct TimerTarget;

  UpdateEntry* findUpdateEntry(const CCObject* target) const;
  TimerTarget* findTimerTarget(const CCObject* target) const;
  // Removes an entry now or, inside a tick, marks it; the reference goes at once unless the entry's
  // callback is running, in which case it goes when the callback returns.
  void dropUpdateEntry(UpdateEntry* entry);
  void dropTimerTarget(TimerTarget* entry);
  void runTimers(TimerTarget* entry, float dt);
  void compactWhenSparse();
  // Outside a tick: drops the marked entries and timers, and places the entries added during a tick.
  void compact();

  std::unordered_map<const CCObject*, UpdateEntry*> m_updateIndex;  // live entries
  std::unordered_map<const CCObject*, TimerTarget*> m_timerIndex;   // live entries
  std::vector<std::unique_ptr<UpdateEntry>> m_updates;              // sorted by (priority, insertion)
  std::vector<std::unique_ptr<UpdateEntry>> m_pendingUpdates;       // added during a tick
  std::vector<std::unique_ptr<TimerTarget>> m_timerTargets;         // first-scheduled order
  unsigned long long m_uInsertionCounter = 0;
  unsigned long long m_uTickSerial = 0;
  size_t m_uRemovedEntries = 0;  // marked update entries and timer targets not yet swept
  bool m_bTicking = false;
  const UpdateEntry* m_pRunningUpdate = nullptr;  // entry whose callback runs now
  const TimerTarget* m_pRunningTimers = nullptr;  // target whose timer callback runs now
};

}  // namespace cc
