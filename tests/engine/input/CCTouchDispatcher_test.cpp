/*
 * Checks how touches travel from the dispatcher to its delegates. Targeted delegates are offered
 * each new touch by priority, and those that claim it get its later events; standard delegates
 * receive sets of touches that were not swallowed. Recorders log every callback in order, so an
 * expected list proves both who was called and who was not. Other tests cover reference counts,
 * changes made during a dispatch, and the locations a touch carries. Touches are known by ID, and
 * a touch has to begin before it can move or end.
 */
#include "engine/input/CCTouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCSet.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDelegate.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class CCTouchDispatcherTest : public testing_support::HeadlessEngine {
 protected:
  CCTouchDispatcher* touches() const { return director()->getTouchDispatcher(); }
  std::vector<std::string> calls;
};

// A delegate of both kinds that writes its callbacks to a shared log and claims as told.
class Recorder : public CCObject, public CCTouchDelegate {
 public:
  Recorder(std::vector<std::string>* calls, std::string name, bool claims = true)
      : m_calls(calls), m_name(std::move(name)), m_claims(claims) {}
  ~Recorder() override {
    if (destroyed) *destroyed = true;
  }

  // The hook runs after logging and before the claim is returned, so whatever it changes happens
  // while the dispatcher is still offering this touch.
  bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
    record("began", touch);
    if (onBegan) onBegan();
    return m_claims;
  }
  void ccTouchMoved(CCTouch* touch, CCEvent*) override { record("moved", touch); }
  void ccTouchEnded(CCTouch* touch, CCEvent*) override {
    record("ended", touch);
    if (onEnded) onEnded();
    // Still usable after unregistering itself: the dispatcher keeps it alive until the return.
    m_name += "";
  }
  void ccTouchCancelled(CCTouch* touch, CCEvent*) override { record("cancelled", touch); }
  void ccTouchesBegan(CCSet* set, CCEvent*) override { recordSet("began", set); }
  void ccTouchesMoved(CCSet* set, CCEvent*) override { recordSet("moved", set); }
  void ccTouchesEnded(CCSet* set, CCEvent*) override { recordSet("ended", set); }
  void ccTouchesCancelled(CCSet* set, CCEvent*) override { recordSet("cancelled", set); }

  std::function<void()> onBegan;
  std::function<void()> onEnded;
  bool* destroyed = nullptr;

 private:
  void record(const char* what, CCTouch* touch) {
    // The number is the touch ID: menu.began0 is the start of touch 0.
    m_calls->push_back(m_name + "." + what + std::to_string(touch->getID()));
  }
  void recordSet(const char* what, CCSet* set) {
    // The number here is the size of the set, not an ID: all.all-began1 means that the recorder
    // named all got one touch.
    m_calls->push_back(m_name + ".all-" + what + std::to_string(set->count()));
  }

  std::vector<std::string>* m_calls;
  std::string m_name;
  bool m_claims;
};

// An autoreleased recorder.
Recorder* recorder(std::vector<std::string>* calls, const std::string& name, bool claims = true) {
  Recorder* made = new Recorder(calls, name, claims);
  // The pool gives up the creation reference later, so tests need no release of their own; a
  // registration adds a separate reference.
  made->autorelease();
  return made;
}

}  // namespace

TEST_F(CCTouchDispatcherTest, OffersByPriorityUntilASwallowingClaimAndGivesStandardDelegatesTheRest) {
  struct Case {
    const char* name;
    bool menuClaims, menuSwallows;
    std::vector<std::string> expected;
  };
  // The menu at -128 is asked first, then stick and selector at 0, then the standard delegate. A
  // claim that swallows ends the offer at once. A claim without swallowing lets the others see the
  // touch, and a refusal makes the menu's swallow flag irrelevant. The selector refuses every
  // time, so it never gets an ended call.
  const Case cases[] = {
      {"swallowed by the first", true, true, {"menu.began0", "menu.ended0"}},
      {"claimed without swallowing",
       true,
       false,
       {"menu.began0", "stick.began0", "selector.began0", "all.all-began1", "menu.ended0", "stick.ended0",
        "all.all-ended1"}},
      {"refused",
       false,
       true,
       {"menu.began0", "stick.began0", "selector.began0", "all.all-began1", "stick.ended0", "all.all-ended1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // Registered out of order: priority first, then registration.
    Recorder* stick = recorder(&calls, "stick");
    Recorder* selector = recorder(&calls, "selector", false);
    Recorder* menu = recorder(&calls, "menu", c.menuClaims);
    Recorder* all = recorder(&calls, "all");
    touches()->addTargetedDelegate(stick, 0, false);
    touches()->addTargetedDelegate(selector, 0, false);
    touches()->addTargetedDelegate(menu, -128, c.menuSwallows);
    touches()->addStandardDelegate(all, 0);
    touches()->handleTouchBegan(0, CCPoint(10, 20));
    touches()->handleTouchEnded(0, CCPoint(10, 20));
    EXPECT_EQ(calls, c.expected);
    // Empties the dispatcher, so that the next case is not also heard by this one's delegates.
    touches()->removeAllDelegates();
  }
}

TEST_F(CCTouchDispatcherTest, OnlyTheClaimerHearsTheRestOfItsTouch) {
  // Registered as swallowing but refusing: without a claim the flag does not stop the offer from
  // reaching second.
  Recorder* first = recorder(&calls, "first", false);
  Recorder* second = recorder(&calls, "second", true);
  touches()->addTargetedDelegate(first, 0, true);
  touches()->addTargetedDelegate(second, 1, true);
  touches()->handleTouchBegan(0, CCPoint(1, 1));
  touches()->handleTouchMoved(0, CCPoint(2, 2));
  // A cancel finishes the touch just as an end does, so ID 0 is no longer active afterwards.
  touches()->handleTouchCancelled(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first.began0", "second.began0", "second.moved0", "second.cancelled0"}));
  EXPECT_FALSE(touches()->isTouchActive(0));
}

TEST_F(CCTouchDispatcherTest, ADelegateThatUnregistersItselfLivesUntilItsCallbackReturns) {
  bool destroyed = false;
  // Made with plain new, because an autoreleased recorder would still be held by the pool and the
  // moment of its destruction would prove nothing.
  Recorder* button = new Recorder(&calls, "button");
  button->destroyed = &destroyed;
  touches()->addTargetedDelegate(button, -128, true);
  EXPECT_EQ(button->retainCount(), 2u);
  button->release();  // the dispatcher holds the last reference
  // Removal gives up the last reference in the middle of ccTouchEnded. The flag is checked after
  // handleTouchEnded, so the recorder must be gone by then but not before its callback has
  // returned.
  button->onEnded = [this, button] { touches()->removeDelegate(button); };
  touches()->handleTouchBegan(0, CCPoint(5, 5));
  touches()->handleTouchEnded(0, CCPoint(5, 5));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(calls, (std::vector<std::string>{"button.began0", "button.ended0"}));
}

TEST_F(CCTouchDispatcherTest, ChangesDuringADispatchApplyToTheNextOne) {
  Recorder* first = recorder(&calls, "first", false);
  Recorder* removed = recorder(&calls, "removed", false);
  Recorder* added = recorder(&calls, "added", false);
  touches()->addTargetedDelegate(first, 0, false);
  touches()->addTargetedDelegate(removed, 1, false);
  // The first one removes the second, and adds a third ahead of everyone.
  first->onBegan = [this, removed, added] {
    touches()->removeDelegate(removed);
    touches()->addTargetedDelegate(added, -1, false);
    // The registration queries show the changes at once, even though added gets no call for the
    // touch now being offered.
    EXPECT_TRUE(touches()->isRegistered(added));
    EXPECT_FALSE(touches()->isRegistered(removed));
    // A touch event from inside a dispatch is refused.
    testing_support::LogCapture log;
    // The refused touch must leave nothing behind: ID 5 does not become active, no delegate logs
    // it, and one log line reports it.
    touches()->handleTouchBegan(5, CCPoint(0, 0));
    EXPECT_FALSE(touches()->isTouchActive(5));
    EXPECT_EQ(log.count("from inside a touch callback"), 1u);
  };
  touches()->handleTouchBegan(0, CCPoint(0, 0));
  // Adds nothing to the log, since first refused touch 0 and nobody else was offered it.
  touches()->handleTouchEnded(0, CCPoint(0, 0));
  // Without this the next touch would run the hook again and repeat the removal, the registration
  // and the nested touch.
  first->onBegan = nullptr;
  // The new registration now counts: added at -1 comes before first at 0, and removed stays
  // silent.
  touches()->handleTouchBegan(1, CCPoint(0, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"first.began0", "added.began1", "first.began1"}));
  // Touch 1 was begun but not ended, so it is cancelled here rather than left active.
  touches()->cancelAllTouches();
}

TEST_F(CCTouchDispatcherTest, DelegatesAreRetainedWhileRegisteredAndRemovingAStrangerIsHarmless) {
  Recorder* delegate = recorder(&calls, "d");
  // The counts are compared with this starting value, because the recorder already carries its
  // creation reference.
  const unsigned int before = delegate->retainCount();
  touches()->addStandardDelegate(delegate, 0);
  testing_support::LogCapture log;
  // A delegate can be registered once, whichever kind is asked for. The second attempt is logged
  // and takes no further reference, so one removal is enough to return to the starting count.
  touches()->addTargetedDelegate(delegate, 0, true);
  EXPECT_EQ(log.count("[CCTouchDispatcher]"), 1u);
  EXPECT_EQ(delegate->retainCount(), before + 1);
  touches()->removeDelegate(delegate);
  touches()->removeDelegate(delegate);
  touches()->removeDelegate(nullptr);
  EXPECT_EQ(delegate->retainCount(), before);
}

TEST_F(CCTouchDispatcherTest, TouchesCarryViewAndGLLocationsAndIgnoreEventsOutOfOrder) {
  class Locator : public CCObject, public CCTouchDelegate {
   public:
    bool ccTouchBegan(CCTouch*, CCEvent*) override { return true; }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override {
      // The points are copied out during the callback, so that they can be compared after the
      // dispatch is over.
      view = touch->getLocationInView();
      previousView = touch->getPreviousLocationInView();
      location = touch->getLocation();
      previous = touch->getPreviousLocation();
      delta = touch->getDelta();
    }
    CCPoint view, previousView, location, previous, delta;
  };
  Locator* locator = new Locator();
  touches()->addTargetedDelegate(locator, -1, true);
  touches()->handleTouchBegan(3, CCPoint(100, 40));
  // With a height of 640 the GL y is 640 minus the view y: 40 becomes 600 and 30 becomes 610. The
  // delta is taken in GL space, so a finger moving up the screen gives +10, not -10.
  touches()->handleTouchMoved(3, CCPoint(110, 30));
  // View space is y down from the top; GL space y up from the bottom of the 640-point-high win size.
  EXPECT_TRUE(locator->view.equals(CCPoint(110, 30)));
  EXPECT_TRUE(locator->previousView.equals(CCPoint(100, 40)));
  EXPECT_TRUE(locator->location.equals(CCPoint(110, 610)));
  EXPECT_TRUE(locator->previous.equals(CCPoint(100, 600)));
  EXPECT_TRUE(locator->delta.equals(CCPoint(10, 10)));

  testing_support::LogCapture log;
  // Touch 3 is still down, so it cannot begin again, and touch 4 never began, so it can neither
  // move nor end. Each of the three calls gives one log line.
  touches()->handleTouchBegan(3, CCPoint(0, 0));
  touches()->handleTouchMoved(4, CCPoint(0, 0));
  touches()->handleTouchEnded(4, CCPoint(0, 0));
  EXPECT_EQ(log.count("[CCTouchDispatcher] touch"), 3u);
  // Touch 3 is still active after the refused events; it is finished before its claimer is
  // unregistered and released.
  touches()->cancelAllTouches();
  EXPECT_FALSE(touches()->isTouchActive(3));
  touches()->removeDelegate(locator);
  locator->release();
}
