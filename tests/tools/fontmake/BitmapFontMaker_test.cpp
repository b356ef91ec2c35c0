/*
 * Renders a real font into a glyph page and checks the .fnt text, the page's texels and the error
 * messages. Each test fills Options and calls make, and the page, glyphs, kernings and text are
 * read only once it has succeeded. The text is parsed by the small helpers here, independently of
 * the maker, and its numbers are then compared with the page they describe.
 */
#include "tools/fontmake/BitmapFontMaker.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using tools::BitmapFontMaker;

namespace {

// The tests read this font from the system, so make fails where it is not installed at this path.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// key=value pairs of one .fnt line; quoted values lose their quotes.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
  std::map<std::string, std::string> fields;
  std::istringstream stream(line);
  std::string word;
  stream >> word;
  // The line's leading word has no key of its own, so it is stored under "#", and callers use it
  // to tell the kinds of line apart.
  fields["#"] = word;
  while (stream >> word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    std::string value = word.substr(equals + 1);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    fields[word.substr(0, equals)] = value;
  }
  return fields;
}

int intField(const std::map<std::string, std::string>& fields, const char* key) {
  const auto found = fields.find(key);
  // A missing field gives a large negative number, so lower-bound checks such as x >= 0 fail
  // instead of passing on a default of 0.
  return found == fields.end() ? -99999 : std::stoi(found->second);
}

}  // namespace

TEST(BitmapFontMaker, FntDescribesEveryPrintableAsciiGlyphInsideItsPage) {
  for (int outline : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "outline " << outline);
    BitmapFontMaker::Options options;
    options.fontPath = kFont;
    options.pixelSize = 24;
    options.outline = outline;
    options.pageWidth = 256;
    BitmapFontMaker maker(options);
    std::string error;
    ASSERT_TRUE(maker.make(&error)) << error;
    const std::string text = maker.fntText("font_page.png");

    std::istringstream lines(text);
    std::map<std::string, int> kinds;
    // Keyed by character code, so a repeated code would collapse into one entry and the size check
    // below would notice it.
    std::map<int, std::map<std::string, std::string>> chars;
    // The declared count starts at -1, so a text without a "chars" line cannot match.
    int scaleW = 0, scaleH = 0, base = 0, lineHeight = 0, declared = -1;
    for (std::string line; std::getline(lines, line);) {
      const auto fields = fieldsOf(line);
      const std::string& kind = fields.at("#");
      ++kinds[kind];
      if (kind == "common") {
        scaleW = intField(fields, "scaleW");
        scaleH = intField(fields, "scaleH");
        base = intField(fields, "base");
        lineHeight = intField(fields, "lineHeight");
        EXPECT_EQ(intField(fields, "pages"), 1);
      } else if (kind == "page") {
        EXPECT_EQ(fields.at("file"), "font_page.png");
        EXPECT_EQ(intField(fields, "id"), 0);
      } else if (kind == "chars") {
        declared = intField(fields, "count");
      } else if (kind == "char") {
        chars[intField(fields, "id")] = fields;
      }
    }
    EXPECT_EQ(kinds["info"], 1);
    EXPECT_EQ(kinds["common"], 1);
    EXPECT_EQ(kinds["kernings"], 1);
    EXPECT_EQ(scaleW, maker.page().width());
    EXPECT_EQ(scaleH, maker.page().height());
    EXPECT_GT(base, 0);
    EXPECT_GT(lineHeight, base);
    // No codepoints were set, so the default range is used: 32 to 126 is 95 characters.
    EXPECT_EQ(declared, 95);
    ASSERT_EQ(chars.size(), 95u);
    for (int c = 32; c <= 126; ++c) {
      SCOPED_TRACE(testing::Message() << "char " << c);
      ASSERT_EQ(chars.count(c), 1u);
      const auto& f = chars[c];
      const int x = intField(f, "x"), y = intField(f, "y"), w = intField(f, "width"), h = intField(f, "height");
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      EXPECT_LE(x + w, scaleW);
      EXPECT_LE(y + h, scaleH);
      EXPECT_GT(intField(f, "xadvance"), 0);
      EXPECT_EQ(intField(f, "page"), 0);
      // The glyph box lies within the line: nothing above its top or below its bottom.
      EXPECT_GE(intField(f, "yoffset"), 0);
      // One texel past the line height is tolerated at the bottom.
      EXPECT_LE(intField(f, "yoffset") + h, lineHeight + 1);
      // A space has no box to draw but must still advance the pen, which is why its advance is
      // checked before this point.
      if (c == ' ') {
        EXPECT_EQ(w, 0);
        continue;
      }
      ASSERT_GT(w, 0);
      int covered = 0;
      for (int py = y; py < y + h; ++py) {
        // At least one texel with some alpha must lie in the box, which catches coordinates that
        // point at an empty part of the page.
        for (int px = x; px < x + w; ++px) covered += maker.page().alphaAt(px, py) > 0 ? 1 : 0;
      }
      EXPECT_GT(covered, 0);
    }
  }
}

TEST(BitmapFontMaker, GlyphsAreWhiteWithAnOptionalDarkBorderAndNeverOverlap) {
  BitmapFontMaker::Options options;
  options.fontPath = kFont;
  options.pixelSize = 32;
  options.outline = 3;
  BitmapFontMaker maker(options);
  std::string error;
  ASSERT_TRUE(maker.make(&error)) << error;
  const auto& glyphs = maker.glyphs();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    for (size_t j = i + 1; j < glyphs.size(); ++j) {
      const auto& a = glyphs[i];
      const auto& b = glyphs[j];
      // Glyphs without width take no room on the page, so their position does not matter.
      if (a.width == 0 || b.width == 0) continue;
      // Boxes may touch: one ending at x 10 and another starting at 10 are apart.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << a.id << " and " << b.id;
    }
  }
  // 'O' holds pure white texels (the fill) and opaque dark ones (the border).
  for (const auto& glyph : glyphs) {
    if (glyph.id != 'O') continue;
    bool white = false, dark = false;
    for (int y = 0; y < glyph.height; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        const std::uint8_t* p = maker.page().pixel(glyph.x + x, glyph.y + y);
        white = white || (p[3] == 255 && p[0] == 255);
        // Red can stand for the whole colour because the next check demands equal channels in
        // every texel. That check also allows the greys between fill and border.
        dark = dark || (p[3] == 255 && p[0] < 40);
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
      }
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(dark);
  }
  // The pairs come from the font itself, so this relies on the chosen font having kerning.
  EXPECT_FALSE(maker.kernings().empty());
}

TEST(BitmapFontMaker, ReportsTheFontAndTheReason) {
  struct Case {
    std::string font;
    std::vector<unsigned> codepoints;
    const char* expected;
  };
  // The first case fails on the font, before its empty codepoint list matters. In the second, 65
  // is in the font, so the error must name the other code, which is printed in decimal: 0xE0FFF is
  // 921599.
  const Case cases[] = {
      {"/nonexistent/font.ttf", {}, "/nonexistent/font.ttf: not a font"},
      {kFont, {65, 0xE0FFF}, "no glyph for character 921599"},
  };
  for (const Case& c : cases) {
    BitmapFontMaker::Options options;
    options.fontPath = c.font;
    options.codepoints = c.codepoints;
    BitmapFontMaker maker(options);
    std::string error;
    EXPECT_FALSE(maker.make(&error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}
