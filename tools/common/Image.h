#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A straight-alpha RGBA8 picture, rows top first. The tools write PNGs in this form; the engine
// premultiplies when it loads them.
class Image {
 public:
  Image() = default;
  Image(int width, int height) : m_width(width), m_height(height), m_pixels(pixelCount(width, height) * 4, 0) {}

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool empty() const { return m_width <= 0 || m_height <= 0; }

  std::uint8_t* pixel(int x, int y) { return &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const { return &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4]; }
  std::uint8_t alphaAt(int x, int y) const { return pixel(x, y)[3]; }
  const std::vector<std::uint8_t>& bytes() const { return m_pixels; }
  std::vector<std::uint8_t>& bytes() { return m_pixels; }

  // Copies source's rectangle (sx, sy, w, h) to (dx, dy); the caller keeps both inside.
  void blit(const Image& source, int sx, int sy, int w, int h, int dx, int dy);
  // The picture turned a quarter turn clockwise (its width becomes its height).
  Image rotatedClockwise() const;

 private:
  static size_t pixelCount(int width, int height) {
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
  }

  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_pixels;  // RGBA, straight alpha
};

// Reads any PNG as RGBA8. False, with the file and the reason in *error, when it cannot.
[[nodiscard]] bool readPng(const std::string& path, Image* image, std::string* error);

// Writes an RGBA8 PNG with fixed compression settings and no time stamp, so the same picture always
// gives the same bytes. False, with the file and the reason in *error, when it cannot.
[[nodiscard]] bool writePng(const std::string& path, const Image& image, std::string* error);

// Writes text or bytes to a file, replacing it. False with the reason in *error.
[[nodiscard]] bool writeFile(const std::string& path, const std::string& contents, std::string* error);

}  // namespace tools
