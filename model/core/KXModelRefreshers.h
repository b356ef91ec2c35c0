#pragma once

#include <functional>

// The option-list refreshers of the catalogue models, which the model controller and the Action links
// run without knowing the classes. Each model class that owns a refresher adds its function here when
// it registers its factory; until then a slot is empty and running it does nothing. A refresher
// returns at once while KXModelController::autoRefreshEnabled() is false.
enum class KXModelRefresher {
  kNodeUI,                  // KXNodeUI::refreshAll
  kLabels,                  // KXModelObjectLabel::refreshAll
  kUnlockerButtonLists,     // KXModelObjectUnlocker::refreshAllButtonLists
  kUnlockerCharacterLists,  // KXModelObjectUnlocker::refreshAllCharacterLists
  kPowerupButtons,          // KXModelObjectButtonPowerup::refreshAll
  kPurchaseButtons,         // KXModelObjectButtonPurchase::refreshAll
  kCharacterUnlockButtons,  // KXModelObjectButtonCharacterUnlock::refreshAll
};

class KXModelRefreshers {
 public:
  using Refresher = std::function<void()>;

  static constexpr int kSlotCount = 7;

  // Functions of one slot run in the order they were added.
  static void add(KXModelRefresher slot, Refresher refresher);
  static void run(KXModelRefresher slot);
  static void clear(KXModelRefresher slot);
  static void clearAll();
};
