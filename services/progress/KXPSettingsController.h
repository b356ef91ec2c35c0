#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/base/CCObject.h"

class KXModel;

// One running refill timer.
struct KXRefillRecord {
  std::int64_t start = 0;  // seconds since 1970
  int intervalSeconds = 0;  // per refilled unit
  unsigned int powerupId = 0;
  int maxCount = 0;  // refilling stops at this stock
};

// The player's progress and options between runs, in the engine's key-value store: unlocked and
// selected characters, power-up stock with the timers that refill it, the options (ads removed, full
// screen, the two mutes) and, through the score tables, scores, checkpoints and lock states. Also one
// value never saved, the slow-device flag. Screen play counters live in the key-value store directly,
// outside the save pass.
//
// A store saves nothing until it has completed a load itself, so a fresh store can never overwrite
// saved progress with its defaults. Main thread only.
class KXPSettingsController : public cc::CCObject {
 public:
  // Made on first use: reset, with its one-second refill tick scheduled, and not loaded.
  static KXPSettingsController* sharedInstance();
  // The shared store when there is one; never makes it.
  static KXPSettingsController* existingInstance();
  // Deletes the shared store (without saving); the next sharedInstance makes a fresh one.
  static void purgeSharedInstance();

  // Test hook: the clock of the refill timers, in seconds since 1970; an empty function restores the
  // system clock.
  static void setClock(std::function<std::int64_t()> clock);
  static std::int64_t now();

  ~KXPSettingsController() override;
  KXPSettingsController(const KXPSettingsController&) = delete;
  KXPSettingsController& operator=(const KXPSettingsController&) = delete;

  // Writes every key and flushes the key-value store. Refused, with a log line, before this store has
  // loaded. True only when the file was written; a failed write logs why and the old file stays.
  virtual bool save();
  // Reads every key over the values held now (entries the store does not mention stay) and marks the
  // store loaded. Damaged entries are skipped with a log line, keeping the value held before.
  virtual void load();
  // The refill tick, once a second: each timer whose interval has elapsed gives one unit and starts
  // again from now while the stock is below its maximum.
  void update(float dt) override;

  // Characters back to their purchase methods (free ones unlocked), the first selected, no timers and
  // the document's default stock. The options stay.
  void resetProgress();
  // The document's default stock: "Max Refill" of every power-up button on a screen, for the power-up
  // it names.
  void loadInventoryMap();
  bool isLoaded() const { return m_loaded; }

  // ---- characters, by index among the character assets in registration order
  // Unknown indexes are decided once by the character's purchase method (free: unlocked) and kept.
  bool isCharacterUnlocked(int index);
  void unlockCharacter(int index);
  int selectedCharacter() const { return m_selectedCharacter; }
  void setSelectedCharacter(int index) { m_selectedCharacter = index; }

  // ---- power-up stock, by the power-up asset's id
  // 0 for null; a power-up without stock enters with 0.
  int inventoryCount(const KXModel* powerup);
  // Nothing for null.
  void setInventoryCount(const KXModel* powerup, int count);
  int inventoryCountForId(unsigned int powerupId);

  // Starts a timer giving one unit every `minutes`, unless the power-up has one already or its stock
  // is at maxCount or above.
  void startRefill(unsigned int powerupId, int minutes, int maxCount);
  // Seconds until the timer's next unit (negative once overdue); 0 without a timer.
  int refillSecondsLeft(unsigned int powerupId) const;
  const std::map<unsigned int, KXRefillRecord>& refills() const { return m_refills; }
  const std::map<unsigned int, int>& stock() const { return m_stock; }
  const std::map<int, bool>& characters() const { return m_characters; }

  // ---- options
  bool removeAds() const { return m_removeAds; }
  void setRemoveAds(bool removed) { m_removeAds = removed; }
  // The chosen window mode only; the window is switched by the desktop shell.
  bool isFullscreen() const { return m_fullscreen; }
  void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
  bool isSlowDevice() const { return m_slowDevice; }
  void setSlowDevice(bool slow) { m_slowDevice = slow; }
  bool isEffectsMuted() const { return m_muteEffects; }
  void setEffectsMuted(bool muted) { m_muteEffects = muted; }
  bool isMusicMuted() const { return m_muteMusic; }
  void setMusicMuted(bool muted) { m_muteMusic = muted; }

  // ---- play counters, written and flushed at once
  int screenPlayedCount(const std::string& screenName);
  void incrementScreenPlayedCount(const std::string& screenName);
  // "ScreenPlayed-" and the name with every blank as '_'.
  static std::string screenPlayedKey(const std::string& screenName);

 private:
  KXPSettingsController();

  void loadRefills();
  void loadStock();
  void loadCharacters();

  std::map<unsigned int, KXRefillRecord> m_refills;  // by power-up id
  std::map<unsigned int, int> m_stock;               // by power-up id
  std::map<int, bool> m_characters;                  // unlocked, by index
  bool m_removeAds = false;
  bool m_slowDevice = false;  // never saved
  bool m_fullscreen = false;
  bool m_muteEffects = false;
  bool m_muteMusic = false;
  int m_selectedCharacter = 0;
  bool m_loaded = false;
};
