#pragma once

#include "engine/base/ccTypes.h"
#include "engine/gl/QuadBatch.h"
#include "engine/scene/CCNodeRGBA.h"

namespace cc {

class CCGLProgram;
class CCSpriteFrame;
class CCTexture2D;

// A textured quad. Anchor (0.5, 0.5); the content size is the frame's untrimmed size, a trimmed
// frame draws at its offset inside it and a rotated one is drawn upright. Colour and opacity tint
// the texture (premultiplied: opacity scales the colour too). Consecutive sprites with the same
// texture, program and blend pair are drawn in one call.
class CCSprite : public CCNodeRGBA {
 public:
  CCSprite();
  ~CCSprite() override;

  // No texture: draws nothing until one is set.
  static CCSprite* create();
  // Null, with the texture cache's log line, when the image cannot be loaded.
  static CCSprite* create(const char* file);
  static CCSprite* create(const char* file, const CCRect& rect);
  static CCSprite* createWithTexture(CCTexture2D* texture);
  static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
  // Null for a null frame.
  static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
  // Null, with a log line, when the cache has no such frame.
  static CCSprite* createWithSpriteFrameName(const char* name);

  bool init() override;
  // rect in texture pixels (displayed size when rotated).
  virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
  bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
  // The whole texture.
  bool initWithTexture(CCTexture2D* texture);
  bool initWithSpriteFrame(CCSpriteFrame* frame);

  // Retains the texture; the texture rect stays as it was.
  virtual void setTexture(CCTexture2D* texture);
  CCTexture2D* getTexture() const { return m_pTexture; }
  // Sets the rect (texture pixels) and the content size. A rect larger than the texture repeats its
  // edge texels (a 1 x 1 texture shows one colour over the whole rect).
  virtual void setTextureRect(const CCRect& rect);
  virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
  const CCRect& getTextureRect() const { return m_obRect; }
  bool isTextureRectRotated() const { return m_bRectRotated; }
  // Where the drawn quad's lower left corner sits in the content box.
  const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

  // Texture, rect, rotation, offset and untrimmed size from the frame; colour and opacity are kept.
  virtual void setDisplayFrame(CCSpriteFrame* frame);
  // The frame last set (until the texture or rect is set otherwise), or one made from the current
  // texture and rect (autoreleased).
  virtual CCSpriteFrame* displayFrame();
  bool isFrameDisplayed(CCSpriteFrame* frame) const;

  void setFlipX(bool flipX);
  bool isFlipX() const { return m_bFlipX; }
  void setFlipY(bool flipY);
  bool isFlipY() const { return m_bFlipY; }

  // Default (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
  void setBlendFunc(const ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }
  const ccBlendFunc& getBlendFunc() const { return m_sBlendFunc; }

  void setColor(const ccColor3B& color) override;
  void setOpacity(unsigned char opacity) override;
  void setOpacityModifyRGB(bool modify) override;

  void draw() override;

  // Engine addition: the quad in the sprite's own space (positions in points, texture coordinates,
  // colour bytes), as it is drawn under the node's transform.
  const Quad& getQuad() const { return m_sQuad; }

 private:
  // True when drawing would change no pixel.
  bool drawsNothing() const;
  void updateColor();
  void updateTextureCoords();
  void updatePositions();

  CCTexture2D* m_pTexture = nullptr;           // retained
  CCSpriteFrame* m_pDisplayedFrame = nullptr;  // retained
  CCRect m_obRect;
  bool m_bRectRotated = false;
  CCPoint m_obUnflippedOffsetPositionFromCenter;
  CCPoint m_obOffsetPosition;
  bool m_bFlipX = false;
  bool m_bFlipY = false;
  ccBlendFunc m_sBlendFunc;
  Quad m_sQuad;
};

}  // namespace cc
