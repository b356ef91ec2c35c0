#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/CCObject.h"

namespace cc {

// A decoded image: RGBA8888 bytes, rows from the top, with the colour premultiplied by alpha (SDL_image
// gives straight alpha; the layer blends premultiplied). The texture cache's decoder.
class CCImage : public CCObject {
 public:
  CCImage() = default;

  // Reads and decodes a file (path resolved by CCFileUtils). False, with one log line naming the file,
  // when it is missing, cannot be decoded or is larger than kMaxSide on a side.
  [[nodiscard]] bool initWithImageFile(const char* path);
  // The same for bytes in memory; name labels the log line.
  [[nodiscard]] bool initWithImageData(const void* data, size_t size, const char* name);
  // A new image decoded from the bytes (the caller owns its one reference), or null with the line of
  // initWithImageData. It touches no shared state, so large pictures can be decoded on a worker thread.
  static CCImage* decode(const std::string& bytes, const char* name);

  unsigned int getWidth() const { return m_uWidth; }
  unsigned int getHeight() const { return m_uHeight; }
  const unsigned char* getData() const { return m_pixels.data(); }
  // True when the source had an alpha channel or a transparent colour.
  bool hasAlpha() const { return m_bHasAlpha; }
  bool isPremultipliedAlpha() const { return true; }

  static constexpr unsigned int kMaxSide = 16384;

 private:
  std::vector<unsigned char> m_pixels;
  unsigned int m_uWidth = 0;
  unsigned int m_uHeight = 0;
  bool m_bHasAlpha = false;
};

}  // namespace cc
