/*
 * Runs the per-frame update entries, then the interval timers, and lets their callbacks schedule
 * or unschedule targets while the tick is under way. The hash indexes hold the live entries and
 * answer lookups; the vectors own the entries and fix the calling order. Dropping an entry takes
 * it out of its index at once but only marks it in its vector, so a tick can go on walking the
 * vectors by position. compact later sweeps the marked entries and merges in the update entries
 * that were added during the tick.
 */
#include "engine/director/CCScheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/DebugLog.h"

namespace cc {

struct CCScheduler::UpdateEntry {
  CCObject* target;  // retained; null once released
  int priority;
  // Taken from a rising counter, so entries of equal priority run in the order they were
  // scheduled, even when some waited in m_pendingUpdates.
  unsigned long long order;
  bool paused;
  bool removed;
};

struct CCScheduler::Timer {
  SEL_SCHEDULE selector;
  float interval;  // seconds
  float delay;     // seconds before the first fire
  float elapsed;   // seconds since the clock started or the timer last fired
  // Fires allowed after the first: with repeat 2 the timer is removed when fired reaches 3.
  unsigned int repeat;
  unsigned int fired;
  // Serial of the tick that added the timer, or 0 when added between ticks; running ticks count
  // from 1, so 0 never matches one.
  unsigned long long addedInTick;
  // True while the next fire waits for delay instead of interval; the first fire clears it.
  bool useDelay;
  bool started;
  bool removed;
};

struct CCScheduler::TimerTarget {
  CCObject* target;  // retained; null once released
  bool paused;
  bool removed;
  std::vector<Timer> timers;

  // Timers removed during a tick stay in the vector, marked, so its size does not tell whether the
  // target still has work.
  bool hasLiveTimers() const {
    return std::any_of(timers.begin(), timers.end(), [](const Timer& timer) { return !timer.removed; });
  }
};

namespace {

bool comesBefore(int priority, unsigned long long order, int otherPriority, unsigned long long otherOrder) {
  return priority != otherPriority ? priority < otherPriority : order < otherOrder;
}

// NaN, infinite and negative values become 0: as an interval that fires every tick, as a delay it
// means none.
float sanitizedSeconds(float seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
  debugLog("[CCScheduler] timer %s %f read as 0", what, static_cast<double>(seconds));
  return 0.0f;
}

}  // namespace

CCScheduler::CCScheduler() = default;

// The entries hold plain pointers, so destroying the vectors alone would leave the targets'
// retains unbalanced.
CCScheduler::~CCScheduler() { unscheduleAll(); }

CCScheduler::UpdateEntry* CCScheduler::findUpdateEntry(const CCObject* target) const {
  const auto found = m_updateIndex.find(target);
  return found == m_updateIndex.end() ? nullptr : found->second;
}

CCScheduler::TimerTarget* CCScheduler::findTimerTarget(const CCObject* target) const {
  const auto found = m_timerIndex.find(target);
  return found == m_timerIndex.end() ? nullptr : found->second;
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
  if (target == nullptr || findUpdateEntry(target) != nullptr) return;
  target->retain();
  std::unique_ptr<UpdateEntry> entry(new UpdateEntry{target, priority, m_uInsertionCounter++, paused, false});
  // Indexed even while pending, so that a target added during a tick can be paused or dropped in
  // that same tick.
  m_updateIndex[target] = entry.get();
  if (m_bTicking) {
    m_pendingUpdates.push_back(std::move(entry));
    return;
  }
  // upper_bound puts the entry after its equals: a new priority 0 among 0, 0, 5 lands at position
  // 2. Marked entries keep their priority and order, so the array stays sorted around them.
  const auto position =
      std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                       [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                         return comesBefore(a->priority, a->order, b->priority, b->order);
                       });
  m_updates.insert(position, std::move(entry));
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
  if (UpdateEntry* entry = findUpdateEntry(target)) dropUpdateEntry(entry);
}

void CCScheduler::dropUpdateEntry(UpdateEntry* entry) {
  // Erased while entry->target is still set, since the target is the key. From here on the target
  // can get a fresh entry, even from its own running callback.
  m_updateIndex.erase(entry->target);
  entry->removed = true;
  // The running callback's target stays until the callback returns; update() releases it then.
  if (entry == m_pRunningUpdate) return;
  // Copied out because compactWhenSparse may delete the entry before the release.
  CCObject* target = entry->target;
  entry->target = nullptr;
  // The entry stays in m_updates, marked, until the next compaction: no search, no shifting.
  ++m_uRemovedEntries;
  compactWhenSparse();
  // Last: the target's destructor may call back into the scheduler.
  target->release();
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused) {
  scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                                   float delay, bool paused) {
  if (selector == nullptr || target == nullptr) {
    debugLog("[CCScheduler] a timer needs a selector and a target");
    return;
  }
  interval = sanitizedSeconds(interval, "interval");
  delay = sanitizedSeconds(delay, "delay");
  TimerTarget* entry = findTimerTarget(target);
  if (entry == nullptr) {
    target->retain();
    m_timerTargets.emplace_back(new TimerTarget{target, paused, false, {}});
    entry = m_timerTargets.back().get();
    m_timerIndex[target] = entry;
  }
  // Rescheduling keeps elapsed and fired. A timer at 0.8 s whose interval drops from 2 to 0.5
  // fires on the next tick that runs it.
  for (Timer& timer : entry->timers) {
    if (timer.removed || timer.selector != selector) continue;
    timer.interval = interval;
    timer.repeat = repeat;
    timer.delay = delay;
    if (timer.fired == 0) timer.useDelay = delay > 0.0f;
    return;
  }
  entry->timers.push_back(
      Timer{selector, interval, delay, 0.0f, repeat, 0, m_bTicking ? m_uTickSerial : 0, delay > 0.0f, false, false});
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
  TimerTarget* entry = findTimerTarget(target);
  if (entry == nullptr || selector == nullptr) return;
  const auto timer = std::find_if(entry->timers.begin(), entry->timers.end(),
                                  [selector](const Timer& t) { return !t.removed && t.selector == selector; });
  if (timer == entry->timers.end()) return;
  // Marked first so that hasLiveTimers no longer counts it; without live timers the whole target
  // entry goes, and its reference with it.
  timer->removed = true;
  if (!entry->hasLiveTimers()) {
    dropTimerTarget(entry);
  } else if (!m_bTicking) {
    // Only between ticks: runTimers walks this vector by index, and an erase under it would shift
    // the timers still to come.
    entry->timers.erase(timer);
  }
}

void CCScheduler::dropTimerTarget(TimerTarget* entry) {
  m_timerIndex.erase(entry->target);
  entry->removed = true;
  for (Timer& timer : entry->timers) timer.removed = true;
  // runTimers still needs the entry and the target; it releases the target once the callback
  // returns.
  if (entry == m_pRunningTimers) return;
  CCObject* target = entry->target;
  entry->target = nullptr;
  ++m_uRemovedEntries;
  compactWhenSparse();
  target->release();
}

void CCScheduler::unscheduleAllForTarget(CCObject* target) {
  // Both entries are found before either is dropped: dropping one may end the target.
  UpdateEntry* update = findUpdateEntry(target);
  TimerTarget* timers = findTimerTarget(target);
  // An update entry holds its own reference, so the target outlives this drop and the next one can
  // still use it.
  if (timers != nullptr) dropTimerTarget(timers);
  if (update != nullptr) dropUpdateEntry(update);
}

void CCScheduler::unscheduleAll() {
  // Destructors run by the releases may schedule or unschedule others: repeat until nothing is left.
  while (!m_updateIndex.empty() || !m_timerIndex.empty()) {
    // begin() is read afresh each round, because a release can change either index.
    if (!m_timerIndex.empty()) {
      dropTimerTarget(m_timerIndex.begin()->second);
    } else {
      dropUpdateEntry(m_updateIndex.begin()->second);
    }
  }
}

// Time spent paused is not counted: a timer paused with 0.3 s elapsed continues from 0.3 s after
// resuming.
void CCScheduler::pauseTarget(CCObject* target) {
  if (UpdateEntry* update = findUpdateEntry(target)) update->paused = true;
  if (TimerTarget* timers = findTimerTarget(target)) timers->paused = true;
}

void CCScheduler::resumeTarget(CCObject* target) {
  if (UpdateEntry* update = findUpdateEntry(target)) update->paused = false;
  if (TimerTarget* timers = findTimerTarget(target)) timers->paused = false;
}

// The timers' flag answers first. Pausing and resuming set both flags, but each scheduling call
// brings its own, so the two can differ.
bool CCScheduler::isTargetPaused(CCObject* target) const {
  if (const TimerTarget* timers = findTimerTarget(target)) return timers->paused;
  if (const UpdateEntry* update = findUpdateEntry(target)) return update->paused;
  return false;
}

bool CCScheduler::isScheduled(SEL_SCHEDULE selector, const CCObject* target) const {
  const TimerTarget* entry = findTimerTarget(target);
  if (entry == nullptr) return false;
  return std::any_of(entry->timers.begin(), entry->timers.end(),
                     [selector](const Timer& timer) { return !timer.removed && timer.selector == selector; });
}

void CCScheduler::update(float dt) {
  if (m_bTicking) {
    debugLog("[CCScheduler] a tick started inside a tick is refused");
    return;
  }
  m_bTicking = true;
  // Raised before any callback, so that timers added in this tick carry its serial and are passed
  // over by runTimers.
  ++m_uTickSerial;

  // Entries added meanwhile wait in m_pendingUpdates, so this array does not change during the loop.
  const size_t updateCount = m_updates.size();
  for (size_t i = 0; i < updateCount; ++i) {
    UpdateEntry* entry = m_updates[i].get();
    // The removed test also guards the call below: an entry dropped earlier in the tick has a null
    // target.
    if (entry->removed || entry->paused) continue;
    m_pRunningUpdate = entry;
    entry->target->update(dt);
    m_pRunningUpdate = nullptr;
    // A target still set on a removed entry means that it was dropped inside its own callback,
    // which left the release to this point.
    if (entry->removed && entry->target != nullptr) {
      CCObject* target = entry->target;
      entry->target = nullptr;
      target->release();
    }
  }

  // Targets first scheduled meanwhile are appended past targetCount and wait for the next tick.
  const size_t targetCount = m_timerTargets.size();
  for (size_t i = 0; i < targetCount; ++i) {
    // Growth of m_timerTargets moves the owning pointers, not the entries, so this pointer holds
    // through the callbacks.
    TimerTarget* entry = m_timerTargets[i].get();
    if (entry->removed || entry->paused) continue;
    runTimers(entry, dt);
  }

  m_bTicking = false;
  compact();
}

void CCScheduler::runTimers(TimerTarget* entry, float dt) {
  // A callback may add timers to this target: the vector can move, so timers are reached by index.
  const size_t count = entry->timers.size();
  for (size_t i = 0; i < count; ++i) {
    Timer& timer = entry->timers[i];
    if (timer.removed || timer.addedInTick == m_uTickSerial) continue;
    // The first tick's dt is discarded. With interval 1 and ticks of 0.5 s, the timer starts on
    // the first tick and fires on the third.
    if (!timer.started) {
      timer.started = true;
      timer.elapsed = 0.0f;
      continue;
    }
    timer.elapsed += dt;
    if (timer.elapsed < (timer.useDelay ? timer.delay : timer.interval)) continue;
    // The callback gets the real time, not the interval: with interval 0.1 and ticks of 0.04 s it
    // receives about 0.12, and counting restarts from 0.
    const float passed = timer.elapsed;
    timer.elapsed = 0.0f;
    timer.useDelay = false;
    // Counted before the limit is tested: with repeat 0, fired becomes 1, which exceeds 0, so this
    // call is the last.
    ++timer.fired;
    // Marked before the call, so that the callback may schedule the same selector afresh.
    if (timer.repeat != kCCRepeatForever && timer.fired > timer.repeat) timer.removed = true;
    // Copied because the callback may add a timer and move the vector, which leaves the timer
    // reference dangling; it is not used after the call.
    const SEL_SCHEDULE selector = timer.selector;
    CCObject* target = entry->target;
    m_pRunningTimers = entry;
    (target->*selector)(passed);
    m_pRunningTimers = nullptr;
    if (entry->removed) {
      if (entry->target != nullptr) {
        entry->target = nullptr;
        target->release();
      }
      // Dropping the target marked its other timers too, so nothing is left to run.
      return;
    }
  }
  // Reached with no live timer when the last one has used up its repeats; the target's reference
  // is then given back.
  if (!entry->hasLiveTimers()) dropTimerTarget(entry);
}

void CCScheduler::compactWhenSparse() {
  // Marked entries are skipped by the tick; they are swept at the end of a tick, or here once they
  // outnumber the live ones, so that the arrays stay within twice the live entries.
  if (m_bTicking || m_uRemovedEntries <= m_updateIndex.size() + m_timerIndex.size()) return;
  compact();
}

void CCScheduler::compact() {
  // Every marked entry goes below, including those dropped inside their own callback, which were
  // not counted.
  m_uRemovedEntries = 0;
  // The sweep runs no target's destructor, since removed entries have already given up their
  // references. Entries that stay keep their addresses, so the index pointers remain valid.
  m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                 [](const std::unique_ptr<UpdateEntry>& entry) { return entry->removed; }),
                  m_updates.end());
  for (std::unique_ptr<UpdateEntry>& entry : m_pendingUpdates) {
    // Added and dropped within the same tick: it never reaches m_updates, and the clear below
    // frees it.
    if (entry->removed) continue;
    const auto position =
        std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                         [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                           return comesBefore(a->priority, a->order, b->priority, b->order);
                         });
    m_updates.insert(position, std::move(entry));
  }
  m_pendingUpdates.clear();
  m_timerTargets.erase(std::remove_if(m_timerTargets.begin(), m_timerTargets.end(),
                                      [](const std::unique_ptr<TimerTarget>& entry) { return entry->removed; }),
                       m_timerTargets.end());
  // Targets that live on may still hold timers marked during the tick; erasing them here keeps the
  // rest in scheduling order.
  for (std::unique_ptr<TimerTarget>& entry : m_timerTargets) {
    entry->timers.erase(
        std::remove_if(entry->timers.begin(), entry->timers.end(), [](const Timer& timer) { return timer.removed; }),
        entry->timers.end());
  }
}

}  // namespace cc
