#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/textures/CCTexture2D.h"
#include "tests/engine/support/TestImages.h"

namespace testing_support {

// An autoreleased texture of premultiplied pixels given by colourAt(x, y), rows from the top.
inline cc::CCTexture2D* makeTexture(int width, int height, const std::function<Rgba(int, int)>& colourAt) {
  std::vector<std::uint8_t> bytes(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba colour = colourAt(x, y);
      std::uint8_t* out = &bytes[(static_cast<size_t>(y) * width + x) * 4];
      out[0] = colour.r;
      out[1] = colour.g;
      out[2] = colour.b;
      out[3] = colour.a;
    }
  }
  cc::CCTexture2D* texture = new cc::CCTexture2D();
  if (!texture->initWithData(bytes.data(), cc::kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(width),
                             static_cast<unsigned int>(height),
                             cc::CCSize(static_cast<float>(width), static_cast<float>(height)))) {
    texture->release();
    return nullptr;
  }
  texture->autorelease();
  return texture;
}

inline cc::CCTexture2D* makeSolidTexture(int width, int height, Rgba colour) {
  return makeTexture(width, height, [colour](int, int) { return colour; });
}

// Quadrants of an upright image: red top left, green top right, blue bottom left, white bottom right
// (rows from the top), so that any turn or mirror shows.
inline Rgba quadrant(int x, int y, int width, int height) {
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  if (!bottom) return right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
  return right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255};
}

}  // namespace testing_support
