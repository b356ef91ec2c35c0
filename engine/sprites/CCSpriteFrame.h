#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace cc {

class CCTexture2D;

// A region of a texture shown by a sprite. rect is the region in texture pixels with the size as
// displayed; rotated means the region holds the image turned 90 degrees clockwise (so it occupies
// rect.size.height x rect.size.width texels). originalSize is the untrimmed image, offset the
// displacement (y up) of the region's centre from the untrimmed image's centre.
class CCSpriteFrame : public CCObject {
 public:
  CCSpriteFrame() = default;
  ~CCSpriteFrame() override;

  static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
  static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                          const CCSize& originalSize);
  // Retains the texture.
  bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                       const CCSize& originalSize);

  CCTexture2D* getTexture() const { return m_pTexture; }
  const CCRect& getRect() const { return m_obRect; }
  bool isRotated() const { return m_bRotated; }
  const CCPoint& getOffset() const { return m_obOffset; }
  const CCSize& getOriginalSize() const { return m_obOriginalSize; }

 private:
  CCTexture2D* m_pTexture = nullptr;  // retained
  CCRect m_obRect;
  bool m_bRotated = false;
  CCPoint m_obOffset;
  CCSize m_obOriginalSize;
};

}  // namespace cc
