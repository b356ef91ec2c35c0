#include "tools/artgen/IconFile.h"

#include <cstdint>

namespace tools {

namespace {

void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

size_t maskRowBytes(int width) { return static_cast<size_t>((width + 31) / 32) * 4; }

size_t entryBytes(const Image& picture) {
  return 40 + static_cast<size_t>(picture.width()) * picture.height() * 4 + maskRowBytes(picture.width()) * picture.height();
}

}  // namespace

std::string IconFile::encode(const std::vector<Image>& pictures) {
  std::string out;
  put16(out, 0);  // reserved
  put16(out, 1);  // icon
  put16(out, static_cast<unsigned>(pictures.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (const Image& picture : pictures) {
    out += static_cast<char>(picture.width() >= 256 ? 0 : picture.width());
    out += static_cast<char>(picture.height() >= 256 ? 0 : picture.height());
    out += '\0';  // no palette
    out += '\0';
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(entryBytes(picture)));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(entryBytes(picture));
  }
  for (const Image& picture : pictures) {
    const int w = picture.width(), h = picture.height();
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h * 2));  // the colour rows and the mask rows
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(entryBytes(picture) - 40));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = picture.pixel(x, y);
        out += static_cast<char>(p[2]);
        out += static_cast<char>(p[1]);
        out += static_cast<char>(p[0]);
        out += static_cast<char>(p[3]);
      }
    }
    // The mask marks every pixel that is not fully opaque: readers that ignore the alpha channel
    // drop them, and SDL2_image, which makes unmasked pixels opaque, keeps their alpha.
    for (int y = h - 1; y >= 0; --y) {
      std::string row(maskRowBytes(w), '\0');
      for (int x = 0; x < w; ++x) {
        if (picture.alphaAt(x, y) < 255) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
      }
      out += row;
    }
  }
  return out;
}

}  // namespace tools
