#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools {

// Renders a TrueType font with FreeType into one page of white glyphs on transparency (so the engine
// can tint them), with an optional black outline around each glyph, and describes the page in the
// text BMFont format.
class BitmapFontMaker {
 public:
  struct Options {
    std::string fontPath;
    int pixelSize = 32;       // FreeType's nominal size in pixels
    int outline = 0;          // black border width in pixels; 0 for none
    int spacing = 2;          // transparent texels between glyphs on the page
    int pageWidth = 512;
    std::vector<unsigned> codepoints;  // empty: printable ASCII, 32 to 126
  };

  struct Glyph {
    unsigned id = 0;
    int x = 0;  // place on the page
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;  // from the pen position to the bitmap's left edge
    int yoffset = 0;  // from the line's top to the bitmap's top edge
    int xadvance = 0;
    Image bitmap;
  };

  struct Kerning {
    unsigned first = 0;
    unsigned second = 0;
    int amount = 0;
  };

  explicit BitmapFontMaker(Options options);

  // Renders every glyph and lays out the page. False, with the font file and the reason, on failure.
  [[nodiscard]] bool make(std::string* error);

  const Image& page() const { return m_page; }
  const std::vector<Glyph>& glyphs() const { return m_glyphs; }
  const std::vector<Kerning>& kernings() const { return m_kernings; }
  int lineHeight() const { return m_lineHeight; }
  int base() const { return m_base; }

  // The .fnt text; pageFileName is the page's name beside the .fnt.
  std::string fntText(const std::string& pageFileName) const;

 private:
  bool render(std::string* error);
  void layOut();

  Options m_options;
  std::string m_faceName;
  bool m_bold = false;
  bool m_italic = false;
  int m_lineHeight = 0;
  int m_base = 0;
  std::vector<Glyph> m_glyphs;
  std::vector<Kerning> m_kernings;
  Image m_page;
};

}  // namespace tools
