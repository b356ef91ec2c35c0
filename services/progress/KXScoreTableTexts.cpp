// The score, checkpoint and lock-state tables: their saved texts.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "services/progress/KXScoreTables.h"
#include "services/progress/detail/KXDamageReport.h"
#include "services/progress/detail/KXScoreTableStorage.h"

using namespace kx_progress;

namespace {

// Stands for the empty key, which could not be read back as written, because the score parsers
// skip entries that have no key.
const char* const kGlobalKey = "<kxp_score_global>";
constexpr int kFloatDigits = 8;

// ---- numbers

void writeNumber(std::ostream& out, float value) {
  // The general form with 8 digits needs at most about 14 characters, sign and exponent included,
  // so 32 is ample. For example, 12.5 is written "12.5" and 100000000 is written "1e+08", which
  // parseNumber accepts as well.
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, kFloatDigits);
  // to_chars adds no terminating zero, so the length has to come from the end pointer it returns.
  out.write(text, written.ptr - text);
}

void writeNumber(std::ostream& out, int value) {
  // The longest int, -2147483648, takes 11 characters.
  char text[16];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  out.write(text, written.ptr - text);
}

// The whole token as a finite float, or false.
bool parseNumber(const std::string& token, float& value) {
  float parsed = 0.0f;
  const char* const end = token.data() + token.size();
  const std::from_chars_result read = std::from_chars(token.data(), end, parsed, std::chars_format::general);
  // All three tests are needed: "12abc" parses but stops before the end, "inf" and "nan" parse to
  // the end but are not finite, and "1e99" is out of range. value is assigned only after they
  // pass, so a caller's default survives a bad token.
  if (read.ec != std::errc() || read.ptr != end || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// The int form is as strict: "3.5" stops at the point and 2147483648 is out of range, so both
// answer false instead of being cut or wrapped.
bool parseNumber(const std::string& token, int& value) {
  int parsed = 0;
  const char* const end = token.data() + token.size();
  const std::from_chars_result read = std::from_chars(token.data(), end, parsed);
  if (read.ec != std::errc() || read.ptr != end) return false;
  value = parsed;
  return true;
}

// The next blank-separated number of the stream. A missing or unreadable one is reported by false and
// leaves value as it was.
template <typename T>
bool readNumber(std::istream& in, T& value) {
  // The token is consumed even when it cannot be parsed, so one bad number costs only its own
  // field: "5 x 7" gives 5, a failure, then 7.
  std::string token;
  if (!(in >> token)) return false;
  return parseNumber(token, value);
}

// The same, reading as 0 when missing or unreadable.
template <typename T>
bool readNumberOrZero(std::istream& in, T& value) {
  if (readNumber(in, value)) return true;
  value = T(0);
  return false;
}

// Three numbers without a snapshot, six with one. Best 12.5, total 40 and a snapshot whose current
// is 3 give "12.5 40 1 3 0 0". The value's own current is left out, so only the snapshot carries
// the running attempt into the text.
template <typename T>
void writeScoreValue(std::ostream& out, const KXScoreValue<T>& value) {
  writeNumber(out, value.best);
  out << ' ';
  writeNumber(out, value.total);
  const KXScoreValue<T>* snapshot = value.snapshot();
  if (snapshot == nullptr) {
    out << " 0";
    return;
  }
  out << " 1 ";
  writeNumber(out, snapshot->current);
  out << ' ';
  writeNumber(out, snapshot->best);
  out << ' ';
  writeNumber(out, snapshot->total);
}

template <typename T>
bool readScoreValue(std::istream& in, KXScoreValue<T>& value) {
  bool clean = readNumberOrZero(in, value.best);
  // The read stands left of && here and in the lines like it. With clean first, one damaged number
  // would short-circuit the later reads, and the stream would no longer be at the right field.
  clean = readNumberOrZero(in, value.total) && clean;
  int flag = 0;
  clean = readNumberOrZero(in, flag) && clean;
  // The text holds no running attempt. When whole records are loaded, mergeRecord puts the earlier
  // current back afterwards.
  value.current = T(0);
  if (flag == 0) {
    value.clearSnapshot();
    return clean;
  }
  // Any flag other than 0 means a snapshot follows. An existing one is reused and its three
  // numbers overwritten.
  KXScoreValue<T>& snapshot = value.snapshotValue();
  clean = readNumberOrZero(in, snapshot.current) && clean;
  clean = readNumberOrZero(in, snapshot.best) && clean;
  clean = readNumberOrZero(in, snapshot.total) && clean;
  return clean;
}

// One stream of numbers reused for every entry of a text.
class NumberReader {
 public:
  NumberReader() { m_in.imbue(std::locale::classic()); }
  std::istream& read(const std::string& text) {
    // Reading the last number of an entry sets the end-of-file state, and str() does not reset it.
    // Without clear(), the reads for the next entry would fail.
    m_in.clear();
    m_in.str(text);
    return m_in;
  }

 private:
  std::istringstream m_in;
};

std::ostringstream textStream() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  return out;
}

// ---- entries

struct Entry {
  std::string rawKey;  // as written
  std::string key;     // unescaped
  std::string rest;    // after the ':'
};

// "entry \"<key>\" <problem>; <outcome>".
void note(DamageReport& report, const std::string& entry, const char* problem, const char* outcome) {
  report.note("entry \"" + entry + "\" " + problem + "; " + outcome);
}

// The text's non-empty pieces split at ';', each split at its first ':'. Pieces without a ':' are
// reported and left out; so are empty keys when emptyKeyAllowed is false.
std::vector<Entry> splitEntries(const std::string& text, bool emptyKeyAllowed, DamageReport& report) {
  // Splitting comes before unescaping, so an escaped ':' or ';' inside a name cannot cut an entry:
  // "x%3Ay:1" becomes raw key "x%3Ay", key "x:y" and rest "1".
  std::vector<Entry> entries;
  size_t start = 0;
  // The last piece sets end to text.size(), so start becomes size + 1 and the loop stops. An empty
  // text makes one pass and yields no entries, and doubled or trailing ';' produce empty pieces
  // that are passed over silently.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      const std::string piece = text.substr(start, end - start);
      const size_t colon = piece.find(':');
      if (colon == std::string::npos) {
        note(report, piece, "has no ':'", "skipped");
      } else if (colon == 0 && !emptyKeyAllowed) {
        note(report, piece, "has no key", "skipped");
      } else {
        Entry entry;
        entry.rawKey = piece.substr(0, colon);
        entry.key = unescapeTableName(entry.rawKey);
        entry.rest = piece.substr(colon + 1);
        entries.push_back(std::move(entry));
      }
    }
    start = end + 1;
  }
  return entries;
}

// Turns the global token back into the empty key that the score table uses for the global record.
std::string scoreKeyOf(const Entry& entry) { return entry.rawKey == kGlobalKey ? std::string() : entry.key; }

// An unordered_map has no dependable order. Sorting makes equal tables give equal texts, and the
// empty key, when present, comes first.
template <typename Map>
std::vector<std::string> sortedKeys(const Map& table) {
  std::vector<std::string> keys;
  keys.reserve(table.size());
  for (const auto& entry : table) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// current from the values held before the text was read; best and total at least that current.
template <typename T>
void mergeValue(KXScoreValue<T>& value, const KXScoreValue<T>* before) {
  // With a current of 120 held before and a saved best of 100 and total of 500, the result is
  // current 120, best 120, total 500. The total is raised to the current, not increased by it. The
  // snapshot stays as the text gave it.
  value.current = before != nullptr ? before->current : T(0);
  value.best = std::max(value.best, value.current);
  value.total = std::max(value.total, value.current);
}

// Called just for keys found in the text, so a world held before but absent from the text loses
// its record, running values included.
void mergeRecord(KXScoreRecord& record, const std::unordered_map<std::string, KXScoreRecord>& before,
                 const std::string& key) {
  const auto found = before.find(key);
  const KXScoreRecord* held = found == before.end() ? nullptr : &found->second;
  mergeValue(record.distance, held != nullptr ? &held->distance : nullptr);
  mergeValue(record.points, held != nullptr ? &held->points : nullptr);
  mergeValue(record.coins, held != nullptr ? &held->coins : nullptr);
}

// Fills best and total only. The callers pass a fresh record, so the three values have no
// snapshots.
bool readLegacyRecord(std::istream& in, KXScoreRecord& record) {
  bool clean = readNumberOrZero(in, record.distance.best);
  clean = readNumberOrZero(in, record.distance.total) && clean;
  clean = readNumberOrZero(in, record.points.best) && clean;
  clean = readNumberOrZero(in, record.points.total) && clean;
  clean = readNumberOrZero(in, record.coins.best) && clean;
  clean = readNumberOrZero(in, record.coins.total) && clean;
  return clean;
}

}  // namespace

// ---- names

std::string escapeTableName(const std::string& name) {
  std::string text;
  text.reserve(name.size());
  for (const char c : name) {
    switch (c) {
      // The escape sign has to be escaped too, or a name that already contains "%3A" would come
      // back with a ':' in it. "a%3Ab" is written "a%253Ab" and reads back as "a%3Ab".
      case '%':
        text += "%25";
        break;
      case ':':
        text += "%3A";
        break;
      case ';':
        text += "%3B";
        break;
      default:
        text += c;
    }
  }
  return text;
}

std::string unescapeTableName(const std::string& text) {
  std::string name;
  name.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the '%', so a name ending in "50%" keeps its sign. Other
    // sequences, lowercase "%3a" among them, are copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const std::string code = text.substr(i + 1, 2);
      const char plain = code == "25" ? '%' : code == "3A" ? ':' : code == "3B" ? ';' : '\0';
      if (plain != '\0') {
        name += plain;
        // Skips the two code characters so that decoded text is not decoded again: "%253A" gives
        // '%' and then the plain "3A".
        i += 2;
        continue;
      }
    }
    name += text[i];
  }
  return name;
}

// ---- score values

void writeFloatScoreValue(std::ostream& out, const KXFloatScoreValue& value) { writeScoreValue(out, value); }

void writeIntScoreValue(std::ostream& out, const KXIntScoreValue& value) { writeScoreValue(out, value); }

bool readFloatScoreValue(std::istream& in, KXFloatScoreValue& value) { return readScoreValue(in, value); }

bool readIntScoreValue(std::istream& in, KXIntScoreValue& value) { return readScoreValue(in, value); }

// ---- scores

std::string serializeScores() {
  std::ostringstream out = textStream();
  bool first = true;
  for (const std::string& key : sortedKeys(scoreTable())) {
    const KXScoreRecord& record = scoreTable().at(key);
    if (!first) out << ';';
    first = false;
    // A record without snapshots gives nine numbers, as in "<kxp_score_global>:10 20 0 5 9 0 1 3
    // 0". parseLegacyScores tells the two forms apart by the number of blanks, so the field count
    // matters there too.
    out << (key.empty() ? std::string(kGlobalKey) : escapeTableName(key)) << ':';
    writeFloatScoreValue(out, record.distance);
    out << ' ';
    writeIntScoreValue(out, record.points);
    out << ' ';
    writeIntScoreValue(out, record.coins);
  }
  return out.str();
}

void loadScores(const std::string& storedVersion, const std::string& text) {
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  const std::string documentVersion = settings != nullptr ? settings->editorVersion() : std::string();
  // Equality is tested first, so when there are no settings and no stored version, both are empty
  // and the text is read in the current form, not the legacy one.
  if (storedVersion == documentVersion) {
    parseScores(text);
  } else if (storedVersion.empty()) {
    parseLegacyScores(text);
  } else {
    debugLog("[KXScoreTables] - scores: saved under editor version \"%s\", the document has \"%s\"; not read",
             storedVersion.c_str(), documentVersion.c_str());
  }
}

void parseScores(const std::string& text) {
  // The old records move to before, which supplies the current values for the merge and is
  // destroyed on return. References taken from the table earlier dangle from then on. The clear()
  // is needed because a moved-from map has no guaranteed content.
  std::unordered_map<std::string, KXScoreRecord> before = std::move(scoreTable());
  scoreTable().clear();
  DamageReport report("KXScoreTables", "scores");
  NumberReader numbers;
  for (const Entry& entry : splitEntries(text, false, report)) {
    const std::string key = scoreKeyOf(entry);
    // Compares decoded keys, so the raw keys "a%" and "a%25" count as the same world.
    if (scoreTable().count(key) != 0) {
      note(report, entry.rawKey, "is there twice", "the first one stays");
      continue;
    }
    KXScoreRecord record;
    std::istream& in = numbers.read(entry.rest);
    bool clean = readFloatScoreValue(in, record.distance);
    clean = readIntScoreValue(in, record.points) && clean;
    clean = readIntScoreValue(in, record.coins) && clean;
    if (!clean) note(report, entry.rawKey, "has missing or unreadable numbers", "they read as 0");
    mergeRecord(record, before, key);
    scoreTable().emplace(key, std::move(record));
  }
}

void parseLegacyScores(const std::string& text) {
  std::unordered_map<std::string, KXScoreRecord> before = std::move(scoreTable());
  scoreTable().clear();
  DamageReport report("KXScoreTables", "scores");
  NumberReader numbers;
  for (const Entry& entry : splitEntries(text, false, report)) {
    // Six numbers have five blanks between them, while the current form has at least nine numbers
    // and so eight blanks. The test runs for every entry, so the switch can still happen after
    // some entries were read as legacy.
    if (std::count(entry.rest.begin(), entry.rest.end(), ' ') >= 6) {
      // Saved in the current form after all.
      scoreTable() = std::move(before);
      parseScores(text);
      return;
    }
    const std::string key = scoreKeyOf(entry);
    if (scoreTable().count(key) != 0) {
      note(report, entry.rawKey, "is there twice", "the first one stays");
      continue;
    }
    KXScoreRecord record;
    if (!readLegacyRecord(numbers.read(entry.rest), record)) {
      note(report, entry.rawKey, "has missing or unreadable numbers", "they read as 0");
    }
    mergeRecord(record, before, key);
    scoreTable().emplace(key, std::move(record));
  }
}

// ---- checkpoints

std::string serializeCheckpoints() {
  std::ostringstream out = textStream();
  bool first = true;
  for (const std::string& key : sortedKeys(checkpointTable())) {
    const KXCheckpointRecord& checkpoint = checkpointTable().at(key);
    if (!first) out << ';';
    first = false;
    out << escapeTableName(key) << ':';
    // The fields carry no names, so this order must match the reads in parseCheckpoints. An entry
    // looks like "w:10 20 0 -5 300 7".
    writeNumber(out, checkpoint.position.x);
    out << ' ';
    writeNumber(out, checkpoint.position.y);
    out << ' ';
    writeNumber(out, checkpoint.cameraOffset.x);
    out << ' ';
    writeNumber(out, checkpoint.cameraOffset.y);
    out << ' ';
    writeNumber(out, checkpoint.sectionDistance);
    out << ' ';
    writeNumber(out, checkpoint.sectionId);
  }
  return out.str();
}

void parseCheckpoints(const std::string& text) {
  // Nothing is merged here, unlike with scores: an empty text leaves no checkpoints.
  checkpointTable().clear();
  DamageReport report("KXScoreTables", "checkpoints");
  NumberReader numbers;
  for (const Entry& entry : splitEntries(text, false, report)) {
    if (checkpointTable().count(entry.key) != 0) {
      note(report, entry.rawKey, "is there twice", "the first one stays");
      continue;
    }
    KXCheckpointRecord checkpoint;
    std::istream& in = numbers.read(entry.rest);
    // Uses readNumber, not readNumberOrZero, because 0 is no neutral value for every field: "w:10
    // 20 0 0 300" leaves sectionId at -1, meaning no section.
    bool clean = readNumber(in, checkpoint.position.x);
    clean = readNumber(in, checkpoint.position.y) && clean;
    clean = readNumber(in, checkpoint.cameraOffset.x) && clean;
    clean = readNumber(in, checkpoint.cameraOffset.y) && clean;
    clean = readNumber(in, checkpoint.sectionDistance) && clean;
    clean = readNumber(in, checkpoint.sectionId) && clean;
    if (!clean) note(report, entry.rawKey, "has missing or unreadable numbers", "they keep their defaults");
    checkpointTable().emplace(entry.key, checkpoint);
  }
}

// ---- lock states

std::string serializeLockStates() {
  std::ostringstream out = textStream();
  bool first = true;
  for (const std::string& name : sortedKeys(lockStateTable())) {
    const LockEntry& entry = lockStateTable().at(name);
    // The same test as in hasLockState, so exactly the names that function reports are saved. It
    // comes before the separator is written, so a skipped entry leaves no stray ';'.
    if (!isHeld(entry)) continue;
    if (!first) out << ';';
    first = false;
    out << escapeTableName(name) << ':' << (entry.locked ? '1' : '0');
  }
  return out.str();
}

void parseLockStates(const std::string& text) {
  // Marks the entries instead of erasing them, since references returned by lockState must stay
  // valid.
  forgetLockStates();
  {
    DamageReport report("KXScoreTables", "lock states");
    NumberReader numbers;
    // The table cannot reveal duplicates, as entries from before this read are still in it. This
    // set holds the names read from this text.
    std::unordered_set<std::string> read;
    // Empty keys are allowed here, so ":0" unlocks the entry with the empty name.
    for (const Entry& entry : splitEntries(text, true, report)) {
      if (!read.insert(entry.key).second) {
        note(report, entry.rawKey, "is there twice", "the first one stays");
        continue;
      }
      std::istream& in = numbers.read(entry.rest);
      int flag = 0;
      if (!readNumber(in, flag)) {
        // Frees the name again so that a later readable entry counts: "door:x;door:0" ends with
        // door unlocked.
        read.erase(entry.key);
        note(report, entry.rawKey, "has no readable flag", "skipped");
        continue;
      }
      lockState(entry.key) = flag != 0;
    }
  }
  // Runs after the last flag is set and the report is gone, so listeners see the finished table.
  notifyLockStateListeners();
}
