/*
 * A node the size of the window that can receive touch, accelerometer and keypad input. Each
 * setter records its choice in a flag or value and contacts the dispatcher only while the layer is
 * running; otherwise onEnter() applies what was recorded. onExit() withdraws the registrations but
 * leaves the flags, so a layer that enters again gets the same input back.
 */
#include "engine/scene/CCLayer.h"

#include "engine/director/CCDirector.h"
#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/CCTouchDispatcher.h"

namespace cc {

namespace {

CCDirector* director() { return CCDirector::sharedDirector(); }

}  // namespace

CCLayer::CCLayer() {
  // The position then refers to the lower left corner, while the central anchor point still serves
  // as the pivot for scaling and rotation.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(CCPoint(0.5f, 0.5f));
}

// The layer comes back autoreleased, so a caller that keeps it must retain it or add it to a
// parent.
CCLayer* CCLayer::create() {
  CCLayer* layer = new CCLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool CCLayer::init() {
  setContentSize(director()->getWinSize());
  return true;
}

void CCLayer::onEnter() {
  if (m_bTouchEnabled) registerWithTouchDispatcher();
  CCNode::onEnter();
  if (m_bAccelerometerEnabled) director()->getAccelerometer()->setDelegate(this);
  if (m_bKeypadEnabled) director()->getKeypadDispatcher()->addDelegate(this);
}

void CCLayer::onExit() {
  if (m_bTouchEnabled) unregisterTouch();
  // The accelerometer has a single delegate. If another layer took it over while this one was
  // running, that layer must keep it, so only this layer's own registration is cleared.
  if (m_bAccelerometerEnabled && director()->getAccelerometer()->getDelegate() == this) {
    director()->getAccelerometer()->setDelegate(nullptr);
  }
  if (m_bKeypadEnabled) director()->getKeypadDispatcher()->removeDelegate(this);
  CCNode::onExit();
}

// Mode and priority are handed over only here, which is why changing either on a running layer
// means removing and registering it again.
void CCLayer::registerWithTouchDispatcher() {
  CCTouchDispatcher* dispatcher = director()->getTouchDispatcher();
  if (m_eTouchMode == kCCTouchesAllAtOnce) {
    dispatcher->addStandardDelegate(this, m_nTouchPriority);
  } else {
    dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
  }
}

void CCLayer::unregisterTouch() { director()->getTouchDispatcher()->removeDelegate(this); }

void CCLayer::setTouchEnabled(bool enabled) {
  // Returning when nothing changes keeps a repeated call from registering the same layer twice.
  if (m_bTouchEnabled == enabled) return;
  m_bTouchEnabled = enabled;
  if (!m_bRunning) return;
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    unregisterTouch();
  }
}

void CCLayer::setTouchMode(int mode) {
  if (m_eTouchMode == mode) return;
  m_eTouchMode = mode;
  if (m_bTouchEnabled && m_bRunning) {
    unregisterTouch();
    registerWithTouchDispatcher();
  }
}

void CCLayer::setTouchPriority(int priority) {
  if (m_nTouchPriority == priority) return;
  m_nTouchPriority = priority;
  if (m_bTouchEnabled && m_bRunning) {
    unregisterTouch();
    registerWithTouchDispatcher();
  }
}

void CCLayer::setKeypadEnabled(bool enabled) {
  if (m_bKeypadEnabled == enabled) return;
  m_bKeypadEnabled = enabled;
  if (!m_bRunning) return;
  CCKeypadDispatcher* dispatcher = director()->getKeypadDispatcher();
  if (enabled) {
    dispatcher->addDelegate(this);
  } else {
    dispatcher->removeDelegate(this);
  }
}

void CCLayer::setAccelerometerEnabled(bool enabled) {
  if (m_bAccelerometerEnabled == enabled) return;
  m_bAccelerometerEnabled = enabled;
  if (!m_bRunning) return;
  CCAccelerometer* accelerometer = director()->getAccelerometer();
  if (enabled) {
    accelerometer->setDelegate(this);
  } else if (accelerometer->getDelegate() == this) {
    accelerometer->setDelegate(nullptr);
  }
}

}  // namespace cc
