/*
 * Turns an activation into a member call on a stored target, while selecting and unselecting only
 * flip a flag.
 */
#include "engine/menus/CCMenuItem.h"

namespace cc {

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector) {
  CCMenuItem* item = new CCMenuItem();
  item->initWithTarget(target, selector);
  item->autorelease();
  return item;
}

bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector) {
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_pListener = target;
  m_pfnSelector = selector;
  m_bEnabled = true;
  m_bSelected = false;
  return true;
}

CCRect CCMenuItem::rect() const {
  // At position (100, 50), size (40, 20) and anchor (0.5, 0.5) the box starts at (80, 40). Scale
  // and rotation are not applied.
  return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                m_obContentSize.height);
}

void CCMenuItem::activate() {
  // The target is called through a plain pointer, so it must outlive the item or be cleared with
  // setTarget first.
  if (m_bEnabled && m_pListener != nullptr && m_pfnSelector != nullptr) (m_pListener->*m_pfnSelector)(this);
}

void CCMenuItem::selected() { m_bSelected = true; }

void CCMenuItem::unselected() { m_bSelected = false; }

void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector) {
  m_pListener = target;
  m_pfnSelector = selector;
}

}  // namespace cc
