#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/QuadBatch.h"
#include "engine/scene/CCNodeRGBA.h"

namespace cc {

class CCTexture2D;
namespace detail {
class BMFontConfiguration;
}

enum CCTextAlignment {
  kCCTextAlignmentLeft,
  kCCTextAlignmentCenter,
  kCCTextAlignmentRight,
};

// The label's width follows its longest line.
constexpr float kCCLabelAutomaticWidth = -1.0f;

// Text drawn with a bitmap font in the text .fnt format (info, common, page, chars, char, kernings,
// kerning lines; pages beside the .fnt). The glyphs are quads of the label itself, not child nodes,
// and the label is no sprite.
//
// Layout: lines are lineHeight apart, the first at the top of the text box; '\n' starts a new line
// and, with a fixed width, a line that would pass the width breaks at its last space (or, in a word
// longer than the width, before the glyph that passes it). A line is as wide as the pen has moved:
// each glyph's advance plus kerning, plus the tracking between glyphs. The text box, which is the
// content size, is the fixed width (or the longest line) by the lines' total height; alignment
// places each line within it. Characters the font lacks are left out with a log line. Colour and
// opacity apply to every glyph. Anchor (0.5, 0.5).
class CCLabelBMFont : public CCNodeRGBA {
 public:
  CCLabelBMFont();
  ~CCLabelBMFont() override;

  // A label with no font: it shows nothing.
  static CCLabelBMFont* create();
  // Null, with a log line, when the font file or one of its page images cannot be read.
  static CCLabelBMFont* create(const char* text, const char* fntFile, float width = kCCLabelAutomaticWidth,
                               CCTextAlignment alignment = kCCTextAlignmentLeft,
                               const CCPoint& imageOffset = CCPointZero);
  bool init() override;
  // imageOffset moves every glyph's region within its page (a font packed into a larger image).
  bool initWithString(const char* text, const char* fntFile, float width, CCTextAlignment alignment,
                      const CCPoint& imageOffset);

  // Lays the text out again only when it differs from the current one.
  void setString(const char* text);
  void setString(const std::string& text) { setString(text.c_str()); }
  const char* getString() const { return m_sText.c_str(); }

  void setAlignment(CCTextAlignment alignment);
  CCTextAlignment getAlignment() const { return m_eAlignment; }
  // Points; kCCLabelAutomaticWidth (or any value of 0 or less) for no fixed width.
  void setWidth(float width);
  float getWidth() const { return m_fWidth; }
  // Engine addition: extra points of advance after every glyph but the last of its line (negative
  // draws them closer). 0 by default.
  void setTracking(float tracking);
  float getTracking() const { return m_fTracking; }

  void setColor(const ccColor3B& color) override;
  void setOpacity(unsigned char opacity) override;

  void draw() override;

  // Engine additions for tests and tools: the glyphs laid out, in text order (characters without a
  // picture, such as spaces, have none), as quads in the label's own space (positions in points,
  // texture coordinates of their page).
  unsigned int getGlyphCount() const { return static_cast<unsigned int>(m_glyphs.size()); }
  const Quad& getGlyphQuad(unsigned int index) const { return m_glyphs[index].quad; }
  int getGlyphPage(unsigned int index) const { return m_glyphs[index].page; }
  // Drops the fonts read so far (labels keep theirs).
  static void purgeCachedData();

 private:
  struct Glyph {
    Quad quad;
    int page;
  };

  struct Line {
    size_t begin, end;  // code indexes
    float width;        // points
  };

  void relayout();
  // The lines of m_codes and their widths.
  void breakLines(std::vector<Line>* lines) const;
  void updateVertexColour();

  std::shared_ptr<const detail::BMFontConfiguration> m_pConfiguration;  // shared with the font cache
  std::vector<CCTexture2D*> m_pages;                                    // retained; null where the font has none
  std::vector<CCSize> m_texelSizes;  // per page, the size of one texel in texture coordinates
  std::string m_sText;
  std::string m_sFntFile;
  CCTextAlignment m_eAlignment = kCCTextAlignmentLeft;
  float m_fWidth = kCCLabelAutomaticWidth;
  float m_fTracking = 0.0f;  // points
  CCPoint m_tImageOffset;
  std::vector<Glyph> m_glyphs;
  std::vector<std::uint32_t> m_codes;  // scratch for the layout
  QuadVertex m_tVertexColour{};        // colour bytes every glyph is drawn with
};

}  // namespace cc
