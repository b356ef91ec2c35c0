#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools {

// The Windows icon container with one 32-bit BMP entry per picture (BGRA rows bottom first, then the
// 1-bit AND mask), which both Windows and SDL2_image read.
class IconFile {
 public:
  // The .ico bytes for square pictures of at most 256 pixels, in the order given. SDL2_image loads
  // the first entry, so the largest should come first.
  static std::string encode(const std::vector<Image>& pictures);
};

}  // namespace tools
