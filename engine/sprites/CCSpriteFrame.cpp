/*
 * Describes a texture region as plain values plus one retained texture. Both factories end in
 * initWithTexture, which stores its arguments unchecked.
 */
#include "engine/sprites/CCSpriteFrame.h"

#include "engine/textures/CCTexture2D.h"

namespace cc {

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pTexture); }

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
  // The short form is an upright, untrimmed image: no rotation, no offset, original size equal to
  // the rect's.
  return createWithTexture(texture, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize) {
  CCSpriteFrame* frame = new CCSpriteFrame();
  frame->initWithTexture(texture, rect, rotated, offset, originalSize);
  frame->autorelease();
  return frame;
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize) {
  // Retained before the old one is released, so initialising again with the same texture cannot
  // destroy it in between.
  CC_SAFE_RETAIN(texture);
  CC_SAFE_RELEASE(m_pTexture);
  m_pTexture = texture;
  m_obRect = rect;
  m_bRotated = rotated;
  m_obOffset = offset;
  m_obOriginalSize = originalSize;
  return true;
}

}  // namespace cc
