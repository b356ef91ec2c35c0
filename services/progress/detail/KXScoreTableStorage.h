#pragma once
// Private to services/progress: the storage behind the score, checkpoint and lock-state tables, shared
// by the tables and their text forms.

#include <string>
#include <unordered_map>

#include "services/progress/KXScoreTables.h"

namespace kx_progress {

struct LockEntry {
  bool locked = true;
  // Not in the table any more, but kept so that a flag handed out earlier never dangles. It reads
  // locked, as a new entry would, and is entered again by lockState or by an unlocking write.
  bool forgotten = false;
};

std::unordered_map<std::string, KXScoreRecord>& scoreTable();
std::unordered_map<std::string, KXCheckpointRecord>& checkpointTable();
std::unordered_map<std::string, LockEntry>& lockStateTable();

// Whether the entry counts as held by the table.
inline bool isHeld(const LockEntry& entry) { return !entry.forgotten || !entry.locked; }

// Every entry leaves the table and reads locked.
void forgetLockStates();
void notifyLockStateListeners();

}  // namespace kx_progress
