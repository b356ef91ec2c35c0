#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace cc {

class CCEvent;
class CCTouch;
class CCTouchDelegate;

// The phases of a touch.
enum {
  CCTOUCHBEGAN,
  CCTOUCHMOVED,
  CCTOUCHENDED,
  CCTOUCHCANCELLED,
};

// Hands touches to delegates. Targeted delegates are offered each touch that begins, by ascending
// priority (the order of registration among equal ones), until one claims it; the claimer then gets
// that touch's moved, ended and cancelled. A claimer that swallows hides the touch from the targeted
// delegates after it and from the standard ones; one that does not swallow lets the offer go on.
// Standard delegates then get the touches nobody swallowed, as a set, by ascending priority.
//
// Delegates are retained (their CCObject part) while registered. Registering and unregistering during
// a dispatch are safe: a delegate removed meanwhile gets nothing more, and the one whose callback is
// running stays alive until the callback returns (so a menu and its item outlive the item's activate);
// one added meanwhile takes part from the next dispatch.
class CCTouchDispatcher : public CCObject {
 public:
  CCTouchDispatcher();
  ~CCTouchDispatcher() override;

  void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
  void addStandardDelegate(CCTouchDelegate* delegate, int priority);
  // Either kind; harmless for a delegate that is not registered.
  void removeDelegate(CCTouchDelegate* delegate);
  void removeAllDelegates();
  // A registered delegate's new priority; it goes after those registered before it with that priority.
  void setPriority(int priority, CCTouchDelegate* delegate);
  // Engine addition: whether the delegate is registered (or will be, after the dispatch in progress).
  bool isRegistered(const CCTouchDelegate* delegate) const;

  // Engine additions: the touch with this id begins, moves, ends or is cancelled at a view-space
  // location (design points, origin top left, y down). The view sends the mouse here as touch 0; tests
  // call them directly. Events of a touch that has not begun, a second begin of a touch that has, and
  // events sent from inside a touch callback are ignored with a log line.
  void handleTouchBegan(int id, const CCPoint& viewPoint);
  void handleTouchMoved(int id, const CCPoint& viewPoint);
  void handleTouchEnded(int id, const CCPoint& viewPoint);
  void handleTouchCancelled(int id);
  // Cancels every touch in progress (the window lost the focus).
  void cancelAllTouches();
  bool isTouchActive(int id) const { return m_touches.count(id) != 0; }

 private:
  struct Handler;

  static bool comesBefore(const std::unique_ptr<Handler>& a, const std::unique_ptr<Handler>& b);
  bool refusedInsideDispatch() const;
  void add(CCTouchDelegate* delegate, int priority, bool targeted, bool swallows);
  void insertSorted(std::unique_ptr<Handler> handler);
  Handler* findLive(const CCTouchDelegate* delegate) const;
  void dropHandler(Handler* handler);
  void dispatch(CCTouch* touch, int phase);
  void callTargeted(Handler* handler, CCTouch* touch, int phase, bool* claimed);
  void finishCall(Handler* handler);
  void applyPending();
  void endTouch(int id, int phase, const CCPoint* viewPoint);

  std::vector<std::unique_ptr<Handler>> m_targeted;  // by (priority, registration)
  std::vector<std::unique_ptr<Handler>> m_standard;  // by (priority, registration)
  std::vector<std::unique_ptr<Handler>> m_pending;   // added during a dispatch
  std::map<int, CCTouch*> m_touches;                 // retained; touches in progress by id
  CCEvent* m_pEvent = nullptr;                       // retained; the argument of every callback
  unsigned long long m_uRegistrations = 0;
  bool m_bDispatching = false;
  bool m_bResortNeeded = false;
};

}  // namespace cc
