/*
 * Watches for one condition, chosen by the model's event type, and follows the link named after
 * the model on the current screen once it holds. setModel places the node and checks the settings;
 * after that each update asks conditionHolds and, on true, calls fire. Score and game-over
 * conditions are tested on every update, while the second-play and last-scene ones use up an armed
 * flag. When no link can be followed, fire records the UI name as a dead end, and update stays
 * idle while that UI is current.
 */
#include "runtime/ui/KXPObjectEventObserver.h"

#include <cmath>

#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

using Observer = KXModelObjectEventObserver;

constexpr const char* kStartCheckpointEvent = "kStartCheckpointEvent";

// The score events: which value of the current world's record is compared with the limit.
struct ScoreEvent {
  enum Quantity { kDistance, kPoints, kCoins };
  enum Amount { kCurrent, kTotal, kBest };
  const char* type;
  Quantity quantity;
  Amount amount;
  const char* line;
};

// Types are matched by exact text. A row here also makes setModel check the model's limit, so a
// new score event needs no other branch.
constexpr ScoreEvent kScoreEvents[] = {
    {"kScoreSessionDistance", ScoreEvent::kDistance, ScoreEvent::kCurrent,
     "[KXPObjectEventObserver] an event observer got session distance limit"},
    {"kScoreSessionPoints", ScoreEvent::kPoints, ScoreEvent::kCurrent,
     "[KXPObjectEventObserver] an event observer got session points limit"},
    {"kScoreSessionCoins", ScoreEvent::kCoins, ScoreEvent::kCurrent,
     "[KXPObjectEventObserver] an event observer got session coins limit"},
    {"kScoreTotalDistance", ScoreEvent::kDistance, ScoreEvent::kTotal,
     "[KXPObjectEventObserver] an event observer got total distance limit"},
    {"kScoreTotalPoints", ScoreEvent::kPoints, ScoreEvent::kTotal,
     "[KXPObjectEventObserver] an event observer got total points limit"},
    {"kScoreTotalCoins", ScoreEvent::kCoins, ScoreEvent::kTotal,
     "[KXPObjectEventObserver] an event observer got total coins limit"},
    {"kScoreBestDistance", ScoreEvent::kDistance, ScoreEvent::kBest,
     "[KXPObjectEventObserver] an event observer got best distance limit"},
    {"kScoreBestPoints", ScoreEvent::kPoints, ScoreEvent::kBest,
     "[KXPObjectEventObserver] an event observer got best points limit"},
    {"kScoreBestCoins", ScoreEvent::kCoins, ScoreEvent::kBest,
     "[KXPObjectEventObserver] an event observer got best coins limit"},
};

const ScoreEvent* scoreEvent(const std::string& type) {
  for (const ScoreEvent& event : kScoreEvents) {
    if (type == event.type) return &event;
  }
  return nullptr;
}

// Amounts become float to compare with the limit; a whole number above 16,777,216 may be rounded
// on the way.
template <typename T>
float amountOf(const KXScoreValue<T>& value, ScoreEvent::Amount amount) {
  switch (amount) {
    case ScoreEvent::kCurrent:
      return static_cast<float>(value.current);
    case ScoreEvent::kTotal:
      return static_cast<float>(value.total);
    case ScoreEvent::kBest:
      return static_cast<float>(value.best);
  }
  return 0.0f;
}

float scoreOf(const KXScoreRecord& record, const ScoreEvent& event) {
  switch (event.quantity) {
    case ScoreEvent::kDistance:
      return amountOf(record.distance, event.amount);
    case ScoreEvent::kPoints:
      return amountOf(record.points, event.amount);
    case ScoreEvent::kCoins:
      return amountOf(record.coins, event.amount);
  }
  return 0.0f;
}

KXPScreenNavigator* navigator() { return KXPScreenNavigator::sharedInstance(); }

}  // namespace

KXPObjectEventObserver* KXPObjectEventObserver::create(KXModelObjectEventObserver* model) {
  if (model == nullptr) return nullptr;
  auto* observer = new KXPObjectEventObserver();
  observer->init();
  observer->setModel(model);
  observer->autorelease();
  return observer;
}

KXPObjectEventObserver::~KXPObjectEventObserver() = default;

void KXPObjectEventObserver::setModel(KXModelObjectEventObserver* model) {
  m_model = model;
  // Cleared first, so that a bad limit of an earlier model doesn't silence the new one.
  m_limitUnusable = false;
  if (model == nullptr) return;
  // Taken once, at time 0 on track 0; update does not move the node.
  setPosition(model->position(0.0f, 0));
  setUserData(model);

  const std::string type = model->eventType();
  const std::string nameText = model->name();
  const char* name = nameText.c_str();
  if (scoreEvent(type) != nullptr) {
    const float limit = model->limit();
    // NaN fails every comparison and positive infinity is out of reach of a finite score, but
    // negative infinity would fire at once. The flag keeps all three out of the test in
    // conditionHolds.
    if (!std::isfinite(limit)) {
      m_limitUnusable = true;
      debugLog(
          "[KXPObjectEventObserver] - observer \"%s\": \"Limit Number\" is %f, not a finite number; it never fires",
          name, static_cast<double>(limit));
    }
  } else if (type == Observer::kSecondPlay) {
    const int plays = model->playsBeforeRedirect();
    if (plays <= 0) {
      debugLog(
          "[KXPObjectEventObserver] - observer \"%s\": \"Plays Before Redirect\" is %d; every showing of the "
          "screen redirects",
          name, plays);
    }
  } else if (type != Observer::kGameOver && type != Observer::kLastScene) {
    debugLog(
        "[KXPObjectEventObserver] - observer \"%s\": event type \"%s\" is none the observer knows; it watches "
        "nothing",
        name, type.c_str());
  }
}

void KXPObjectEventObserver::update(float) {
  if (m_model == nullptr || navigator()->currentScreen() == nullptr) return;
  // Comes before the condition, so a blocked observer neither uses up its armed flag nor adds to
  // the play count. Under another UI name it may fire again.
  if (m_deadEnd && navigator()->currentUiName() == m_deadEndFrom) return;
  const char* eventLine = nullptr;
  if (conditionHolds(eventLine)) fire(eventLine);
}

// Sets eventLine before the result is known, so it has meaning only when true is returned. It
// stays null for a second play, and fire then logs no event line.
bool KXPObjectEventObserver::conditionHolds(const char*& eventLine) {
  const std::string type = m_model->eventType();
  if (type == Observer::kGameOver) {
    const KXPScreenScene* field = navigator()->currentScreenScene();
    eventLine = "[KXPObjectEventObserver] Got Game OVER in observer";
    return field != nullptr && field->isGameOver();
  }
  if (type == Observer::kSecondPlay) {
    if (!m_armed) return false;
    // Disarmed before the test, whatever its result: otherwise each update would count as another
    // play.
    m_armed = false;
    return secondPlayHolds(navigator()->currentScreen()->screenKey());
  }
  if (type == Observer::kLastScene) {
    if (!m_armed) return false;
    m_armed = false;
    eventLine = "[KXPObjectEventObserver] Got \"Last Scene\" event in observer";
    return lastSceneHolds();
  }
  const ScoreEvent* event = scoreEvent(type);
  if (event == nullptr || m_limitUnusable) return false;
  eventLine = event->line;
  return scoreOf(currentWorldScoreRecord(), *event) >= m_model->limit();
}

bool KXPObjectEventObserver::secondPlayHolds(const std::string& screenKey) {
  KXPSettingsController* store = KXPSettingsController::sharedInstance();
  // With a limit of 2 and a count starting at 0, the first two tests raise it to 1 and 2 and
  // return false; the third returns true. The count is not raised then, so later tests also return
  // true.
  if (store->screenPlayedCount(screenKey) >= m_model->playsBeforeRedirect()) return true;
  store->incrementScreenPlayedCount(screenKey);
  return false;
}

bool KXPObjectEventObserver::lastSceneHolds() const {
  const int picked = navigator()->selectedLevelSectionId();
  // Zero or less means no section to look up; the check also keeps a negative id out of the
  // unsigned cast below.
  if (picked <= 0) return false;
  const KXModelController* models = KXModelController::sharedInstance();
  const auto* section = dynamic_cast<const KXModelLevelSection*>(models->modelById(static_cast<unsigned int>(picked)));
  if (section == nullptr) return false;
  bool found = false;
  // Last means last in the order of this list among sections with the same parent screen. For
  // siblings 5, 7, 9, picking 9 gives true; picking 7 gives false as soon as 9 follows it.
  for (const KXModel* model : models->modelsOfClass(KXModelLevelSection::kClassName)) {
    const auto* other = dynamic_cast<const KXModelLevelSection*>(model);
    if (other == nullptr || other->parentScreenId() != section->parentScreenId()) continue;
    if (other->id() == section->id()) {
      found = true;
    } else if (found) {
      return false;
    }
  }
  return found;
}

void KXPObjectEventObserver::fire(const char* eventLine) {
  if (eventLine != nullptr) debugLog("%s", eventLine);
  KXPScreenNavigator* flow = navigator();
  // Read before the link is followed, since that may change the current UI.
  const std::string from = flow->currentUiName();
  // Null when the current screen is of another class; no link is tried then and the dead end is
  // recorded directly.
  auto* screen = dynamic_cast<KXPScreenUi*>(flow->currentScreen());
  const bool gameOver = m_model->eventType() == Observer::kGameOver;
  // Any other function text, an empty one included, asks for a restart.
  const bool restart = m_model->function() != kStartCheckpointEvent;
  const int pauseMode = m_model->pauseCurrentWorld() ? 0 : 1;
  // The link may take this observer's screen off the stage; the screen holds the observer meanwhile.
  if (screen != nullptr && screen->followLink(m_model->name(), 0, restart, pauseMode, !gameOver)) return;
  // A score or game-over condition can go on holding, so without this mark the link would be tried
  // and logged again on every update.
  m_deadEnd = true;
  m_deadEndFrom = from;
  debugLog(
      "[KXPObjectEventObserver] - observer \"%s\": no link of that name leads anywhere from \"%s\"; it does not "
      "fire from there again",
      m_model->name().c_str(), from.c_str());
}
