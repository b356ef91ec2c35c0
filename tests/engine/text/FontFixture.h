#pragma once

#include <string>

#include "tests/engine/support/TestImages.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// A small bitmap font written into a temporary folder: a 64 x 64 page, line height 16, base 12.
//   'A' at (0, 0) 8 x 10, offset (1, 2), advance 10: red
//   'B' at (8, 0) 6 x 10, offset (0, 2), advance 8: green
//   ' ' no picture, advance 5
//   U+00E9 at (16, 0) 4 x 4, offset (0, 0), advance 6: blue
//   kerning A then B: -2
// The rest of the page is transparent.
class FontFixture {
 public:
  explicit FontFixture(const std::string& extraLines = "") {
    writePng(m_folder.file("page.png"), 64, 64, [](int x, int y) {
      if (y < 10 && x < 8) return Rgba{255, 0, 0, 255};
      if (y < 10 && x >= 8 && x < 14) return Rgba{0, 255, 0, 255};
      if (y < 4 && x >= 16 && x < 20) return Rgba{0, 0, 255, 255};
      return Rgba{0, 0, 0, 0};
    });
    m_folder.write("font.fnt", text() + extraLines);
  }

  static std::string text() {
    return "info face=\"Test\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
           "padding=0,0,0,0 spacing=1,1\n"
           "common lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1 packed=0\n"
           "page id=0 file=\"page.png\"\n"
           "chars count=4\n"
           "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
           "char id=66 x=8 y=0 width=6 height=10 xoffset=0 yoffset=2 xadvance=8 page=0 chnl=15\n"
           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
           "char id=233 x=16 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
  }

  const TempFolder& folder() const { return m_folder; }
  std::string fnt() const { return m_folder.file("font.fnt"); }

 private:
  TempFolder m_folder;
};

}  // namespace testing_support
