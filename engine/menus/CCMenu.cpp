/*
 * Follows one touch at a time over a menu's child items, with two states: waiting and tracking. A
 * claimed touch starts tracking, moves shift the selection between items, and the end, a cancel or
 * leaving the stage returns the menu to waiting. Item callbacks may remove items or the menu
 * itself, so the state is settled before they run and an item is retained around its own call.
 */
#include "engine/menus/CCMenu.h"

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/menus/CCMenuItem.h"

namespace cc {

CCMenu* CCMenu::create() { return create(true); }

CCMenu* CCMenu::create(bool blockTouch) {
  CCMenu* menu = new CCMenu();
  if (!menu->initWithBlockTouch(blockTouch)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

bool CCMenu::init() { return initWithBlockTouch(true); }

bool CCMenu::initWithBlockTouch(bool blockTouch) {
  if (!CCLayer::init()) return false;
  m_bBlockTouch = blockTouch;
  m_bEnabled = true;
  m_pSelectedItem = nullptr;
  m_eState = kCCMenuStateWaiting;
  // Set before touch is enabled, since registerWithTouchDispatcher reads the priority and the
  // swallow flag.
  setTouchPriority(kCCMenuHandlerPriority);
  setTouchMode(kCCTouchesOneByOne);
  setTouchEnabled(true);
  return true;
}

void CCMenu::registerWithTouchDispatcher() {
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), m_bBlockTouch);
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
  const CCPoint location = touch->getLocation();
  if (m_pChildren == nullptr) return nullptr;
  // The lowest index wins where items overlap. The touch is converted into the item's own space,
  // so a scaled or rotated item is hit where it appears.
  for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
    CCMenuItem* item = dynamic_cast<CCMenuItem*>(m_pChildren->objectAtIndex(i));
    if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
    const CCPoint local = item->convertToNodeSpace(location);
    const CCSize size = item->getContentSize();
    if (CCRect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) return item;
  }
  return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  (void)event;
  // A second touch during tracking is refused, which leaves it to other delegates. Disabling the
  // menu later does not drop a touch already claimed.
  if (m_eState != kCCMenuStateWaiting || !isVisible() || !m_bEnabled) return false;
  for (CCNode* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->getParent()) {
    if (!ancestor->isVisible()) return false;
  }
  CCMenuItem* item = itemForTouch(touch);
  if (item == nullptr) return false;
  m_pSelectedItem = item;
  // Tracking is set before the callback, so that onExit, should selected() lead to it, still
  // unselects the item.
  m_eState = kCCMenuStateTrackingTouch;
  item->retain();
  item->selected();
  item->release();
  return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event) {
  (void)event;
  if (m_eState != kCCMenuStateTrackingTouch) return;
  CCMenuItem* current = itemForTouch(touch);
  if (current == m_pSelectedItem) return;
  CCMenuItem* previous = m_pSelectedItem;
  m_pSelectedItem = current;
  // Each kept alive through its own callback, which may remove it.
  if (previous != nullptr) {
    previous->retain();
    previous->unselected();
    previous->release();
  }
  // The callback above may have removed the new item or taken the menu off the stage; either
  // clears m_pSelectedItem, and the item is then not selected.
  if (current != nullptr && m_pSelectedItem == current) {
    current->retain();
    current->selected();
    current->release();
  }
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
  (void)touch;
  (void)event;
  finishTracking(true);
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
  (void)touch;
  (void)event;
  finishTracking(false);
}

void CCMenu::finishTracking(bool activate) {
  if (m_eState != kCCMenuStateTrackingTouch) return;
  CCMenuItem* item = m_pSelectedItem;
  // Waiting before the item's callbacks: an activation that takes the menu off the stage finds
  // nothing left to unselect.
  m_pSelectedItem = nullptr;
  m_eState = kCCMenuStateWaiting;
  if (item == nullptr) return;
  item->retain();
  item->unselected();
  if (activate) item->activate();
  item->release();
}

void CCMenu::onExit() {
  if (m_eState == kCCMenuStateTrackingTouch) {
    CCMenuItem* item = m_pSelectedItem;
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    if (item != nullptr) {
      item->retain();
      item->unselected();
      item->release();
    }
  }
  CCLayer::onExit();
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
  // Tracking goes on with nothing selected: a later move can pick another item, and a release
  // before that activates nothing.
  if (child != nullptr && child == m_pSelectedItem) m_pSelectedItem = nullptr;
  CCLayer::removeChild(child, cleanup);
}

}  // namespace cc
