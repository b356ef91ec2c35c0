#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Writes a PNG of straight-alpha pixels given by colourAt(x, y), rows from the top. False when SDL_image
// cannot write it.
inline bool writePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& colourAt) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      const Rgba colour = colourAt(x, y);
      row[x * 4 + 0] = colour.r;
      row[x * 4 + 1] = colour.g;
      row[x * 4 + 2] = colour.b;
      row[x * 4 + 3] = colour.a;
    }
  }
  const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return written;
}

inline bool writeSolidPng(const std::string& path, int width, int height, Rgba colour) {
  return writePng(path, width, height, [colour](int, int) { return colour; });
}

}  // namespace testing_support
