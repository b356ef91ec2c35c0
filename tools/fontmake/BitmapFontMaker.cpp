/*
 * Renders the chosen characters of a font with FreeType, optionally with a dark border, packs them
 * into one page image and describes that page as bitmap font text. The constructor puts the
 * character list in order; make() checks the options, then render() fills in the glyphs, kernings
 * and line measures, and layOut() gives the glyphs their places and draws the page. fntText()
 * reports what these left in the members, so it is meaningful after make() has returned true. The
 * glyph list stays in character order throughout.
 */
#include "tools/fontmake/BitmapFontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace tools {

namespace {

// 26.6 fixed point to whole pixels, rounding half away from zero.
int pixels(FT_Pos value) { return static_cast<int>(value >= 0 ? (value + 32) >> 6 : -((-value + 32) >> 6)); }

// Owns what FreeType hands out, so every early return frees it.
struct Library {
  // In render() the library is declared before the face and the stroker. Locals are destroyed in
  // reverse order, so both are released while the library they belong to still exists.
  FT_Library handle = nullptr;
  ~Library() {
    if (handle) FT_Done_FreeType(handle);
  }
};
struct Face {
  FT_Face handle = nullptr;
  ~Face() {
    if (handle) FT_Done_Face(handle);
  }
};
// Stays null when no outline is wanted, and then nothing is released.
struct Stroker {
  FT_Stroker handle = nullptr;
  ~Stroker() {
    if (handle) FT_Stroker_Done(handle);
  }
};
// Converting or stroking a glyph replaces the handle and destroys the glyph it held before. The
// destructor therefore frees whatever the handle points to at the end.
struct GlyphHandle {
  FT_Glyph handle = nullptr;
  ~GlyphHandle() {
    if (handle) FT_Done_Glyph(handle);
  }
};

// A rendered coverage bitmap and where its top-left corner sits relative to the pen on the baseline
// (top counts upwards).
struct Coverage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> values;
  // Answers 0 outside the bitmap, so the fill and its border can be read over one common box
  // although their own boxes differ. An empty coverage reads as 0 everywhere, which is how a
  // missing border drops out of the blending.
  unsigned char at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return values[static_cast<size_t>(y) * width + x];
  }
};

// Takes the address of the handle because the final 1 has FreeType destroy the outline glyph and
// put a bitmap glyph in its place; the cast below relies on that. A glyph without pixels succeeds
// with an empty coverage.
bool toCoverage(FT_Glyph* glyph, Coverage* out) {
  if (FT_Glyph_To_Bitmap(glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return false;
  const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(*glyph);
  const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
  // The copy below expects one byte a pixel and rows stored from the top down, which a negative
  // pitch would reverse.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) return false;
  out->left = bitmapGlyph->left;
  out->top = bitmapGlyph->top;
  out->width = static_cast<int>(bitmap.width);
  out->height = static_cast<int>(bitmap.rows);
  out->values.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
  for (int y = 0; y < out->height; ++y) {
    for (int x = 0; x < out->width; ++x) {
      // FreeType's rows may be padded, so the source steps by pitch while the copy is packed by
      // width.
      out->values[static_cast<size_t>(y) * out->width + x] = bitmap.buffer[y * bitmap.pitch + x];
    }
  }
  return true;
}

// A code point of 0 means the error concerns the font as a whole. Otherwise the character is given
// as a decimal number, 233 for an e with acute accent.
std::string fontError(const std::string& path, const char* what, unsigned codepoint = 0) {
  std::string message = path + ": " + what;
  if (codepoint != 0) message += " for character " + std::to_string(codepoint);
  return message;
}

}  // namespace

// An empty list stands for printable ASCII, 32 to 126, which is 95 characters. Sorting and
// dropping duplicates gives each character one glyph and one line in the text, and makes the
// output independent of the order in which the characters were given.
BitmapFontMaker::BitmapFontMaker(Options options) : m_options(std::move(options)) {
  if (m_options.codepoints.empty()) {
    for (unsigned c = 32; c <= 126; ++c) m_options.codepoints.push_back(c);
  }
  std::sort(m_options.codepoints.begin(), m_options.codepoints.end());
  m_options.codepoints.erase(std::unique(m_options.codepoints.begin(), m_options.codepoints.end()),
                             m_options.codepoints.end());
}

// On false, error holds the reason, so it must not be null. Once rendering has succeeded the
// layout has no failure of its own to report.
bool BitmapFontMaker::make(std::string* error) {
  if (m_options.pixelSize < 4 || m_options.pixelSize > 512) {
    *error = "the pixel size must lie between 4 and 512";
    return false;
  }
  if (m_options.outline < 0 || m_options.spacing < 0 || m_options.pageWidth < 16) {
    *error = "outline and spacing must not be negative, and the page at least 16 wide";
    return false;
  }
  if (!render(error)) return false;
  layOut();
  return true;
}

bool BitmapFontMaker::render(std::string* error) {
  const std::string& path = m_options.fontPath;
  Library library;
  if (FT_Init_FreeType(&library.handle) != 0) {
    *error = "FreeType does not start";
    return false;
  }
  Face face;
  // Face 0 is the first one, also in a file that holds several.
  if (FT_New_Face(library.handle, path.c_str(), 0, &face.handle) != 0) {
    *error = fontError(path, "not a font FreeType can open");
    return false;
  }
  // A width of 0 tells FreeType to use the height for both.
  if (FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(m_options.pixelSize)) != 0) {
    *error = fontError(path, "the size cannot be set");
    return false;
  }
  // A font may come without a family name, and a null pointer must not be assigned to a string.
  m_faceName = face.handle->family_name ? face.handle->family_name : "";
  m_bold = (face.handle->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  m_italic = (face.handle->style_flags & FT_STYLE_FLAG_ITALIC) != 0;

  Stroker stroker;
  const int outline = m_options.outline;
  if (outline > 0) {
    if (FT_Stroker_New(library.handle, &stroker.handle) != 0) {
      *error = "FreeType cannot make a stroker";
      return false;
    }
    // The radius is in 26.6 units, 64 to a pixel, so an outline of 2 is passed as 128.
    FT_Stroker_Set(stroker.handle, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }

  const FT_Size_Metrics& metrics = face.handle->size->metrics;
  // The outline grows every glyph by its width on each side; the line grows with it.
  m_base = pixels(metrics.ascender) + outline;
  // With an ascender of 30, a height of 38 and an outline of 2, the baseline lies 32 below the top
  // of the line and lines are 42 apart.
  m_lineHeight = pixels(metrics.height) + 2 * outline;

  // Cleared so that a second make() does not append to the first one's glyphs.
  m_glyphs.clear();
  for (unsigned codepoint : m_options.codepoints) {
    const FT_UInt index = FT_Get_Char_Index(face.handle, codepoint);
    // Index 0 means the font has no such character. That stops the whole font, the space excepted.
    if (index == 0 && codepoint != 32) {
      *error = fontError(path, "no glyph", codepoint);
      return false;
    }
    // Embedded bitmaps are refused because the stroker needs an outline to work on.
    if (FT_Load_Glyph(face.handle, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
      *error = fontError(path, "the glyph does not load", codepoint);
      return false;
    }
    Glyph glyph;
    glyph.id = codepoint;
    // The advance grows by one outline, not by two as the line height does: 20 pixels with an
    // outline of 2 become 22.
    glyph.xadvance = pixels(face.handle->glyph->advance.x) + outline;

    GlyphHandle fillGlyph;
    if (FT_Get_Glyph(face.handle->glyph, &fillGlyph.handle) != 0) {
      *error = fontError(path, "the glyph cannot be copied", codepoint);
      return false;
    }
    Coverage fill, border;
    if (!toCoverage(&fillGlyph.handle, &fill)) {
      *error = fontError(path, "the glyph does not render", codepoint);
      return false;
    }
    if (outline > 0) {
      // A second copy is taken from the face's slot, because rendering the fill used up the first.
      // The arguments 0 and 1 ask for the outer border and for the unstroked copy to be destroyed.
      GlyphHandle borderGlyph;
      if (FT_Get_Glyph(face.handle->glyph, &borderGlyph.handle) != 0 ||
          FT_Glyph_StrokeBorder(&borderGlyph.handle, stroker.handle, 0, 1) != 0 ||
          !toCoverage(&borderGlyph.handle, &border)) {
        *error = fontError(path, "the outline does not render", codepoint);
        return false;
      }
    }
    // One box holding the fill and its border.
    const bool hasBorder = border.width > 0 && border.height > 0;
    const bool hasFill = fill.width > 0 && fill.height > 0;
    if (hasFill || hasBorder) {
      // Tops count upwards from the baseline, so the bottom is top minus height. A fill at left 1,
      // top 20, sized 10 x 20, and a border at left -1, top 22, sized 14 x 24, span -1 to 13
      // across and 22 down to -2, a box of 14 x 24.
      int left = hasFill ? fill.left : border.left, top = hasFill ? fill.top : border.top;
      int right = hasFill ? fill.left + fill.width : border.left + border.width;
      int bottom = hasFill ? fill.top - fill.height : border.top - border.height;
      if (hasBorder) {
        left = std::min(left, border.left);
        top = std::max(top, border.top);
        right = std::max(right, border.left + border.width);
        bottom = std::min(bottom, border.top - border.height);
      }
      glyph.width = right - left;
      glyph.height = top - bottom;
      glyph.xoffset = left;
      // Turns the height above the baseline into a distance down from the top of the line: with a
      // base of 32 and a top of 22, the glyph starts 10 pixels down.
      glyph.yoffset = m_base - top;
      glyph.bitmap = Image(glyph.width, glyph.height);
      // x and y count from the box's top-left corner and are shifted into each coverage's own
      // grid. With the box top at 22 and the fill top at 20, box row 0 is fill row -2, which reads
      // as 0, and box row 2 is the fill's first row.
      for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
          // White fill over a black border: tinting colours the fill and leaves the border dark.
          const float f = fill.at(x + left - fill.left, y + fill.top - top) / 255.0f;
          const float b = border.at(x + left - border.left, y + border.top - top) / 255.0f;
          // The fill covers the border, which shows through only as far as the fill is not opaque.
          const float alpha = f + b * (1.0f - f);
          std::uint8_t* p = glyph.bitmap.pixel(x, y);
          // Colour is stored without alpha multiplied in, so the white share is divided by the
          // total. A fill of 51/255 over a full border gives grey 51 and alpha 255; without a
          // border it gives grey 255 and alpha 51. Where alpha is 0 the pixel becomes transparent
          // white, which also avoids dividing by zero.
          const std::uint8_t grey = alpha > 0 ? static_cast<std::uint8_t>(std::lround(255.0f * f / alpha)) : 255;
          p[0] = p[1] = p[2] = grey;
          p[3] = static_cast<std::uint8_t>(std::lround(255.0f * alpha));
        }
      }
    }
    // Glyphs with nothing to draw are kept as well, since text still needs their advance.
    m_glyphs.push_back(std::move(glyph));
  }

  m_kernings.clear();
  if (FT_HAS_KERNING(face.handle)) {
    for (unsigned first : m_options.codepoints) {
      // Kerning depends on the order of the pair, so both orders are looked up: 95 characters mean
      // 9025 lookups.
      for (unsigned second : m_options.codepoints) {
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face.handle, FT_Get_Char_Index(face.handle, first), FT_Get_Char_Index(face.handle, second),
                           FT_KERNING_DEFAULT, &delta) != 0) {
          // A pair that cannot be looked up goes without kerning instead of failing the font.
          continue;
        }
        const int amount = pixels(delta.x);
        // Pairs that round to zero would change nothing and are left out of the text.
        if (amount != 0) m_kernings.push_back({first, second, amount});
      }
    }
  }
  return true;
}

void BitmapFontMaker::layOut() {
  // Rows of glyphs, tallest first (then by character), so each row wastes little height.
  std::vector<size_t> order(m_glyphs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices, not the glyphs. Characters are unique, so ties in height are settled completely
  // and the same glyphs give the same page each time.
  std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    if (m_glyphs[a].height != m_glyphs[b].height) return m_glyphs[a].height > m_glyphs[b].height;
    return m_glyphs[a].id < m_glyphs[b].id;
  });
  const int spacing = m_options.spacing;
  const int pageWidth = m_options.pageWidth;
  int x = spacing, y = spacing, rowHeight = 0;
  for (size_t index : order) {
    Glyph& glyph = m_glyphs[index];
    if (glyph.width == 0 || glyph.height == 0) continue;  // nothing to draw: the space
    // The second condition keeps a glyph that is first in its row where it is, since a new row
    // would offer no more room. On a page 64 wide with spacing 1, glyphs 30 wide go to x 1 and 32;
    // the third would need 94 and starts a new row.
    if (x + glyph.width + spacing > pageWidth && x > spacing) {
      x = spacing;
      y += rowHeight + spacing;
      rowHeight = 0;
    }
    glyph.x = x;
    glyph.y = y;
    x += glyph.width + spacing;
    rowHeight = std::max(rowHeight, glyph.height);
  }
  // Counts the last row, which no wrap has added to y, and the gap below it.
  const int usedHeight = y + rowHeight + spacing;
  // The height doubles from 16 until the rows fit, so 100 used rows give 128. The width stays as
  // the options set it.
  int pageHeight = 16;
  while (pageHeight < usedHeight) pageHeight *= 2;
  m_page = Image(pageWidth, pageHeight);
  // Transparent texels are white too, so filtering at glyph edges never darkens the fill.
  for (int py = 0; py < pageHeight; ++py) {
    for (int px = 0; px < pageWidth; ++px) {
      std::uint8_t* p = m_page.pixel(px, py);
      p[0] = p[1] = p[2] = 255;
    }
  }
  // A second pass, because the page could not be made before its height was known.
  for (const Glyph& glyph : m_glyphs) {
    if (glyph.width > 0 && glyph.height > 0) {
      m_page.blit(glyph.bitmap, 0, 0, glyph.width, glyph.height, glyph.x, glyph.y);
    }
  }
}

std::string BitmapFontMaker::fntText(const std::string& pageFileName) const {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line,
                "info face=\"%s\" size=%d bold=%d italic=%d charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                "padding=0,0,0,0 spacing=%d,%d outline=%d\n",
                m_faceName.c_str(), m_options.pixelSize, m_bold ? 1 : 0, m_italic ? 1 : 0, m_options.spacing,
                m_options.spacing, m_options.outline);
  out += line;
  std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", m_lineHeight,
                m_base, m_page.width(), m_page.height());
  out += line;
  // Appended as a string, so the file name is not bound by the size of the line buffer.
  out += "page id=0 file=\"" + pageFileName + "\"\n";
  // The count includes characters without pixels, which get a line below too, so it matches the
  // number of char lines.
  out += "chars count=" + std::to_string(m_glyphs.size()) + "\n";
  for (const Glyph& glyph : m_glyphs) {
    std::snprintf(line, sizeof line,
                  "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                  glyph.id, glyph.x, glyph.y, glyph.width, glyph.height, glyph.xoffset, glyph.yoffset,
                  glyph.xadvance);
    out += line;
  }
  // Written even when there are no pairs, with a count of 0.
  out += "kernings count=" + std::to_string(m_kernings.size()) + "\n";
  for (const Kerning& kerning : m_kernings) {
    std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n", kerning.first, kerning.second,
                  kerning.amount);
    out += line;
  }
  return out;
}

}  // namespace tools
