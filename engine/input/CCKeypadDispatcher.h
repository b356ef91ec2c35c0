#pragma once

#include <memory>
#include <vector>

#include "engine/base/CCObject.h"

namespace cc {

class CCKeypadDelegate;

// A fixed underlying type: any int a caller passes is a value of the type, so an unknown message is
// logged rather than undefined.
enum ccKeypadMSGType : int {
  kTypeBackClicked = 1,
  kTypeMenuClicked,
};

// Hands keypad events to every registered delegate, in the order of registration. On the desktop,
// Escape sends the back event (unless a key binding of the game uses Escape, setEscapeKeyBound);
// nothing sends the menu event or the key codes, which tests send through the dispatch functions.
//
// Delegates are retained (their CCObject part) while registered. Registering and unregistering during
// a dispatch are safe: a delegate removed meanwhile gets nothing more, and the one whose callback is
// running stays alive until the callback returns; one added meanwhile takes part from the next event.
class CCKeypadDispatcher : public CCObject {
 public:
  CCKeypadDispatcher();
  ~CCKeypadDispatcher() override;

  void addDelegate(CCKeypadDelegate* delegate);
  // Harmless for a delegate that is not registered.
  void removeDelegate(CCKeypadDelegate* delegate);
  void removeAllDelegates();
  // Engine addition: whether the delegate is registered (or will be, after the dispatch in progress).
  bool isRegistered(const CCKeypadDelegate* delegate) const;

  // Back or menu to every delegate; false when there was none.
  bool dispatchKeypadMSG(ccKeypadMSGType type);
  // Engine additions: a device key code pressed or released.
  bool dispatchKeyDown(int keyCode);
  bool dispatchKeyUp(int keyCode);

  // Engine addition: the input glue says whether a key binding of the game uses Escape. While one
  // does, Escape is left to that binding and sends no back event.
  void setEscapeKeyBound(bool bound) { m_bEscapeKeyBound = bound; }
  bool isEscapeKeyBound() const { return m_bEscapeKeyBound; }

 private:
  struct Handler;
  enum class Event { kBack, kMenu, kKeyDown, kKeyUp };

  bool dispatch(Event event, int keyCode);
  Handler* findLive(const CCKeypadDelegate* delegate) const;
  void dropHandler(Handler* handler);
  void compact();

  std::vector<std::unique_ptr<Handler>> m_handlers;  // in registration order
  std::vector<std::unique_ptr<Handler>> m_pending;   // added during a dispatch
  int m_nDispatching = 0;                            // dispatches on the stack
  bool m_bEscapeKeyBound = false;
};

}  // namespace cc
