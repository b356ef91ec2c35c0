#pragma once

namespace cc {

class CCEvent;
class CCSet;
class CCTouch;

// Receives touches from the touch dispatcher. A targeted delegate (CCTargetedTouchDelegate) is offered
// each touch alone and claims it by answering true to ccTouchBegan; a standard one
// (CCStandardTouchDelegate) gets the touches that are left, as a set. Every callback does nothing here.
//
// The dispatcher retains the delegate's CCObject part while it is registered, so the delegate stays
// alive through its own callbacks even when they unregister it.
class CCTouchDelegate {
 public:
  CCTouchDelegate() = default;
  virtual ~CCTouchDelegate() = default;

  // Targeted: one touch. True claims it: the delegate then gets its moved, ended and cancelled.
  virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
    return false;
  }
  virtual void ccTouchMoved(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
  }
  virtual void ccTouchEnded(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
  }
  virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    (void)touch;
    (void)event;
  }

  // Standard: a set of CCTouch.
  virtual void ccTouchesBegan(CCSet* touches, CCEvent* event) {
    (void)touches;
    (void)event;
  }
  virtual void ccTouchesMoved(CCSet* touches, CCEvent* event) {
    (void)touches;
    (void)event;
  }
  virtual void ccTouchesEnded(CCSet* touches, CCEvent* event) {
    (void)touches;
    (void)event;
  }
  virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event) {
    (void)touches;
    (void)event;
  }
};

}  // namespace cc
