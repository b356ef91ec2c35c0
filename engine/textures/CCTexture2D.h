#pragma once

#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace cc {

class CCImage;

// Pixel layouts. Every code reads the data as RGBA8888, one 4-byte pixel per texel (r, g, b, a): the
// only layout the layer and the game use, whatever value is passed.
enum CCTexture2DPixelFormat : int {
  kCCTexture2DPixelFormat_RGBA8888 = 7,
  kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

// An RGBA texture on unit 0, linear filtering, clamped to its edges (coordinates beyond 0..1 repeat the
// edge texels, so one texel can be stretched over any rectangle). Colours are premultiplied by alpha.
// Without a GL context the texture keeps its size and bytes, its name reads 0, and the upload waits
// until a context exists.
class CCTexture2D : public CCObject {
 public:
  CCTexture2D() = default;
  ~CCTexture2D() override;

  // data: pixelsWide x pixelsHigh pixels of 4 bytes, rows from the top, or null for a texture of
  // undefined contents (a render target). contentSize is the size in points the texture stands for.
  // False, with one log line, for a side of 0 or one larger than the GL (or, without GL, 16384) limit.
  [[nodiscard]] bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                                  unsigned int pixelsHigh, const CCSize& contentSize);
  [[nodiscard]] bool initWithImage(CCImage* image);

  // The GL name; 0 without a context.
  unsigned int getName();
  const CCSize& getContentSize() const { return m_tContentSize; }
  unsigned int getPixelsWide() const { return m_uPixelsWide; }
  unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
  CCTexture2DPixelFormat getPixelFormat() const { return kCCTexture2DPixelFormat_RGBA8888; }
  bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }

  // The largest side a texture may have here.
  static unsigned int maxSide();

 private:
  void upload();
  void releaseName();

  unsigned int m_uName = 0;               // GL name
  unsigned int m_uContextGeneration = 0;  // the context the name belongs to
  unsigned int m_uPixelsWide = 0;
  unsigned int m_uPixelsHigh = 0;
  CCSize m_tContentSize;
  bool m_bHasPremultipliedAlpha = true;
  bool m_bUploadPending = false;
  std::vector<unsigned char> m_pixels;  // kept until uploaded; empty for undefined contents
};

}  // namespace cc
