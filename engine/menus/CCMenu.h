#pragma once

#include "engine/scene/CCLayer.h"

namespace cc {

class CCMenuItem;

// Touch priority of menus: ahead of the game's own touch controls (priority 0).
constexpr int kCCMenuHandlerPriority = -128;

enum tCCMenuState {
  kCCMenuStateWaiting,
  kCCMenuStateTrackingTouch,
};

// Selects and activates its menu items by touch. While running it is a targeted touch delegate at
// kCCMenuHandlerPriority. A touch is claimed only when the menu is visible and enabled, every
// ancestor is visible, and the touch falls on an item: the first child, in child order, that is a
// visible, enabled CCMenuItem whose box (0, 0, content size) in its own space holds the touch. That
// item is selected; as the touch moves the selection follows it from item to item; on release the
// item is unselected and then activated, on cancel only unselected. The menu and the item stay alive
// through the activation, whatever it removes.
//
// Content size = the win size; its position places its lower left corner ((0, 0) by default).
class CCMenu : public CCLayer {
 public:
  CCMenu() = default;

  // Swallows the touches it claims.
  static CCMenu* create();
  // Engine addition: blockTouch true swallows the touches it claims, like create(); false claims them
  // without swallowing, so touch controls behind the menu still see them.
  static CCMenu* create(bool blockTouch);
  bool init() override;
  bool initWithBlockTouch(bool blockTouch);

  virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
  virtual bool isEnabled() const { return m_bEnabled; }
  // Engine addition.
  bool isBlockingTouch() const { return m_bBlockTouch; }

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
  void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
  void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
  void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

  // A tracked touch ends unselected.
  void onExit() override;
  // The selected item, removed, is no longer tracked.
  void removeChild(CCNode* child, bool cleanup) override;
  using CCNode::removeChild;

 protected:
  // The item under the touch, or null.
  CCMenuItem* itemForTouch(CCTouch* touch);
  // Ends the tracked touch: the item under it is unselected, and activated when asked.
  void finishTracking(bool activate);

  tCCMenuState m_eState = kCCMenuStateWaiting;
  CCMenuItem* m_pSelectedItem = nullptr;  // a child
  bool m_bEnabled = true;
  bool m_bBlockTouch = true;
};

}  // namespace cc
