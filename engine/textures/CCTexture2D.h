#pragma once

#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/gl/QuadBatch.h"

namespace cc {

class CCImage;

namespace detail {
struct TexturePageAccess;
}  // namespace detail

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
  // Engine addition: the same, for a texture that may share one GL texture (a page) with others made
  // this way, so that quads of different pictures draw in one call. The texture keeps its own size and
  // coordinates: whoever draws it names holder() and regionInHolder() to the quad batch, which maps
  // the coordinates into the page. Pictures too large for a page get a GL texture of their own.
  [[nodiscard]] bool initWithImageInPage(CCImage* image);

  // The GL name (its page's, for a texture in one); 0 without a context.
  unsigned int getName();
  // What the quad batch needs to draw this texture's quads under the program and blend pair: its GL
  // name (0 without a context, or when it cannot be made), the holder and the region.
  QuadBatchState batchState(CCGLProgram* program, const ccBlendFunc& blend) {
    const unsigned int name = getName();  // first: it places a texture whose upload waited
    return QuadBatchState{holder(), name, program, blend, regionInHolder()};
  }
  // The texture whose GL name draws this one (its page, or itself), and where this one lies in it
  // (null for the whole of it). Read after getName(), which places a texture whose upload waited.
  const CCTexture2D* holder() const { return m_pPage != nullptr ? m_pPage : this; }
  const QuadTextureRegion* regionInHolder() const { return m_pPage != nullptr ? &m_tRegion : nullptr; }
  const CCSize& getContentSize() const { return m_tContentSize; }
  unsigned int getPixelsWide() const { return m_uPixelsWide; }
  unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
  CCTexture2DPixelFormat getPixelFormat() const { return kCCTexture2DPixelFormat_RGBA8888; }
  bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }

  // The largest side a texture may have here.
  static unsigned int maxSide();

 private:
  friend struct detail::TexturePageAccess;

  bool init(const void* data, unsigned int pixelsWide, unsigned int pixelsHigh, const CCSize& contentSize,
            bool mayShare);
  bool initFromImage(CCImage* image, bool mayShare);
  void upload();
  void releaseName();

  unsigned int m_uName = 0;               // GL name
  unsigned int m_uContextGeneration = 0;  // the context the name belongs to
  unsigned int m_uPixelsWide = 0;
  unsigned int m_uPixelsHigh = 0;
  CCSize m_tContentSize;
  bool m_bHasPremultipliedAlpha = true;
  bool m_bUploadPending = false;
  bool m_bMayShare = false;        // made by initWithImageInPage
  CCTexture2D* m_pPage = nullptr;  // retained: the page this texture lies in
  QuadTextureRegion m_tRegion{0.0f, 0.0f, 1.0f, 1.0f};
  std::vector<unsigned char> m_pixels;  // kept until uploaded; empty for undefined contents
};

}  // namespace cc
