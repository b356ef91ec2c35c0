/*
 * Turns raw touch events into delegate callbacks. The handle functions keep one CCTouch per id in
 * m_touches and pass it to dispatch, which offers it to the targeted handlers in priority order
 * and then, unless one swallowed it, to the standard ones. A claim made at the begin decides which
 * targeted handlers see the later phases. While m_bDispatching is set the lists keep their length
 * and order: removals are flagged, additions wait in m_pending, and applyPending catches up at the
 * end. Touch events sent from inside a callback are refused, so dispatches do not nest.
 */
#include "engine/input/CCTouchDispatcher.h"

#include <algorithm>

#include "engine/base/CCSet.h"
#include "engine/input/CCEvent.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDelegate.h"
#include "platform/DebugLog.h"

namespace cc {

struct CCTouchDispatcher::Handler {
  CCTouchDelegate* delegate;
  CCObject* object;  // retained until the handler is dropped; null for a delegate that is no CCObject
  int priority;
  // Taken from a running counter; breaks ties between equal priorities.
  unsigned long long registration;
  bool targeted;
  bool swallows;
  bool removed;
  int running;                    // callbacks of this handler on the stack
  // Plain pointers without a reference, used only for comparison.
  std::vector<CCTouch*> claimed;  // the touches it claimed and has not seen end
};

CCTouchDispatcher::CCTouchDispatcher() : m_pEvent(new CCEvent()) {}

CCTouchDispatcher::~CCTouchDispatcher() {
  // First, while the table and the event still exist, as a delegate's destructor may call back.
  // Touches still down are then released without a cancelled callback.
  removeAllDelegates();
  for (auto& entry : m_touches) entry.second->release();
  m_pEvent->release();
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches) {
  add(delegate, priority, true, swallowsTouches);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority) {
  add(delegate, priority, false, false);
}

void CCTouchDispatcher::add(CCTouchDelegate* delegate, int priority, bool targeted, bool swallows) {
  if (delegate == nullptr) {
    debugLog("[CCTouchDispatcher] no delegate to add");
    return;
  }
  // Looks through all three lists, so one delegate cannot be targeted and standard at once.
  if (isRegistered(delegate)) {
    debugLog("[CCTouchDispatcher] delegate registered already: the second registration is ignored");
    return;
  }
  CCObject* object = dynamic_cast<CCObject*>(delegate);
  CC_SAFE_RETAIN(object);
  std::unique_ptr<Handler> handler(
      new Handler{delegate, object, priority, m_uRegistrations++, targeted, swallows, false, 0, {}});
  if (m_bDispatching) {
    m_pending.push_back(std::move(handler));
  } else {
    insertSorted(std::move(handler));
  }
}

bool CCTouchDispatcher::comesBefore(const std::unique_ptr<Handler>& a, const std::unique_ptr<Handler>& b) {
  // Lower priorities come first, then older registrations: (0, 5), (-1, 7), (0, 2) as (priority,
  // registration) sort to (-1, 7), (0, 2), (0, 5).
  if (a->priority != b->priority) return a->priority < b->priority;
  return a->registration < b->registration;
}

void CCTouchDispatcher::insertSorted(std::unique_ptr<Handler> handler) {
  std::vector<std::unique_ptr<Handler>>& list = handler->targeted ? m_targeted : m_standard;
  // The list must be sorted already. std::move is only a cast here: the pointer is taken inside
  // insert, after upper_bound has finished reading it.
  list.insert(std::upper_bound(list.begin(), list.end(), handler, comesBefore), std::move(handler));
}

CCTouchDispatcher::Handler* CCTouchDispatcher::findLive(const CCTouchDelegate* delegate) const {
  for (const auto* list : {&m_targeted, &m_standard, &m_pending}) {
    for (const std::unique_ptr<Handler>& handler : *list) {
      if (handler->delegate == delegate && !handler->removed) return handler.get();
    }
  }
  return nullptr;
}

bool CCTouchDispatcher::isRegistered(const CCTouchDelegate* delegate) const { return findLive(delegate) != nullptr; }

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate) {
  if (delegate == nullptr) return;
  if (Handler* handler = findLive(delegate)) dropHandler(handler);
}

void CCTouchDispatcher::dropHandler(Handler* handler) {
  handler->removed = true;
  // Claims end with the registration: a delegate that registers again gets a new handler and no
  // later phases of its earlier touches.
  handler->claimed.clear();
  // The delegate whose callback is running lives until the callback returns: finishCall releases it.
  CCObject* released = handler->running == 0 ? handler->object : nullptr;
  // The reference now belongs to the local alone, so finishCall cannot release it a second time.
  if (released != nullptr) handler->object = nullptr;
  // Erasing frees the handler. During a dispatch it stays in its list, flagged, since the loops
  // walk by index and still hold a pointer to it.
  if (!m_bDispatching) {
    for (auto* list : {&m_targeted, &m_standard, &m_pending}) {
      list->erase(std::remove_if(list->begin(), list->end(),
                                 [handler](const std::unique_ptr<Handler>& h) { return h.get() == handler; }),
                  list->end());
    }
  }
  // Last: the delegate's destructor may call back into the dispatcher.
  if (released != nullptr) released->release();
}

void CCTouchDispatcher::removeAllDelegates() {
  // Searches from the start after each drop, because releasing a delegate may change the lists.
  while (true) {
    Handler* live = nullptr;
    for (auto* list : {&m_targeted, &m_standard, &m_pending}) {
      for (const std::unique_ptr<Handler>& handler : *list) {
        if (!handler->removed) {
          live = handler.get();
          break;
        }
      }
      if (live != nullptr) break;
    }
    if (live == nullptr) return;
    dropHandler(live);
  }
}

void CCTouchDispatcher::setPriority(int priority, CCTouchDelegate* delegate) {
  Handler* handler = findLive(delegate);
  if (handler == nullptr) return;
  handler->priority = priority;
  // A new number puts the delegate behind those that already have this priority, even when its
  // priority did not change.
  handler->registration = m_uRegistrations++;
  // Sorting now would move handlers under the index of dispatch, so that one could be skipped or
  // called twice.
  if (m_bDispatching) {
    m_bResortNeeded = true;
    return;
  }
  for (auto* list : {&m_targeted, &m_standard}) std::stable_sort(list->begin(), list->end(), comesBefore);
}

// ---- Touches

bool CCTouchDispatcher::refusedInsideDispatch() const {
  if (!m_bDispatching) return false;
  debugLog("[CCTouchDispatcher] a touch event sent from inside a touch callback is refused");
  return true;
}

void CCTouchDispatcher::handleTouchBegan(int id, const CCPoint& viewPoint) {
  if (refusedInsideDispatch()) return;
  if (m_touches.count(id) != 0) {
    debugLog("[CCTouchDispatcher] touch %d began twice: the second begin is ignored", id);
    return;
  }
  CCTouch* touch = new CCTouch();
  // The first call on a new touch also sets its start and previous points, so the delta is zero in
  // the began callbacks.
  touch->setTouchInfo(id, viewPoint.x, viewPoint.y);
  // The table owns the reference from new until endTouch or the destructor gives it up.
  m_touches[id] = touch;
  dispatch(touch, CCTOUCHBEGAN);
}

void CCTouchDispatcher::handleTouchMoved(int id, const CCPoint& viewPoint) {
  if (refusedInsideDispatch()) return;
  const auto found = m_touches.find(id);
  if (found == m_touches.end()) {
    debugLog("[CCTouchDispatcher] touch %d moved without a begin: ignored", id);
    return;
  }
  found->second->setTouchInfo(id, viewPoint.x, viewPoint.y);
  dispatch(found->second, CCTOUCHMOVED);
}

void CCTouchDispatcher::handleTouchEnded(int id, const CCPoint& viewPoint) { endTouch(id, CCTOUCHENDED, &viewPoint); }

void CCTouchDispatcher::handleTouchCancelled(int id) { endTouch(id, CCTOUCHCANCELLED, nullptr); }

void CCTouchDispatcher::cancelAllTouches() {
  // Needed besides the check in endTouch: refused there, the touch would stay in the table and the
  // loop would not end.
  if (refusedInsideDispatch()) return;
  while (!m_touches.empty()) endTouch(m_touches.begin()->first, CCTOUCHCANCELLED, nullptr);
}

void CCTouchDispatcher::endTouch(int id, int phase, const CCPoint* viewPoint) {
  if (refusedInsideDispatch()) return;
  const auto found = m_touches.find(id);
  if (found == m_touches.end()) {
    debugLog("[CCTouchDispatcher] touch %d ended without a begin: ignored", id);
    return;
  }
  CCTouch* touch = found->second;
  // Out of the table first: a callback may begin a touch with the same id.
  m_touches.erase(found);
  // A cancel brings no position, so the touch keeps its last one.
  if (viewPoint != nullptr) touch->setTouchInfo(id, viewPoint->x, viewPoint->y);
  dispatch(touch, phase);
  // No claim may outlive the touch: its address can come back for a later one.
  for (auto* list : {&m_targeted, &m_standard, &m_pending}) {
    for (std::unique_ptr<Handler>& handler : *list) {
      handler->claimed.erase(std::remove(handler->claimed.begin(), handler->claimed.end(), touch),
                             handler->claimed.end());
    }
  }
  // Gives up the table's reference; a callback that retained the touch keeps it alive.
  touch->release();
}

void CCTouchDispatcher::dispatch(CCTouch* touch, int phase) {
  m_bDispatching = true;
  touch->retain();

  bool swallowed = false;
  // Handlers added meanwhile wait in m_pending, so neither list changes length during the loops.
  for (size_t i = 0; i < m_targeted.size() && !swallowed; ++i) {
    Handler* handler = m_targeted[i].get();
    if (handler->removed) continue;
    bool claimed = false;
    callTargeted(handler, touch, phase, &claimed);
    // A claim without swallowing lets the touch go on. callTargeted reports the claim again in
    // later phases, so a swallowed touch stays hidden from the standard handlers until its end,
    // unless the claiming delegate is unregistered on the way.
    swallowed = claimed && handler->swallows;
  }

  if (!swallowed && !m_standard.empty()) {
    // One set serves all standard handlers, so a callback that alters it alters what the next one
    // receives.
    CCSet* touches = new CCSet();
    touches->addObject(touch);
    for (size_t i = 0; i < m_standard.size(); ++i) {
      Handler* handler = m_standard[i].get();
      if (handler->removed) continue;
      ++handler->running;
      switch (phase) {
        case CCTOUCHBEGAN:
          handler->delegate->ccTouchesBegan(touches, m_pEvent);
          break;
        case CCTOUCHMOVED:
          handler->delegate->ccTouchesMoved(touches, m_pEvent);
          break;
        case CCTOUCHENDED:
          handler->delegate->ccTouchesEnded(touches, m_pEvent);
          break;
        default:
          handler->delegate->ccTouchesCancelled(touches, m_pEvent);
          break;
      }
      // May destroy the delegate, but the handler itself stays in the list until applyPending.
      finishCall(handler);
    }
    touches->release();
  }

  touch->release();
  m_bDispatching = false;
  applyPending();
}

void CCTouchDispatcher::callTargeted(Handler* handler, CCTouch* touch, int phase, bool* claimed) {
  if (phase == CCTOUCHBEGAN) {
    ++handler->running;
    *claimed = handler->delegate->ccTouchBegan(touch, m_pEvent);
    // A delegate that unregistered itself while claiming gets nothing more of the touch, but its
    // claim still counts for swallowing.
    if (*claimed && !handler->removed) handler->claimed.push_back(touch);
    finishCall(handler);
    return;
  }
  const auto found = std::find(handler->claimed.begin(), handler->claimed.end(), touch);
  // Not claimed at the begin: the callback is skipped, and the touch passes to the next handler.
  if (found == handler->claimed.end()) return;
  *claimed = true;
  // Before the callback, because a delegate that unregisters itself there clears the list and
  // would leave found invalid.
  if (phase != CCTOUCHMOVED) handler->claimed.erase(found);
  ++handler->running;
  switch (phase) {
    case CCTOUCHMOVED:
      handler->delegate->ccTouchMoved(touch, m_pEvent);
      break;
    case CCTOUCHENDED:
      handler->delegate->ccTouchEnded(touch, m_pEvent);
      break;
    default:
      handler->delegate->ccTouchCancelled(touch, m_pEvent);
      break;
  }
  finishCall(handler);
}

void CCTouchDispatcher::finishCall(Handler* handler) {
  --handler->running;
  // The object is still set only if the delegate was dropped during its own callback; dropHandler
  // has otherwise released it already.
  if (handler->running == 0 && handler->removed && handler->object != nullptr) {
    CCObject* object = handler->object;
    // Cleared before the release, which may run a destructor that calls back into the dispatcher.
    handler->object = nullptr;
    object->release();
  }
}

void CCTouchDispatcher::applyPending() {
  for (auto* list : {&m_targeted, &m_standard, &m_pending}) {
    list->erase(std::remove_if(list->begin(), list->end(),
                               [](const std::unique_ptr<Handler>& handler) { return handler->removed; }),
                list->end());
  }
  // After the sweep and before the insertions, since insertSorted searches a list it takes to be
  // sorted.
  if (m_bResortNeeded) {
    m_bResortNeeded = false;
    for (auto* list : {&m_targeted, &m_standard}) std::stable_sort(list->begin(), list->end(), comesBefore);
  }
  std::vector<std::unique_ptr<Handler>> pending;
  pending.swap(m_pending);
  // Waiting handlers carry any priority set meanwhile, so they land in the right place without
  // another sort.
  for (std::unique_ptr<Handler>& handler : pending) insertSorted(std::move(handler));
}

}  // namespace cc
