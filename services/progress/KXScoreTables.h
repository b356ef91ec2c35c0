#pragma once
// The game state kept between levels and between runs, in three process-wide tables: scores per world,
// the checkpoint of each world and the lock states by name; and the texts the progress store saves
// them as. A world is a game screen, keyed by the screen key the navigator holds as its scene name;
// the empty key is the global record that counts over all worlds.
//
// Main thread only. References and pointers into the tables stay valid while entries are added, and
// until the table is read from text or emptied (the score and checkpoint tables); lock-state flags
// stay valid for the whole process (see lockState).

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"

// One counted quantity (distance in points as a float; points and coins as ints) with the snapshot
// taken at the last checkpoint or level start. Only the snapshot's current is kept up to date; its best
// and total stay 0 unless read from text, and a snapshot never has a snapshot of its own.
template <typename T>
class KXScoreValue {
 public:
  KXScoreValue() = default;
  KXScoreValue(const KXScoreValue& other) { *this = other; }
  KXScoreValue& operator=(const KXScoreValue& other);
  KXScoreValue(KXScoreValue&&) noexcept = default;
  KXScoreValue& operator=(KXScoreValue&&) noexcept = default;

  T current = 0;  // the running attempt; never saved
  T best = 0;
  T total = 0;

  const KXScoreValue* snapshot() const { return m_snapshot.get(); }
  // The snapshot, made (all zero) when there is none.
  KXScoreValue& snapshotValue();
  void clearSnapshot() { m_snapshot.reset(); }
  // snapshot.current := current, making the snapshot when missing.
  void saveSnapshot() { snapshotValue().current = current; }
  // current := snapshot.current, or 0 without a snapshot.
  void restoreSnapshot() { current = m_snapshot ? m_snapshot->current : T(0); }

 private:
  std::unique_ptr<KXScoreValue> m_snapshot;
};

using KXFloatScoreValue = KXScoreValue<float>;
using KXIntScoreValue = KXScoreValue<int>;

// Distance, points and coins of one world. Copies are deep: each copy has snapshots of its own.
struct KXScoreRecord {
  KXFloatScoreValue distance;  // points travelled
  KXIntScoreValue points;
  KXIntScoreValue coins;

  // For each of the three values: snapshot.current := current.
  void saveSnapshot();
  // For each of the three values: current := snapshot.current, 0 without a snapshot.
  void restoreSnapshot();
};

// Where a world is resumed.
struct KXCheckpointRecord {
  cc::CCPoint position;      // points
  cc::CCPoint cameraOffset;  // points
  float sectionDistance = 0.0f;
  int sectionId = -1;  // the level-section model id; -1 for none
};

// ---- the current world
// The navigator's scene name, installed by the runtime that owns the navigator; "" (no world: the
// global record) until installed or when given an empty function.
void setWorldKeySource(std::function<std::string()> source);
std::string currentWorldKey();

// ---- scores
// The world's record, entered all zero without snapshots when missing; "" is the global record.
KXScoreRecord& scoreRecordForKey(const std::string& key);
// The world's record when there is one; never enters a record.
const KXScoreRecord* findScoreRecord(const std::string& key);
// The record of the current world key: the global record while no world is set.
KXScoreRecord& currentWorldScoreRecord();
// Empties the score table.
void resetScores();
std::size_t scoreRecordCount();

// ---- checkpoints
// The world's checkpoint, entered with the defaults when missing.
KXCheckpointRecord& checkpointForKey(const std::string& key);
// The current world's checkpoint; null while no world is set.
KXCheckpointRecord* currentWorldCheckpoint();
// Empties the checkpoint table.
void resetCheckpoints();
std::size_t checkpointCount();

// ---- lock states
// The flag of that name (true: locked, or a one-time purchase not yet bought), entered locked when
// missing. The flag lives as long as the process: reading the table from text or resetting it changes
// the flags in place (a name the new table does not hold reads locked again, as a new entry would),
// so a flag a button holds never dangles.
bool& lockState(const std::string& name);
// Whether the table holds the name; never enters it.
bool hasLockState(const std::string& name);
// Empties the table, then calls every listener.
void resetLockStates();

// Called, in registration order, after the lock-state table was replaced (read from text or reset),
// so that holders of flags look them up again. A listener may register or unregister listeners while
// it is called, itself included: one unregistered during the round is not called after that, and one
// registered during it is first called in the next round.
void registerLockStateListener(const void* owner, std::function<void()> listener);
// Removes every listener of the owner; harmless when it has none.
void unregisterLockStateListeners(const void* owner);

// ---- texts
// Entries are joined by ';', the key ends at the first ':', numbers are separated by blanks and
// floats written with 8 significant digits. Inside keys and names, '%', ':' and ';' are written as
// "%25", "%3A" and "%3B"; reading turns back exactly those three sequences, so a text written
// without them reads unchanged. Damaged entries are reported with one log line each: unreadable
// numbers read as 0 (checkpoint fields keep their defaults), entries without a key or a ':' and
// unreadable lock flags are skipped.

// "<key>:<distance> <points> <coins>", the global record's key written "<kxp_score_global>".
std::string serializeScores();
// Reads the score text saved under storedVersion: with the document's editor version, the current
// form; with none (saved before versions were kept), the legacy form; with another, nothing (the table
// stays, and the next save replaces the text).
void loadScores(const std::string& storedVersion, const std::string& text);
// Replaces the table by the text's records merged with the current values held before: each value's
// current stays, and best and total are at least that current. The first entry of a key stays.
void parseScores(const std::string& text);
// The same with six numbers an entry (distance best and total, points best and total, coins best and
// total); a text whose entry has six blanks or more after its key is read by parseScores instead.
void parseLegacyScores(const std::string& text);

// "<key>:<x> <y> <camera x> <camera y> <section distance> <section id>".
std::string serializeCheckpoints();
void parseCheckpoints(const std::string& text);

// "<name>:1" locked, "<name>:0" unlocked.
std::string serializeLockStates();
// Replaces the table; then calls every listener, also for an empty text.
void parseLockStates(const std::string& text);

// One value's text: best, total, then "1" and the snapshot's current, best and total, or "0" without a
// snapshot. Reading sets current to 0 and makes, fills or drops the snapshot by the flag; it answers
// false when a number was missing or unreadable (it then reads as 0).
void writeFloatScoreValue(std::ostream& out, const KXFloatScoreValue& value);
void writeIntScoreValue(std::ostream& out, const KXIntScoreValue& value);
bool readFloatScoreValue(std::istream& in, KXFloatScoreValue& value);
bool readIntScoreValue(std::istream& in, KXIntScoreValue& value);

// "%25", "%3A" and "%3B" for '%', ':' and ';'; the reverse turns back only those three sequences.
std::string escapeTableName(const std::string& name);
std::string unescapeTableName(const std::string& text);

// ---- template members

template <typename T>
KXScoreValue<T>& KXScoreValue<T>::operator=(const KXScoreValue& other) {
  if (this == &other) return *this;
  current = other.current;
  best = other.best;
  total = other.total;
  if (other.m_snapshot == nullptr) {
    m_snapshot.reset();
  } else {
    KXScoreValue& mine = snapshotValue();
    mine.current = other.m_snapshot->current;
    mine.best = other.m_snapshot->best;
    mine.total = other.m_snapshot->total;
  }
  return *this;
}

template <typename T>
KXScoreValue<T>& KXScoreValue<T>::snapshotValue() {
  if (m_snapshot == nullptr) m_snapshot = std::make_unique<KXScoreValue>();
  return *m_snapshot;
}
