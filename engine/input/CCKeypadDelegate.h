#pragma once

namespace cc {

// Receives keypad events from the keypad dispatcher. Key codes are device codes, never SDL key codes:
// 4 and 97 back, 19 to 22 up, down, left and right, 23 centre, 96, 99 and 100 buttons. Every callback
// does nothing here.
//
// The dispatcher retains the delegate's CCObject part while it is registered.
class CCKeypadDelegate {
 public:
  CCKeypadDelegate() = default;
  virtual ~CCKeypadDelegate() = default;

  virtual void keyBackClicked() {}
  virtual void keyMenuClicked() {}
  virtual void onKeyDown(int keyCode) { (void)keyCode; }
  virtual void onKeyUp(int keyCode) { (void)keyCode; }
};

}  // namespace cc
