#pragma once

#include "engine/scene/CCNode.h"
#include "engine/textures/CCTexture2D.h"

namespace cc {

class CCSprite;

// An offscreen RGBA target: drawing between begin and end lands in its texture, and the node draws
// that texture as a sprite centred on itself, the right way up at scale 1. Without a GL context it
// keeps its size and begin and end only keep the matrix stacks balanced.
class CCRenderTexture : public CCNode {
 public:
  CCRenderTexture() = default;
  ~CCRenderTexture() override;

  // Null, with a log line, for a side of 0 or less or beyond the texture limit.
  static CCRenderTexture* create(int width, int height);
  static CCRenderTexture* create(int width, int height, CCTexture2DPixelFormat format);
  bool initWithWidthAndHeight(int width, int height, CCTexture2DPixelFormat format);

  // Sends the queued sprites, pushes both matrices (the model-view stays as it was), sets the
  // projection so that point (x, y) lands on texel (x, y) from the lower left, and draws into the
  // texture from now on.
  void begin();
  // begin, then clears the texture to the colour (premultiplied components, 0 to 1).
  void beginWithClear(float r, float g, float b, float a);
  // Sends the queued sprites and restores the previous target, viewport and both matrices.
  void end();
  // Clears the texture outside begin and end.
  void clear(float r, float g, float b, float a);

  CCSprite* getSprite() const { return m_pSprite; }
  // Engine addition: the capture's size in pixels.
  unsigned int getPixelsWide() const;
  unsigned int getPixelsHigh() const;

  // The sprite, except while capturing into this texture (a texture cannot sample itself).
  void draw() override;

 private:
  bool hasFramebuffer() const;

  CCTexture2D* m_pTexture = nullptr;      // retained
  CCSprite* m_pSprite = nullptr;          // retained
  unsigned int m_uFBO = 0;                // GL framebuffer name
  unsigned int m_uContextGeneration = 0;  // the context the framebuffer lives in
  int m_nOldFBO = 0;
  int m_aOldViewport[4] = {0, 0, 0, 0};
  bool m_bCapturing = false;
};

}  // namespace cc
