#pragma once
// KXPObjectEventObserver plays a KXModelObjectEventObserver: an invisible node that watches for one
// game event and then follows the screen-flow link of its Name from the screen on show.

#include <string>

#include "engine/scene/CCNode.h"

class KXModelObjectEventObserver;

// A UI screen makes one per observer model and updates it every frame. Each update (while the
// navigator has a screen on show) tests the model's "Event Type":
//   "kGameOver"                the running game field's game is over;
//   "kScore<Session|Total|Best><Distance|Points|Coins>"
//                              that value of the current world's score record reached "Limit Number"
//                              (points and coins compared as floats);
//   "kLastScene"               the picked level section is the last of its game screen;
//   "kSecondPlay"              the screen on show has been shown "Plays Before Redirect" times (each
//                              showing before that only counts, in the progress store at once).
// The last two evaluate once, on the first update after creation; the others fire on every update
// while their condition holds (the link normally replaces the screen that holds the observer).
//
// Firing calls KXPScreenUi::followLink on the screen on show with the observer's Name, no level
// section, a restart unless "Function" is "kStartCheckpointEvent", the running field paused when
// "Pause Current World" is on and resumed when it is off, and score snapshots saved for every event
// but the game over.
//
// Firing may remove the observer's own screen, and the observer with it: its screen holds it for the
// length of the update.
class KXPObjectEventObserver : public cc::CCNode {
 public:
  // Null for a null model.
  static KXPObjectEventObserver* create(KXModelObjectEventObserver* model);
  ~KXPObjectEventObserver() override;
  KXPObjectEventObserver(const KXPObjectEventObserver&) = delete;
  KXPObjectEventObserver& operator=(const KXPObjectEventObserver&) = delete;

  // Takes the model and places the node at its position. Settings that can never work (an event type
  // the observer does not know, a limit that is not a finite number, no play to count before the
  // redirect) are reported here, once.
  virtual void setModel(KXModelObjectEventObserver* model);
  void update(float dt) override;

  KXModelObjectEventObserver* model() const { return m_model; }
  // True until a "kLastScene" or "kSecondPlay" observer has evaluated.
  bool isArmed() const { return m_armed; }

 private:
  KXPObjectEventObserver() = default;
  // Whether the condition of the event type holds now; the log line of the event when it does.
  bool conditionHolds(const char*& eventLine);
  bool secondPlayHolds(const std::string& screenKey);
  bool lastSceneHolds() const;
  void fire(const char* eventLine);

  KXModelObjectEventObserver* m_model = nullptr;  // not retained: the controller keeps it until clean
  bool m_armed = true;
  // A score limit that is not a finite number: the observer never fires.
  bool m_limitUnusable = false;
  // The UI entry from which the Name led nowhere: nothing fires from there again, so its log line
  // is written once and not every frame.
  bool m_deadEnd = false;
  std::string m_deadEndFrom;
};
