/*
 * Keeps the player's progress in memory (characters, refill timers, powerup stock, switches) and
 * moves it to and from CCUserDefault. The constructor takes defaults from the models and schedules
 * update() once a second, which turns elapsed timers into stock. load() lays the stored entries
 * over those defaults and then sets m_loaded; save() refuses while that flag is false, so bare
 * defaults cannot replace stored progress. Refills, stock and characters are stored as numbered
 * keys plus a count, and damaged entries are skipped with a note. Play counters bypass all this
 * and go straight to the store.
 */
#include "services/progress/KXPSettingsController.h"

#include <charconv>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCScheduler.h"
#include "engine/platform/CCUserDefault.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "services/progress/KXScoreTables.h"
#include "services/progress/detail/KXDamageReport.h"

using namespace cc;
using kx_progress::DamageReport;

namespace {

// These names are the save format: renaming one, even the differently spelled PKX_ prefix, would
// make load() miss progress already stored under it.
const char* const kVersionKey = "QD_Version";
const char* const kScoresKey = "KXP_Scores";
const char* const kLockStatesKey = "KXP_LockStates";
const char* const kCheckpointsKey = "PKX_Checkpoints";
const char* const kRefillKey = "KXP_RefillPowerup_";  // and the index
const char* const kRefillCountKey = "KXP_RefillPowerup_count";
const char* const kInventoryKey = "KXP_Inventory_";
const char* const kInventoryCountKey = "KXP_Inventory_count";
const char* const kCharacterKey = "KXP_Character_";
const char* const kCharactersCountKey = "KXP_Characters_count";
const char* const kSelectedCharacterKey = "KXP_selectedCharacter";
const char* const kRemoveAdsKey = "KXP_removeAds";
const char* const kFullscreenKey = "KXP_fullscreen";
const char* const kMuteEffectsKey = "KXP_muteEffectsSound";
const char* const kMuteMusicKey = "KXP_muteBackgroundSound";
const char* const kScreenPlayedPrefix = "ScreenPlayed-";

// Far beyond any game's list of characters: a larger index read from the store is damage.
constexpr int kMaxCharacterIndex = 1 << 16;

// Hands out the pointer by reference so that purgeSharedInstance() and the destructor can null it;
// the next sharedInstance() then builds a fresh store.
KXPSettingsController*& sharedStore() {
  static KXPSettingsController* store = nullptr;
  return store;
}

std::function<std::int64_t()>& clockSource() {
  static std::function<std::int64_t()> clock;
  return clock;
}

// "<prefix><index>".
std::string indexedKey(const char* prefix, int index) { return prefix + std::to_string(index); }

// The timers count in 32 bits: the low 32 bits of a time, and differences taken on them.
std::uint32_t low32(std::int64_t time) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(time)); }

// Reads the bits as two's complement without an out-of-range cast: 4294967295 lies above
// INT32_MAX, so 2147483648 is taken off, leaving 2147483647, and adding INT32_MIN gives -1.
std::int32_t signed32(std::uint32_t bits) {
  return bits <= static_cast<std::uint32_t>(INT32_MAX) ? static_cast<std::int32_t>(bits)
                                                        : static_cast<std::int32_t>(bits - 0x80000000u) + INT32_MIN;
}

// Multiplies in long long and clamps, since the product may not fit an int: 35791395 minutes make
// 2147483700 seconds, which becomes INT_MAX, 2147483647.
int secondsOf(int minutes) {
  const long long seconds = static_cast<long long>(minutes) * 60;
  if (seconds > INT_MAX) return INT_MAX;
  if (seconds < INT_MIN) return INT_MIN;
  return static_cast<int>(seconds);
}

// Stays at INT_MAX, because adding one there would be signed overflow.
int plusOne(int count) { return count < INT_MAX ? count + 1 : count; }

// The text split at ':' into exactly `count` decimal integers; false when it is not.
bool readFields(const std::string& text, size_t count, std::vector<long long>& fields) {
  // Callers reuse one vector for many entries, so old values go first. After a false result it may
  // hold a partial list; test the result before indexing.
  fields.clear();
  std::string_view rest = text;
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view field = rest.substr(0, colon);
    long long value = 0;
    const std::from_chars_result read = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character that does not fit, so the end pointer must be
    // compared too: "12x" reads 12 but ends early and fails. An empty text or a trailing colon, as
    // in "7:", gives an empty field and fails as well.
    if (field.empty() || read.ec != std::errc() || read.ptr != field.data() + field.size()) return false;
    fields.push_back(value);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return fields.size() == count;
}

bool fitsUnsigned(long long value) { return value >= 0 && value <= static_cast<long long>(UINT_MAX); }

bool fitsInt(long long value) { return value >= INT_MIN && value <= INT_MAX; }

// A count key read from the store; never more than the keys the store holds, so a damaged count
// cannot make a load walk billions of keys.
int readCount(CCUserDefault* store, const char* key) {
  const int count = store->getIntegerForKey(key);
  // Negative counts must be caught before the size_t cast below, where -1 would turn into a huge
  // number and be cut to the key count instead of 0.
  if (count < 0) {
    debugLog("[KXPSettingsController] - load: \"%s\" is %d; no entries read", key, count);
    return 0;
  }
  if (static_cast<size_t>(count) > store->keyCount()) {
    debugLog("[KXPSettingsController] - load: \"%s\" is %d, but the store holds %zu keys; reading at most those", key,
             count, store->keyCount());
    return static_cast<int>(store->keyCount());
  }
  return count;
}

void noteDamage(DamageReport& report, const std::string& key, const std::string& text, const char* problem) {
  report.note("\"" + key + "\" = \"" + text + "\" " + problem + "; skipped");
}

std::string documentVersion() {
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  return settings != nullptr ? settings->editorVersion() : std::string();
}

}  // namespace

// ---- the shared store

KXPSettingsController* KXPSettingsController::sharedInstance() {
  KXPSettingsController*& store = sharedStore();
  if (store == nullptr) store = new KXPSettingsController();
  return store;
}

KXPSettingsController* KXPSettingsController::existingInstance() { return sharedStore(); }

void KXPSettingsController::purgeSharedInstance() {
  KXPSettingsController*& store = sharedStore();
  if (store == nullptr) return;
  KXPSettingsController* old = store;
  // The pointer is cleared before the release, so code that runs during destruction gets null from
  // existingInstance() and not the dying object.
  store = nullptr;
  // The scheduler holds a reference while the tick is scheduled.
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(KXPSettingsController::update), old);
  old->release();
}

// Setting an empty function brings back the system time, because now() tests the stored clock
// before calling it.
void KXPSettingsController::setClock(std::function<std::int64_t()> clock) { clockSource() = std::move(clock); }

std::int64_t KXPSettingsController::now() {
  const std::function<std::int64_t()>& clock = clockSource();
  return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
}

KXPSettingsController::KXPSettingsController() {
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(KXPSettingsController::update),
                                                                  this, 1.0f, false);
  // Defaults come from the models present at this moment; a character that appears later is looked
  // up by isCharacterUnlocked() when first asked for.
  resetProgress();
}

KXPSettingsController::~KXPSettingsController() {
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(KXPSettingsController::update), this);
  // After a purge the pointer is already null or belongs to a newer store, which must not be
  // forgotten here.
  if (sharedStore() == this) sharedStore() = nullptr;
}

// ---- progress

void KXPSettingsController::resetProgress() {
  // Counts when there are no character models; otherwise the first pass of the loop sets entry 0
  // from that character's purchase method.
  m_characters[0] = true;
  const std::vector<KXModel*> characters =
      KXModelController::sharedInstance()->modelsOfClass(KXModelAssetCharacter::kClassName);
  for (size_t i = 0; i < characters.size() && i < static_cast<size_t>(kMaxCharacterIndex); ++i) {
    const auto* character = dynamic_cast<const KXModelAssetCharacter*>(characters[i]);
    m_characters[static_cast<int>(i)] =
        character != nullptr && character->purchaseMethod() == KXModelAssetCharacter::kFree;
  }
  m_selectedCharacter = 0;
  m_refills.clear();
  m_stock.clear();
  // Has to follow the clearing of m_stock, as it writes the starting counts into that map.
  loadInventoryMap();
}

void KXPSettingsController::loadInventoryMap() {
  debugLog("[KXPSettingsController] - loadInventoryMap");
  KXModelController* controller = KXModelController::sharedInstance();
  // Gathers the direct children of both screen classes, so that a button model placed on no screen
  // grants no starting stock.
  std::unordered_set<const CCObject*> onScreens;
  for (const char* screenClass : {KXModelScreen::kClassName, KXModelScreenScene::kClassName}) {
    for (const KXModel* model : controller->modelsOfClass(screenClass)) {
      const auto* screen = dynamic_cast<const KXModelScreen*>(model);
      if (screen == nullptr || screen->children() == nullptr) continue;
      for (const CCObject* child : *screen->children()) onScreens.insert(child);
    }
  }
  for (KXModel* model : controller->modelsOfClass(KXModelObjectButtonPowerup::kClassName)) {
    const auto* button = dynamic_cast<const KXModelObjectButtonPowerup*>(model);
    if (button == nullptr || onScreens.count(button) == 0) continue;
    const int maxRefill = button->maxRefill();
    if (maxRefill <= 0) continue;
    // The button's action text is expected to be a powerup id in plain decimal: "42" gives 42,
    // while "42a", an empty text or the id of another kind of model skips the button.
    const std::string selection = button->action();
    unsigned int id = 0;
    const std::from_chars_result read = std::from_chars(selection.data(), selection.data() + selection.size(), id);
    if (read.ec != std::errc() || read.ptr != selection.data() + selection.size()) continue;
    const auto* powerup = dynamic_cast<const KXModelAssetPowerup*>(controller->modelById(id));
    if (powerup == nullptr) continue;
    // Assigns and does not add: if two buttons name the same powerup with 3 and then 5, the
    // starting stock is 5.
    m_stock[powerup->id()] = maxRefill;
    debugLog("[KXPSettingsController] - refill - %d", maxRefill);
  }
}

bool KXPSettingsController::save() {
  if (!m_loaded) {
    debugLog("[KXPSettingsController] - save while not loaded  = reset - issue prevented");
    return false;
  }
  debugLog("[KXPSettingsController] - save");
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  store->setStringForKey(kVersionKey, documentVersion());
  store->setStringForKey(kScoresKey, serializeScores());
  store->setStringForKey(kLockStatesKey, serializeLockStates());
  store->setStringForKey(kCheckpointsKey, serializeCheckpoints());

  // The number in a key is only a position; the id stands in the text. When fewer entries are
  // saved than last time, the higher keys are not removed here, and the count written after the
  // loop keeps load() from reading them.
  int index = 0;
  char text[96];
  for (const auto& [id, refill] : m_refills) {
    // Powerup 7 with maximum 5, a 600-second interval and start 1000 becomes "7:5:600:1000". The
    // longest possible text is 45 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%u:%d:%d:%" PRIu32, id, refill.maxCount, refill.intervalSeconds,
                  low32(refill.start));
    store->setStringForKey(indexedKey(kRefillKey, index++).c_str(), text);
  }
  store->setIntegerForKey(kRefillCountKey, index);

  index = 0;
  for (const auto& [id, count] : m_stock) {
    std::snprintf(text, sizeof text, "%u:%d", id, count);
    store->setStringForKey(indexedKey(kInventoryKey, index++).c_str(), text);
  }
  store->setIntegerForKey(kInventoryCountKey, index);

  index = 0;
  for (const auto& [character, unlocked] : m_characters) {
    std::snprintf(text, sizeof text, "%d:%d", character, unlocked ? 1 : 0);
    store->setStringForKey(indexedKey(kCharacterKey, index++).c_str(), text);
  }
  store->setIntegerForKey(kCharactersCountKey, index);

  store->setIntegerForKey(kSelectedCharacterKey, m_selectedCharacter);
  store->setBoolForKey(kRemoveAdsKey, m_removeAds);
  store->setBoolForKey(kFullscreenKey, m_fullscreen);
  store->setBoolForKey(kMuteEffectsKey, m_muteEffects);
  store->setBoolForKey(kMuteMusicKey, m_muteMusic);
  if (!store->flush()) {
    debugLog("[KXPSettingsController] - save: the store could not be written; the saved progress stays as it was");
    return false;
  }
  debugLog("[KXPSettingsController] - save complete");
  return true;
}

void KXPSettingsController::load() {
  // Runs before loadStock(), so stored counts replace the starting ones and a powerup without a
  // stored entry keeps its starting stock.
  loadInventoryMap();
  debugLog("[KXPSettingsController] - load");
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  loadScores(store->getStringForKey(kVersionKey), store->getStringForKey(kScoresKey));
  parseLockStates(store->getStringForKey(kLockStatesKey));
  parseCheckpoints(store->getStringForKey(kCheckpointsKey));
  loadRefills();
  loadStock();
  loadCharacters();

  const int selected = store->getIntegerForKey(kSelectedCharacterKey);
  if (selected < 0 || selected >= kMaxCharacterIndex) {
    debugLog("[KXPSettingsController] - load: \"%s\" is %d, which is no character; the first is selected",
             kSelectedCharacterKey, selected);
    m_selectedCharacter = 0;
  } else {
    m_selectedCharacter = selected;
  }
  m_removeAds = store->getBoolForKey(kRemoveAdsKey);
  m_fullscreen = store->getBoolForKey(kFullscreenKey);
  m_muteEffects = store->getBoolForKey(kMuteEffectsKey);
  m_muteMusic = store->getBoolForKey(kMuteMusicKey);
  // Set last, so that a save() reached while loading is still refused and cannot write half-loaded
  // progress.
  m_loaded = true;
  debugLog("[KXPSettingsController] - load complete");
}

void KXPSettingsController::loadRefills() {
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  const int count = readCount(store, kRefillCountKey);
  DamageReport report("KXPSettingsController", "load");
  std::vector<long long> fields;
  for (int i = 0; i < count; ++i) {
    const std::string key = indexedKey(kRefillKey, i);
    const std::string text = store->getStringForKey(key.c_str());
    debugLog("REFILL value: %s", text.c_str());
    // powerupId, maxCount, intervalSeconds, and the start as its low 32 bits (unsigned as written, or
    // a signed 32-bit number).
    if (!readFields(text, 4, fields) || !fitsUnsigned(fields[0]) || !fitsInt(fields[1]) || !fitsInt(fields[2]) ||
        fields[3] < INT32_MIN || fields[3] > static_cast<long long>(UINT32_MAX)) {
      noteDamage(report, key, text, text.empty() ? "is missing" : "is damaged");
      continue;
    }
    KXRefillRecord refill;
    refill.powerupId = static_cast<unsigned int>(fields[0]);
    refill.maxCount = static_cast<int>(fields[1]);
    refill.intervalSeconds = static_cast<int>(fields[2]);
    // Both accepted spellings carry the same bits: 4294967295 and -1 each end up as -1. The upper
    // half of the time is lost, which does no harm because the timers compare low 32 bits only.
    refill.start = signed32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(fields[3])));
    m_refills[refill.powerupId] = refill;
    debugLog("REFILL %d: %u:%d:%d:%" PRIu32, i, refill.powerupId, refill.maxCount, refill.intervalSeconds,
             low32(refill.start));
  }
}

void KXPSettingsController::loadStock() {
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  const int count = readCount(store, kInventoryCountKey);
  debugLog("invenotory count: %d", count);
  DamageReport report("KXPSettingsController", "load");
  std::vector<long long> fields;
  for (int i = 0; i < count; ++i) {
    const std::string key = indexedKey(kInventoryKey, i);
    const std::string text = store->getStringForKey(key.c_str());
    debugLog("load invenotory: %s = %s", key.c_str(), text.c_str());
    if (!readFields(text, 2, fields) || !fitsUnsigned(fields[0]) || fields[1] < 0 || fields[1] > INT_MAX) {
      noteDamage(report, key, text, text.empty() ? "is missing" : "is damaged or negative");
      // The skipped powerup keeps whatever count loadInventoryMap() gave it.
      continue;
    }
    m_stock[static_cast<unsigned int>(fields[0])] = static_cast<int>(fields[1]);
  }
}

void KXPSettingsController::loadCharacters() {
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  const int count = readCount(store, kCharactersCountKey);
  debugLog("characters count: %d", count);
  DamageReport report("KXPSettingsController", "load");
  std::vector<long long> fields;
  for (int i = 0; i < count; ++i) {
    const std::string key = indexedKey(kCharacterKey, i);
    const std::string text = store->getStringForKey(key.c_str());
    debugLog("load character: %s = %s", key.c_str(), text.c_str());
    if (!readFields(text, 2, fields) || fields[0] < 0 || fields[0] >= kMaxCharacterIndex || !fitsInt(fields[1])) {
      noteDamage(report, key, text, text.empty() ? "is missing" : "is damaged or no character index");
      continue;
    }
    // Only 1 means unlocked; any other number that passed the check, such as 2, reads as locked.
    m_characters[static_cast<int>(fields[0])] = fields[1] == 1;
  }
}

// ---- the refill tick

void KXPSettingsController::update(float dt) {
  (void)dt;
  const std::uint32_t nowBits = low32(now());
  // Elapsed timers are copied out first, because erasing and restarting them inside the loop would
  // change m_refills while it is being walked.
  std::vector<KXRefillRecord> elapsed;
  for (const auto& [id, refill] : m_refills) {
    // Unsigned subtraction survives the 32-bit wrap: with start bits 4294967290 and now 5, the
    // difference is 11 seconds, so a 10-second timer has elapsed.
    if (signed32(nowBits - low32(refill.start)) >= refill.intervalSeconds) {
      // One unit is added however late the tick comes: with a 600-second timer, 1800 seconds away
      // still add one, since the next timer starts at the current time.
      m_stock[id] = plusOne(m_stock[id]);
      elapsed.push_back(refill);
    }
  }
  for (const KXRefillRecord& refill : elapsed) {
    // The old record must go before startRefill(), which returns at once when the powerup still
    // has one.
    m_refills.erase(refill.powerupId);
    if (m_stock[refill.powerupId] < refill.maxCount) {
      // startRefill() takes whole minutes, so the seconds are divided here and multiplied back
      // there: 600 becomes 10 and then 600 again.
      startRefill(refill.powerupId, refill.intervalSeconds / 60, refill.maxCount);
    }
  }
}

void KXPSettingsController::startRefill(unsigned int powerupId, int minutes, int maxCount) {
  // A running timer is left alone, so repeated calls do not push its end back. Indexing m_stock
  // also creates a zero entry for a powerup not seen before.
  if (m_refills.count(powerupId) != 0 || m_stock[powerupId] >= maxCount) return;
  KXRefillRecord refill;
  refill.start = now();
  refill.intervalSeconds = secondsOf(minutes);
  refill.powerupId = powerupId;
  refill.maxCount = maxCount;
  m_refills[powerupId] = refill;
}

int KXPSettingsController::refillSecondsLeft(unsigned int powerupId) const {
  const auto found = m_refills.find(powerupId);
  if (found == m_refills.end()) return 0;
  // Start and interval are added unsigned so that the sum may wrap. With start 1000 and interval
  // 600 the timer is due at 1600: at 1590 the answer is 10, and at 1605 it is -5 if update() has
  // not yet handled it.
  const std::uint32_t due = low32(found->second.start) + static_cast<std::uint32_t>(found->second.intervalSeconds);
  return signed32(due - low32(now()));
}

// ---- characters and stock

bool KXPSettingsController::isCharacterUnlocked(int index) {
  if (index < 0) return false;
  const auto found = m_characters.find(index);
  if (found != m_characters.end()) return found->second;
  const std::vector<KXModel*> characters =
      KXModelController::sharedInstance()->modelsOfClass(KXModelAssetCharacter::kClassName);
  bool unlocked = false;
  if (static_cast<size_t>(index) < characters.size()) {
    const auto* character = dynamic_cast<const KXModelAssetCharacter*>(characters[static_cast<size_t>(index)]);
    unlocked = character != nullptr && character->purchaseMethod() == KXModelAssetCharacter::kFree;
  }
  // The answer, a locked one included, is remembered and so gets saved. Indexes from the limit up
  // are answered but not kept, since loadCharacters() would reject them.
  if (index < kMaxCharacterIndex) m_characters[index] = unlocked;
  return unlocked;
}

void KXPSettingsController::unlockCharacter(int index) {
  // The same limit as in loadCharacters(), so an unlocked index can be read back after a save.
  if (index < 0 || index >= kMaxCharacterIndex) {
    debugLog("[KXPSettingsController] - unlockCharacter: %d is no character index; nothing unlocked", index);
    return;
  }
  m_characters[index] = true;
}

int KXPSettingsController::inventoryCount(const KXModel* powerup) {
  return powerup != nullptr ? inventoryCountForId(powerup->id()) : 0;
}

void KXPSettingsController::setInventoryCount(const KXModel* powerup, int count) {
  if (powerup != nullptr) m_stock[powerup->id()] = count;
}

// Looking up an unknown powerup inserts it with count 0, so this read can change the map and adds
// an entry to the next save.
int KXPSettingsController::inventoryCountForId(unsigned int powerupId) { return m_stock[powerupId]; }

// ---- play counters

std::string KXPSettingsController::screenPlayedKey(const std::string& screenName) {
  std::string key = kScreenPlayedPrefix;
  // "Level 1" gives "ScreenPlayed-Level_1"; names that differ only in space against underscore
  // therefore share one counter.
  for (const char c : screenName) key += c == ' ' ? '_' : c;
  return key;
}

int KXPSettingsController::screenPlayedCount(const std::string& screenName) {
  return CCUserDefault::sharedUserDefault()->getIntegerForKey(screenPlayedKey(screenName).c_str(), 0);
}

void KXPSettingsController::incrementScreenPlayedCount(const std::string& screenName) {
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  const std::string key = screenPlayedKey(screenName);
  // Written and flushed at once without looking at m_loaded, so plays are counted even before
  // load() has run.
  store->setIntegerForKey(key.c_str(), plusOne(store->getIntegerForKey(key.c_str(), 0)));
  if (!store->flush()) {
    debugLog("[KXPSettingsController] - play counter \"%s\": the store could not be written; the count stays in "
             "memory",
             key.c_str());
  }
}
