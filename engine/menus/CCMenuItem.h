#pragma once

#include "engine/scene/CCNodeRGBA.h"

namespace cc {

// Something a menu can select and activate: it calls a selector on a target, with itself as the
// sender, when activated while enabled. Anchor (0.5, 0.5). The target is not retained.
class CCMenuItem : public CCNodeRGBA {
 public:
  CCMenuItem() = default;

  static CCMenuItem* create();
  static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
  // Enabled, not selected, anchor (0.5, 0.5), the target and selector given (either may be null).
  bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

  // The item's box in its parent's space: position - anchor x size, and the content size.
  CCRect rect() const;

  // Calls the selector on the target with this item, when enabled and both are set.
  virtual void activate();
  // The touch is on the item (selected) or left it (unselected).
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return m_bSelected; }

  virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
  virtual bool isEnabled() const { return m_bEnabled; }

  void setTarget(CCObject* target, SEL_MenuHandler selector);
  // Engine additions: what setTarget set.
  CCObject* getTarget() const { return m_pListener; }
  SEL_MenuHandler getSelector() const { return m_pfnSelector; }

 protected:
  CCObject* m_pListener = nullptr;  // not retained
  SEL_MenuHandler m_pfnSelector = nullptr;
  bool m_bSelected = false;
  bool m_bEnabled = true;
};

}  // namespace cc
