/*
 * Keeps one live entry per target, found through m_index and stepped in the order of m_elements.
 * addAction retains and starts an action; removeSlot stops and releases it, whether it finished in
 * update or was removed early. A step can itself add or remove actions, so removals during a tick
 * leave null slots and marked entries behind, which keeps the indexes and Element pointers held by
 * update valid. compact sweeps both once no tick is running.
 */
#include "engine/actions/CCActionManager.h"

#include <algorithm>

#include "engine/actions/CCAction.h"
#include "engine/scene/CCNode.h"
#include "platform/DebugLog.h"

namespace cc {

// One target's actions and pause state. It is held by pointer, so it stays at its address when
// m_elements grows during a tick.
struct CCActionManager::Element {
  CCNode* target;                  // not retained
  std::vector<CCAction*> actions;  // retained; null where one was removed during a tick
  bool paused;
  bool removed;

  bool hasActions() const {
    return std::any_of(actions.begin(), actions.end(), [](const CCAction* action) { return action != nullptr; });
  }
};

CCActionManager::CCActionManager() = default;

CCActionManager::~CCActionManager() { removeAllActions(); }

CCActionManager::Element* CCActionManager::findElement(const CCNode* target) const {
  const auto found = m_index.find(target);
  return found == m_index.end() ? nullptr : found->second;
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
  if (action == nullptr || target == nullptr) {
    debugLog("[CCActionManager] an action needs an action and a target");
    return;
  }
  // A non-null target means the action is running; starting it again would reset its progress and
  // give it a second slot.
  if (action->getTarget() != nullptr) {
    debugLog("[CCActionManager] action (tag %d) is running already: refused", action->getTag());
    return;
  }
  Element* element = findElement(target);
  if (element == nullptr) {
    m_elements.emplace_back(new Element{target, {}, paused, false});
    element = m_elements.back().get();
    m_index[target] = element;
  }
  action->retain();
  element->actions.push_back(action);
  action->startWithTarget(target);
}

// The slot is cleared before stop and release, so code they trigger no longer finds the action
// here. During a tick, removing B from A, B, C leaves A, null, C, and the loop in update still
// finds C at index 2.
void CCActionManager::removeSlot(Element* element, size_t index) {
  CCAction* action = element->actions[index];
  if (action == nullptr) return;
  if (m_bUpdating) {
    element->actions[index] = nullptr;
  } else {
    element->actions.erase(element->actions.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Stop comes first because release may destroy the action.
  action->stop();
  action->release();
}

void CCActionManager::dropElementIfEmpty(Element* element) {
  if (element->removed || element->hasActions()) return;
  element->removed = true;
  m_index.erase(element->target);
  // Left in m_elements, marked, so that removing many nodes does not search and shift for each; swept
  // at the end of a tick, or here once the marked ones outnumber the live ones.
  ++m_uRemovedElements;
  // With 10 targets emptied one by one outside a tick, the sweep comes at the sixth, when 6 marked
  // entries outnumber 4 live ones. It may free element, so callers must not use it afterwards.
  if (!m_bUpdating && m_uRemovedElements > m_index.size()) compact();
}

void CCActionManager::removeAllActions() {
  // Stopping an action may end its last holder, whose destructor may come back here: one at a time.
  while (!m_index.empty()) removeAllActionsFromTarget(m_index.begin()->second->target);
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target) {
  Element* element = findElement(target);
  if (element == nullptr) return;
  // Runs backwards so that erasing a slot does not shift those still to be visited. The size is
  // checked again because releasing an action may remove others.
  for (size_t i = element->actions.size(); i-- > 0;) {
    if (i < element->actions.size()) removeSlot(element, i);
  }
  dropElementIfEmpty(element);
}

void CCActionManager::removeAction(CCAction* action) {
  if (action == nullptr) return;
  // Looked up by the original target. The inner action of a repeat has one too but holds no slot
  // here, so removing it directly does nothing.
  Element* element = findElement(action->getOriginalTarget());
  if (element == nullptr) return;
  const auto found = std::find(element->actions.begin(), element->actions.end(), action);
  if (found == element->actions.end()) return;
  removeSlot(element, static_cast<size_t>(found - element->actions.begin()));
  dropElementIfEmpty(element);
}

// Removes just the first action with the tag; later ones with the same tag keep running.
void CCActionManager::removeActionByTag(int tag, CCNode* target) {
  Element* element = findElement(target);
  if (element == nullptr) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i] != nullptr && element->actions[i]->getTag() == tag) {
      removeSlot(element, i);
      dropElementIfEmpty(element);
      return;
    }
  }
}

CCAction* CCActionManager::getActionByTag(int tag, CCNode* target) const {
  const Element* element = findElement(target);
  if (element == nullptr) return nullptr;
  for (CCAction* action : element->actions) {
    if (action != nullptr && action->getTag() == tag) return action;
  }
  return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCNode* target) const {
  const Element* element = findElement(target);
  if (element == nullptr) return 0;
  return static_cast<unsigned int>(
      std::count_if(element->actions.begin(), element->actions.end(), [](const CCAction* a) { return a != nullptr; }));
}

// The pause is stored in the target's entry, so without running actions the call has no effect.
// Pausing a target during its own step takes hold at the next tick, as update reads the flag once
// per target.
void CCActionManager::pauseTarget(CCNode* target) {
  if (Element* element = findElement(target)) element->paused = true;
}

void CCActionManager::resumeTarget(CCNode* target) {
  if (Element* element = findElement(target)) element->paused = false;
}

bool CCActionManager::isTargetPaused(CCNode* target) const {
  const Element* element = findElement(target);
  return element != nullptr && element->paused;
}

void CCActionManager::update(float dt) {
  if (m_bUpdating) {
    debugLog("[CCActionManager] a tick started inside a tick is refused");
    return;
  }
  // From here until the flag is cleared, removals do not shift slots or free entries.
  m_bUpdating = true;
  // Targets that get their first action meanwhile are appended past targetCount: they start next tick.
  const size_t targetCount = m_elements.size();
  for (size_t t = 0; t < targetCount; ++t) {
    Element* element = m_elements[t].get();
    if (element->removed || element->paused) continue;
    CCNode* target = element->target;
    // A step may drop the last other reference to the target. This one is held until the entry has
    // been dealt with.
    target->retain();
    // Actions added meanwhile are appended past actionCount: their first step is next tick's.
    const size_t actionCount = element->actions.size();
    // The removed check ends the loop when a step removes all of the target's actions. If it then
    // adds a new one, that goes into a fresh entry.
    for (size_t i = 0; i < actionCount && i < element->actions.size() && !element->removed; ++i) {
      CCAction* action = element->actions[i];
      if (action == nullptr) continue;
      // Keeps the action alive through the isDone test even if its own step removes it.
      action->retain();
      action->step(dt);
      // The slot is compared again because the step may have removed the action, which must not be
      // stopped and released twice.
      if (i < element->actions.size() && element->actions[i] == action && action->isDone()) removeSlot(element, i);
      action->release();
    }
    dropElementIfEmpty(element);
    target->release();
  }
  m_bUpdating = false;
  compact();
}

// Frees marked entries, so it must not run while update is walking m_elements. The remaining
// actions and targets keep their order.
void CCActionManager::compact() {
  m_uRemovedElements = 0;
  for (std::unique_ptr<Element>& element : m_elements) {
    element->actions.erase(std::remove(element->actions.begin(), element->actions.end(), nullptr),
                           element->actions.end());
  }
  m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                  [](const std::unique_ptr<Element>& element) { return element->removed; }),
                   m_elements.end());
}

}  // namespace cc
