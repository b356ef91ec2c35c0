#pragma once

#include "engine/base/CCObject.h"

namespace cc {

class CCNode;

constexpr int kCCActionTagInvalid = -1;

// Something a node does over time, run by the action manager (CCNode::runAction). The manager
// starts it on its target, steps it once per tick and, when it is done, stops and releases it; so
// does stopping it early. A stopped action can be run again and starts over from its beginning.
// Whoever wants to run an action again after it ended keeps a reference of their own.
class CCAction : public CCObject {
 public:
  CCAction() = default;

  virtual bool isDone() const { return true; }
  // Makes target the one the action works on and starts it from its beginning.
  virtual void startWithTarget(CCNode* target);
  // Ends the action: it no longer has a target, so it may be started again.
  virtual void stop();
  // One tick of dt seconds.
  virtual void step(float dt) { (void)dt; }
  // Applies the state at time, a fraction of the action's duration from 0 (start) to 1 (end).
  // Overrides the scheduler's per-frame update with another meaning: actions are never scheduled.
  void update(float time) override { (void)time; }

  CCNode* getTarget() const { return m_pTarget; }
  void setTarget(CCNode* target) { m_pTarget = target; }
  CCNode* getOriginalTarget() const { return m_pOriginalTarget; }

  int getTag() const { return m_nTag; }
  void setTag(int tag) { m_nTag = tag; }

 protected:
  CCNode* m_pOriginalTarget = nullptr;  // not retained: the node's destructor removes its actions
  CCNode* m_pTarget = nullptr;          // not retained; null while the action is not running
  int m_nTag = kCCActionTagInvalid;
};

}  // namespace cc
