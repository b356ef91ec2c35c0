#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/CCObject.h"

namespace cc {

class CCAction;
class CCNode;

// Runs the actions of every node: the director steps it once per tick, before every other update
// entry (kCCPrioritySystem). Targets are stepped in the order they first got an action, each target's
// actions in the order they were added. An action is retained while it runs; when it is done it is
// stopped and released, and so is one removed early.
//
// Targets are not retained: a node removes its actions when it is destroyed, and cleanup stops them
// when it leaves the tree for good. A target being stepped is kept alive until its step ends.
class CCActionManager : public CCObject {
 public:
  CCActionManager();
  ~CCActionManager() override;

  // Starts action on target. paused is the target's state when it has no running action yet; a
  // target that has one keeps its state. An action already running (on any target) is refused with
  // a log line.
  void addAction(CCAction* action, CCNode* target, bool paused);

  void removeAllActions();
  void removeAllActionsFromTarget(CCNode* target);
  void removeAction(CCAction* action);
  void removeActionByTag(int tag, CCNode* target);

  // The first running action of target with the tag, or null.
  CCAction* getActionByTag(int tag, CCNode* target) const;
  unsigned int numberOfRunningActionsInTarget(CCNode* target) const;

  void pauseTarget(CCNode* target);
  void resumeTarget(CCNode* target);
  // Engine addition.
  bool isTargetPaused(CCNode* target) const;

  // One tick: steps the actions of every target that is not paused.
  void update(float dt) override;

 private:
  struct Element;

  Element* findElement(const CCNode* target) const;
  // Stops and releases the action in slot index of element.
  void removeSlot(Element* element, size_t index);
  void dropElementIfEmpty(Element* element);
  void compact();

  std::unordered_map<const CCNode*, Element*> m_index;  // live elements
  std::vector<std::unique_ptr<Element>> m_elements;     // in the order targets first got an action
  size_t m_uRemovedElements = 0;                        // marked in m_elements, not yet swept
  bool m_bUpdating = false;
};

}  // namespace cc
