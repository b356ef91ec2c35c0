/*
 * Holds the three process-wide tables of scores, checkpoints and lock states, and the listeners
 * told when the lock states are replaced. Each table is a function-local static made on first use,
 * and the code that reads and writes the saved texts works on the same ones. Lookups that return a
 * reference enter a missing key, while findScoreRecord and hasLockState leave the table as it is.
 * Resetting scores or checkpoints erases the entries, whereas lock entries are only marked
 * forgotten, after which the listeners run.
 */
#include "services/progress/KXScoreTables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "services/progress/detail/KXScoreTableStorage.h"

namespace kx_progress {

std::unordered_map<std::string, KXScoreRecord>& scoreTable() {
  static std::unordered_map<std::string, KXScoreRecord> table;
  return table;
}

std::unordered_map<std::string, KXCheckpointRecord>& checkpointTable() {
  static std::unordered_map<std::string, KXCheckpointRecord> table;
  return table;
}

std::unordered_map<std::string, LockEntry>& lockStateTable() {
  static std::unordered_map<std::string, LockEntry> table;
  return table;
}

void forgetLockStates() {
  for (auto& entry : lockStateTable()) {
    // Locked is the state a new entry starts in, so a holder of the old reference sees what a
    // fresh lookup would give.
    entry.second.locked = true;
    entry.second.forgotten = true;
  }
}

namespace {

// The serial identifies one registration, since an owner may have several and positions in the
// list shift.
struct Listener {
  std::uint64_t serial;
  const void* owner;
  std::function<void()> call;
};

std::vector<Listener>& listeners() {
  static std::vector<Listener> list;
  return list;
}

std::uint64_t& listenerSerial() {
  static std::uint64_t serial = 0;
  return serial;
}

std::function<std::string()>& worldKeySource() {
  static std::function<std::string()> source;
  return source;
}

}  // namespace

void notifyLockStateListeners() {
  // Works from serials because a call may add or remove listeners and so invalidate iterators.
  // With 1, 2 and 3 registered, if 1 removes 2 and adds 4, this round calls 1 and 3 only.
  std::vector<std::uint64_t> round;
  round.reserve(listeners().size());
  for (const Listener& listener : listeners()) round.push_back(listener.serial);
  for (const std::uint64_t serial : round) {
    const auto found = std::find_if(listeners().begin(), listeners().end(),
                                    [serial](const Listener& listener) { return listener.serial == serial; });
    if (found == listeners().end()) continue;
    // A copy: the listener may unregister itself, which destroys the stored function.
    const std::function<void()> call = found->call;
    if (call) call();
  }
}

}  // namespace kx_progress

using namespace kx_progress;

void KXScoreRecord::saveSnapshot() {
  distance.saveSnapshot();
  points.saveSnapshot();
  coins.saveSnapshot();
}

void KXScoreRecord::restoreSnapshot() {
  distance.restoreSnapshot();
  points.restoreSnapshot();
  coins.restoreSnapshot();
}

void setWorldKeySource(std::function<std::string()> source) { worldKeySource() = std::move(source); }

std::string currentWorldKey() {
  const std::function<std::string()>& source = worldKeySource();
  return source ? source() : std::string();
}

KXScoreRecord& scoreRecordForKey(const std::string& key) { return scoreTable()[key]; }

const KXScoreRecord* findScoreRecord(const std::string& key) {
  const auto found = scoreTable().find(key);
  return found == scoreTable().end() ? nullptr : &found->second;
}

KXScoreRecord& currentWorldScoreRecord() { return scoreRecordForKey(currentWorldKey()); }

void resetScores() { scoreTable().clear(); }

std::size_t scoreRecordCount() { return scoreTable().size(); }

KXCheckpointRecord& checkpointForKey(const std::string& key) { return checkpointTable()[key]; }

// Without a world it answers null before any lookup, so no checkpoint is entered under the empty
// key. currentWorldScoreRecord differs: there the empty key is the global record.
KXCheckpointRecord* currentWorldCheckpoint() {
  const std::string key = currentWorldKey();
  return key.empty() ? nullptr : &checkpointForKey(key);
}

void resetCheckpoints() { checkpointTable().clear(); }

std::size_t checkpointCount() { return checkpointTable().size(); }

bool& lockState(const std::string& name) {
  LockEntry& entry = lockStateTable()[name];
  // Any lookup lifts the forgotten mark, even one that only reads the flag.
  entry.forgotten = false;
  return entry.locked;
}

bool hasLockState(const std::string& name) {
  const auto found = lockStateTable().find(name);
  return found != lockStateTable().end() && isHeld(found->second);
}

void resetLockStates() {
  forgetLockStates();
  notifyLockStateListeners();
}

void registerLockStateListener(const void* owner, std::function<void()> listener) {
  // Serials rise from 1 and are not reused, so a removed listener's serial cannot match a later
  // one.
  listeners().push_back(Listener{++listenerSerial(), owner, std::move(listener)});
}

void unregisterLockStateListeners(const void* owner) {
  std::vector<Listener>& list = listeners();
  list.erase(std::remove_if(list.begin(), list.end(), [owner](const Listener& listener) { return listener.owner == owner; }),
             list.end());
}
