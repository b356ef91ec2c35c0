#pragma once

#include "engine/menus/CCMenuItem.h"

namespace cc {

// A menu item shown by up to three nodes (normally sprites): normal, selected and disabled. They are
// its children at (0, 0) with anchor (0, 0), and its content size is the normal image's. One shows at
// a time: disabled, the disabled image (else the normal one); enabled and selected, the selected image
// (else the normal one); otherwise the normal one. Colour and opacity are passed on to the images.
class CCMenuItemSprite : public CCMenuItem {
 public:
  CCMenuItemSprite() = default;

  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite = nullptr);
  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                  SEL_MenuHandler selector);
  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                  CCObject* target, SEL_MenuHandler selector);
  // May be called again on a live item: images no longer used are removed (with cleanup), new ones
  // added; the item is then enabled and not selected, with the target and selector given. An image
  // that already belongs to another parent is refused with a log line.
  bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite, CCObject* target,
                            SEL_MenuHandler selector);

  CCNode* getNormalImage() const { return m_pNormalImage; }
  CCNode* getSelectedImage() const { return m_pSelectedImage; }
  CCNode* getDisabledImage() const { return m_pDisabledImage; }
  void setNormalImage(CCNode* image);
  void setSelectedImage(CCNode* image);
  void setDisabledImage(CCNode* image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  void setColor(const ccColor3B& color) override;
  void setOpacity(unsigned char opacity) override;

  // A child removed from outside stops being one of the images.
  void removeChild(CCNode* child, bool cleanup) override;
  using CCNode::removeChild;

 private:
  // The three images at once: nodes no slot keeps leave, new ones become children.
  void setImages(CCNode* normal, CCNode* selected, CCNode* disabled);
  void updateImagesVisibility();

  CCNode* m_pNormalImage = nullptr;    // a child: held by the child array
  CCNode* m_pSelectedImage = nullptr;  // a child
  CCNode* m_pDisabledImage = nullptr;  // a child
};

}  // namespace cc
