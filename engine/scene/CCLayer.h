#pragma once

#include "engine/input/CCAccelerometerDelegate.h"
#include "engine/input/CCKeypadDelegate.h"
#include "engine/input/CCTouchDelegate.h"
#include "engine/scene/CCNode.h"

namespace cc {

enum {
  kCCTouchesAllAtOnce,  // standard delegate: touches come as sets
  kCCTouchesOneByOne,   // targeted delegate
};

// A full-screen node: content size = the win size, its position places its lower left corner and
// it scales and rotates about its centre. Screens derive from it.
//
// Input: while touch, keypad or accelerometer input is enabled, the layer registers itself for it
// when it enters the running tree and unregisters when it leaves (or when the input is disabled).
// Touch: all at once by default, priority 0; one by one it registers as a swallowing targeted
// delegate. Every callback does nothing here.
class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
 public:
  CCLayer();

  static CCLayer* create();
  bool init() override;

  void onEnter() override;
  void onExit() override;

  // ---- Touch
  virtual void setTouchEnabled(bool enabled);
  virtual bool isTouchEnabled() const { return m_bTouchEnabled; }
  // kCCTouchesAllAtOnce or kCCTouchesOneByOne; a registered layer registers again in the new mode.
  virtual void setTouchMode(int mode);
  virtual int getTouchMode() const { return m_eTouchMode; }
  // A registered layer moves to the new priority.
  virtual void setTouchPriority(int priority);
  virtual int getTouchPriority() const { return m_nTouchPriority; }
  // Registers with the director's touch dispatcher as the mode and priority say; override to register
  // otherwise (the menu does).
  virtual void registerWithTouchDispatcher();

  // ---- Keypad
  virtual void setKeypadEnabled(bool enabled);
  virtual bool isKeypadEnabled() const { return m_bKeypadEnabled; }

  // ---- Accelerometer (one delegate at a time: the last layer to enter has it)
  virtual void setAccelerometerEnabled(bool enabled);
  virtual bool isAccelerometerEnabled() const { return m_bAccelerometerEnabled; }

 private:
  void unregisterTouch();

  bool m_bTouchEnabled = false;
  bool m_bKeypadEnabled = false;
  bool m_bAccelerometerEnabled = false;
  int m_eTouchMode = kCCTouchesAllAtOnce;
  int m_nTouchPriority = 0;
};

}  // namespace cc
