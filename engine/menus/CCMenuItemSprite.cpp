/*
 * Swaps between up to three child nodes as the item's flags change. The initialiser and the image
 * setters go through setImages, which settles the slots, the children, the content size and then
 * the visibility; a change of state sets the base flag first and then calls
 * updateImagesVisibility. The slots are plain pointers that the child array keeps alive, so a node
 * that leaves the children must leave its slots too.
 */
#include "engine/menus/CCMenuItemSprite.h"

#include "engine/scene/CCRGBAProtocol.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;

}  // namespace

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite) {
  return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                           SEL_MenuHandler selector) {
  return create(normalSprite, selectedSprite, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                           CCObject* target, SEL_MenuHandler selector) {
  CCMenuItemSprite* item = new CCMenuItemSprite();
  item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
  item->autorelease();
  return item;
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                            CCObject* target, SEL_MenuHandler selector) {
  // Comes first because it resets the flags to enabled and not selected, which setImages reads to
  // choose the image shown.
  initWithTarget(target, selector);
  setImages(normalSprite, selectedSprite, disabledSprite);
  return true;
}

void CCMenuItemSprite::setNormalImage(CCNode* image) { setImages(image, m_pSelectedImage, m_pDisabledImage); }

void CCMenuItemSprite::setSelectedImage(CCNode* image) { setImages(m_pNormalImage, image, m_pDisabledImage); }

void CCMenuItemSprite::setDisabledImage(CCNode* image) { setImages(m_pNormalImage, m_pSelectedImage, image); }

void CCMenuItemSprite::setImages(CCNode* normal, CCNode* selected, CCNode* disabled) {
  // The old nodes are noted before the slots are overwritten, to tell afterwards which of them no
  // slot uses.
  CCNode* const previous[] = {m_pNormalImage, m_pSelectedImage, m_pDisabledImage};
  CCNode* const wanted[] = {normal, selected, disabled};
  CCNode** const slots[] = {&m_pNormalImage, &m_pSelectedImage, &m_pDisabledImage};
  for (int i = 0; i < 3; ++i) {
    CCNode* image = wanted[i];
    // An image already under this item passes, which lets a setter hand back the two images it
    // does not change.
    if (image != nullptr && image->getParent() != nullptr && image->getParent() != this) {
      debugLog("[CCMenuItemSprite] an image that belongs to another node is refused");
      image = nullptr;
    }
    *slots[i] = image;
  }
  // Images that stay (in any slot) are kept as they are, running actions included.
  for (CCNode* old : previous) {
    if (old == nullptr || old == m_pNormalImage || old == m_pSelectedImage || old == m_pDisabledImage) continue;
    if (old->getParent() == this) CCNode::removeChild(old, true);
  }
  const int tags[] = {kNormalTag, kSelectedTag, kDisabledTag};
  for (int i = 0; i < 3; ++i) {
    CCNode* image = *slots[i];
    // A new node given for two slots is added once, with the first slot's tag: as both normal and
    // selected image it gets tag 1.
    if (image == nullptr || image->getParent() == this) continue;
    addChild(image, 0, tags[i]);
    image->setAnchorPoint(CCPointZero);
    image->setPosition(CCPointZero);
  }
  // Only the normal image sets the size; without one the item's box is empty, even if another
  // image shows.
  setContentSize(m_pNormalImage != nullptr ? m_pNormalImage->getContentSize() : CCSizeZero);
  updateImagesVisibility();
}

void CCMenuItemSprite::removeChild(CCNode* child, bool cleanup) {
  if (child != nullptr) {
    for (CCNode** slot : {&m_pNormalImage, &m_pSelectedImage, &m_pDisabledImage}) {
      // Cleared before the base call, which may free the node. One node may fill several slots, so
      // the search does not stop at the first match.
      if (*slot == child) *slot = nullptr;
    }
  }
  CCNode::removeChild(child, cleanup);
}

void CCMenuItemSprite::updateImagesVisibility() {
  CCNode* shown = m_pNormalImage;
  if (!m_bEnabled) {
    if (m_pDisabledImage != nullptr) shown = m_pDisabledImage;
  } else if (m_bSelected && m_pSelectedImage != nullptr) {
    shown = m_pSelectedImage;
  }
  // Hiding comes before showing: when one node fills two slots, hiding the other slots afterwards
  // would hide the shown node as well.
  for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
    if (image != nullptr) image->setVisible(false);
  }
  if (shown != nullptr) shown->setVisible(true);
}

void CCMenuItemSprite::selected() {
  CCMenuItem::selected();
  updateImagesVisibility();
}

void CCMenuItemSprite::unselected() {
  CCMenuItem::unselected();
  updateImagesVisibility();
}

void CCMenuItemSprite::setEnabled(bool enabled) {
  CCMenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void CCMenuItemSprite::setColor(const ccColor3B& color) {
  CCMenuItem::setColor(color);
  for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
    // The cast gives null for an empty slot and for a node without colour support, and both are
    // passed over.
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(image)) rgba->setColor(color);
  }
}

void CCMenuItemSprite::setOpacity(unsigned char opacity) {
  CCMenuItem::setOpacity(opacity);
  for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(image)) rgba->setOpacity(opacity);
  }
}

}  // namespace cc
