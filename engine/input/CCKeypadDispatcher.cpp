/*
 * Delivers key events to registered delegates and copes with callbacks that register, unregister
 * or send further events. The public dispatch functions lead to dispatch, which walks m_handlers
 * by index while m_nDispatching is above 0. During that time a removal only flags its handler and
 * a registration waits in m_pending; when the outermost dispatch ends, flagged handlers are erased
 * and waiting ones appended. The reference held on a delegate is given up by dropHandler or, if
 * its callback is running, by dispatch afterwards.
 */
#include "engine/input/CCKeypadDispatcher.h"

#include <algorithm>

#include "engine/input/CCKeypadDelegate.h"
#include "platform/DebugLog.h"

namespace cc {

struct CCKeypadDispatcher::Handler {
  CCKeypadDelegate* delegate;
  CCObject* object;  // retained until the handler is dropped; null for a delegate that is no CCObject
  bool removed;
  // Above 1 when a callback sends another key event that reaches the same delegate.
  int running;  // callbacks of this handler on the stack
};

CCKeypadDispatcher::CCKeypadDispatcher() = default;

CCKeypadDispatcher::~CCKeypadDispatcher() { removeAllDelegates(); }

CCKeypadDispatcher::Handler* CCKeypadDispatcher::findLive(const CCKeypadDelegate* delegate) const {
  for (const auto* list : {&m_handlers, &m_pending}) {
    for (const std::unique_ptr<Handler>& handler : *list) {
      // Flagged handlers do not count, so a delegate removed during a dispatch can register again
      // at once and gets a new handler.
      if (handler->delegate == delegate && !handler->removed) return handler.get();
    }
  }
  return nullptr;
}

bool CCKeypadDispatcher::isRegistered(const CCKeypadDelegate* delegate) const { return findLive(delegate) != nullptr; }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate) {
  if (delegate == nullptr) {
    debugLog("[CCKeypadDispatcher] no delegate to add");
    return;
  }
  if (isRegistered(delegate)) {
    debugLog("[CCKeypadDispatcher] delegate registered already: the second registration is ignored");
    return;
  }
  // A cast across to the delegate's other base; without a CCObject part the delegate gets events
  // but is not kept alive.
  CCObject* object = dynamic_cast<CCObject*>(delegate);
  CC_SAFE_RETAIN(object);
  std::unique_ptr<Handler> handler(new Handler{delegate, object, false, 0});
  (m_nDispatching > 0 ? m_pending : m_handlers).push_back(std::move(handler));
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate) {
  if (delegate == nullptr) return;
  if (Handler* handler = findLive(delegate)) dropHandler(handler);
}

void CCKeypadDispatcher::removeAllDelegates() {
  // The search starts afresh after each drop, because the release may run a destructor that
  // changes the lists and would invalidate an iterator.
  for (;;) {
    Handler* live = nullptr;
    for (auto* list : {&m_handlers, &m_pending}) {
      const auto found = std::find_if(list->begin(), list->end(),
                                      [](const std::unique_ptr<Handler>& handler) { return !handler->removed; });
      if (found != list->end()) {
        live = found->get();
        break;
      }
    }
    if (live == nullptr) return;
    dropHandler(live);
  }
}

void CCKeypadDispatcher::dropHandler(Handler* handler) {
  handler->removed = true;
  // The delegate whose callback is running lives until the callback returns.
  CCObject* released = handler->running == 0 ? handler->object : nullptr;
  if (released != nullptr) handler->object = nullptr;
  // May free the handler, so only the pointer saved in released is used after this.
  if (m_nDispatching == 0) compact();
  // Last: the delegate's destructor may call back into the dispatcher.
  if (released != nullptr) released->release();
}

void CCKeypadDispatcher::compact() {
  for (auto* list : {&m_handlers, &m_pending}) {
    list->erase(std::remove_if(list->begin(), list->end(),
                               [](const std::unique_ptr<Handler>& handler) { return handler->removed; }),
                list->end());
  }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType type) {
  if (type == kTypeBackClicked) return dispatch(Event::kBack, 0);
  if (type == kTypeMenuClicked) return dispatch(Event::kMenu, 0);
  debugLog("[CCKeypadDispatcher] unknown keypad message %d ignored", static_cast<int>(type));
  return false;
}

bool CCKeypadDispatcher::dispatchKeyDown(int keyCode) { return dispatch(Event::kKeyDown, keyCode); }

bool CCKeypadDispatcher::dispatchKeyUp(int keyCode) { return dispatch(Event::kKeyUp, keyCode); }

bool CCKeypadDispatcher::dispatch(Event event, int keyCode) {
  // A count rather than a flag: when a nested dispatch returns, the outer one is still walking the
  // list, which must not shrink yet.
  ++m_nDispatching;
  bool delivered = false;
  // Handlers added meanwhile wait in m_pending, so the list keeps its length during the loop.
  for (size_t i = 0; i < m_handlers.size(); ++i) {
    Handler* handler = m_handlers[i].get();
    if (handler->removed) continue;
    delivered = true;
    ++handler->running;
    switch (event) {
      case Event::kBack:
        handler->delegate->keyBackClicked();
        break;
      case Event::kMenu:
        handler->delegate->keyMenuClicked();
        break;
      case Event::kKeyDown:
        handler->delegate->onKeyDown(keyCode);
        break;
      case Event::kKeyUp:
        handler->delegate->onKeyUp(keyCode);
        break;
    }
    // With nested events only the outermost callback of the handler brings the count to 0. The
    // count of dispatches is still above 0 here, so a destructor that calls back cannot erase
    // handlers under the loop.
    if (--handler->running == 0 && handler->removed && handler->object != nullptr) {
      CCObject* object = handler->object;
      handler->object = nullptr;
      object->release();
    }
  }
  if (--m_nDispatching == 0) {
    // Covers m_pending too, so a delegate added and removed within one dispatch does not reach
    // m_handlers.
    compact();
    for (std::unique_ptr<Handler>& handler : m_pending) m_handlers.push_back(std::move(handler));
    m_pending.clear();
  }
  return delivered;
}

}  // namespace cc
