/*
 * Turns text and a bitmap font into textured quads and adds them to the shared quad batch. Loading
 * and the layout setters end in relayout(), which decodes the string, lets breakLines() cut it
 * into lines, then walks the same codes again to place each quad in label space; draw() only
 * transforms and colours those quads. Both walks must move the pen by the same rules, or the
 * measured widths would no longer match the placed glyphs. Colour and opacity changes refresh one
 * vertex colour and need no new layout.
 */
#include "engine/text/CCLabelBMFont.h"

#include <algorithm>

#include "engine/gl/CCGL.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "engine/text/detail/BMFontConfiguration.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Code points of UTF-8 text; malformed bytes read as U+FFFD, one each.
void decodeUtf8(const std::string& text, std::vector<std::uint32_t>* codes) {
  codes->clear();
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      codes->push_back(lead);
      ++i;
      continue;
    }
    // Stays 0 for a stray continuation byte or a lead of 0xF8 and above, which makes the sequence
    // invalid below.
    int length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    }
    // The length is checked before the continuation bytes are read, so a sequence cut off by the
    // end of the text is not read past it.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= size;
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (next & 0x3F);
      }
    }
    if (!valid) {
      codes->push_back(kReplacement);
      // Only the lead byte is consumed, so the next byte is judged afresh: E2 41 gives U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    codes->push_back(code);
    i += static_cast<size_t>(length);
  }
}

}  // namespace

CCLabelBMFont::CCLabelBMFont() {
  m_bOpacityModifyRGB = true;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  updateVertexColour();
}

CCLabelBMFont::~CCLabelBMFont() {
  for (CCTexture2D* page : m_pages) CC_SAFE_RELEASE(page);
}

CCLabelBMFont* CCLabelBMFont::create() {
  CCLabelBMFont* label = new CCLabelBMFont();
  label->init();
  label->autorelease();
  return label;
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const char* fntFile, float width, CCTextAlignment alignment,
                                     const CCPoint& imageOffset) {
  CCLabelBMFont* label = new CCLabelBMFont();
  if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
    // Not yet autoreleased, so the label is still owned here and is deleted directly.
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool CCLabelBMFont::init() { return CCNodeRGBA::init(); }

bool CCLabelBMFont::initWithString(const char* text, const char* fntFile, float width, CCTextAlignment alignment,
                                   const CCPoint& imageOffset) {
  if (!CCNodeRGBA::init()) return false;
  const std::string file = fntFile != nullptr ? fntFile : "";
  std::shared_ptr<const detail::BMFontConfiguration> font = detail::BMFontConfiguration::load(file);
  if (font == nullptr) return false;
  // Pages are gathered in a local list, so a failed load leaves the label's earlier font, pages
  // and text in place.
  std::vector<CCTexture2D*> pages(font->pageFiles().size(), nullptr);
  bool loaded = true;
  for (size_t i = 0; i < pages.size() && loaded; ++i) {
    const std::string& pageFile = font->pageFiles()[i];
    // The entry stays null. The font's parser drops glyphs on such pages, so the layout never
    // looks one up.
    if (pageFile.empty()) continue;
    CCTexture2D* page = CCTextureCache::sharedTextureCache()->addImage(pageFile.c_str());
    if (page == nullptr) {
      debugLog("[CCLabelBMFont] %s: page %zu image %s cannot be loaded", file.c_str(), i, pageFile.c_str());
      loaded = false;
    } else if (static_cast<int>(page->getPixelsWide()) < font->scaleW() ||
               static_cast<int>(page->getPixelsHigh()) < font->scaleH()) {
      // Glyph regions were checked against the declared size, so a smaller image could leave some
      // of them outside the texture. A larger image is accepted, which is what makes imageOffset
      // useful.
      debugLog("[CCLabelBMFont] %s: page %zu image is %u x %u, smaller than the %d x %d the font declares",
               file.c_str(), i, page->getPixelsWide(), page->getPixelsHigh(), font->scaleW(), font->scaleH());
      loaded = false;
    } else {
      page->retain();
      pages[i] = page;
    }
  }
  if (!loaded) {
    for (CCTexture2D* page : pages) CC_SAFE_RELEASE(page);
    return false;
  }
  // The old pages go only after the new ones are retained, so a page used by both fonts keeps a
  // reference throughout.
  for (CCTexture2D* page : m_pages) CC_SAFE_RELEASE(page);
  m_pages.swap(pages);
  m_texelSizes.assign(m_pages.size(), CCSizeZero);
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i] == nullptr) continue;
    // Uses the real image size, not the declared one: in an image 256 pixels wide, x = 64 becomes
    // u = 0.25.
    m_texelSizes[i] = CCSize(1.0f / static_cast<float>(m_pages[i]->getPixelsWide()),
                             1.0f / static_cast<float>(m_pages[i]->getPixelsHigh()));
  }
  m_pConfiguration = std::move(font);
  m_sFntFile = file;
  // Every width of 0 or less is stored as the same value, so setWidth() sees no change between two
  // of them.
  m_fWidth = width > 0.0f ? width : kCCLabelAutomaticWidth;
  m_eAlignment = alignment;
  m_tImageOffset = imageOffset;
  m_sText = text != nullptr ? text : "";
  // Comes last because the layout reads the font, texel sizes, width, alignment, offset and text
  // set above.
  relayout();
  return true;
}

void CCLabelBMFont::setString(const char* text) {
  const char* wanted = text != nullptr ? text : "";
  if (m_sText == wanted) return;
  m_sText = wanted;
  relayout();
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment) {
  if (m_eAlignment == alignment) return;
  m_eAlignment = alignment;
  relayout();
}

void CCLabelBMFont::setWidth(float width) {
  const float wanted = width > 0.0f ? width : kCCLabelAutomaticWidth;
  if (m_fWidth == wanted) return;
  m_fWidth = wanted;
  relayout();
}

void CCLabelBMFont::setTracking(float tracking) {
  if (m_fTracking == tracking) return;
  m_fTracking = tracking;
  relayout();
}

void CCLabelBMFont::setColor(const ccColor3B& color) {
  CCNodeRGBA::setColor(color);
  // Follows the base call because it computes from the node's stored colour and opacity.
  updateVertexColour();
}

void CCLabelBMFont::setOpacity(unsigned char opacity) {
  CCNodeRGBA::setOpacity(opacity);
  updateVertexColour();
}

void CCLabelBMFont::updateVertexColour() {
  // Page images are premultiplied: opacity scales the colour too.
  const unsigned int a = m_cOpacity;
  // Adding 127 rounds to nearest: 200 at opacity 128 gives (25600 + 127) / 255 = 100, and opacity
  // 255 leaves the channel unchanged.
  m_tVertexColour.r = static_cast<unsigned char>((m_tColor.r * a + 127) / 255);
  m_tVertexColour.g = static_cast<unsigned char>((m_tColor.g * a + 127) / 255);
  m_tVertexColour.b = static_cast<unsigned char>((m_tColor.b * a + 127) / 255);
  m_tVertexColour.a = m_cOpacity;
}

void CCLabelBMFont::purgeCachedData() { detail::BMFontConfiguration::purgeCache(); }

// Each Line is a half-open range of m_codes without its newline or dropped space. With width 50
// and every advance 10, "hello world" fills 50 with "hello"; the space is let past the width, and
// 'w' then breaks the line at the space, giving two lines of width 50.
void CCLabelBMFont::breakLines(std::vector<Line>* lines) const {
  const detail::BMFontConfiguration& font = *m_pConfiguration;
  const bool kerns = font.hasKernings();
  const bool fixedWidth = m_fWidth > 0.0f;
  const size_t count = m_codes.size();
  size_t lineBegin = 0;
  size_t lastSpace = count;  // none
  float penAtLastSpace = 0.0f;
  float pen = 0.0f;
  bool empty = true;
  std::uint32_t previous = 0;
  size_t i = 0;
  auto startLine = [&](size_t at) {
    lineBegin = at;
    lastSpace = count;
    pen = 0.0f;
    empty = true;
  };
  while (i < count) {
    const std::uint32_t code = m_codes[i];
    if (code == '\n') {
      lines->push_back(Line{lineBegin, i, pen});
      // The next line begins after the newline, so text ending in '\n' gets an empty last line
      // that still adds to the height.
      startLine(++i);
      continue;
    }
    const detail::BMFontGlyph* glyph = font.glyph(code);
    // Skipped without touching previous, so kerning applies between the glyphs on either side.
    // relayout() does the same.
    if (glyph == nullptr) {
      ++i;
      continue;
    }
    float step = static_cast<float>(glyph->xAdvance);
    // Tracking and kerning belong to the gap before a glyph, so a line's first glyph gets neither:
    // advances 10 and 10 with tracking 2 and kerning -1 measure 21.
    if (!empty) {
      step += m_fTracking;
      if (kerns) step += static_cast<float>(font.kerning(previous, code));
    }
    // The empty test puts at least one glyph on each line, even one wider than the line; without
    // it the loop would never move on.
    if (fixedWidth && !empty && code != ' ' && pen + step > m_fWidth) {
      // Break at the last space (dropped), or before this glyph in a word wider than the line.
      if (lastSpace < count) {
        lines->push_back(Line{lineBegin, lastSpace, penAtLastSpace});
        // Goes back to just after the space, so the codes of the unfinished word are measured
        // again on the new line. Of several spaces in a row only the last is dropped; the earlier
        // ones count in the width.
        i = lastSpace + 1;
      } else {
        lines->push_back(Line{lineBegin, i, pen});
      }
      startLine(i);
      continue;
    }
    if (code == ' ') {
      lastSpace = i;
      penAtLastSpace = pen;
    }
    pen += step;
    empty = false;
    previous = code;
    ++i;
  }
  // Pushed even when empty, so there is always at least one line.
  lines->push_back(Line{lineBegin, count, pen});
}

void CCLabelBMFont::relayout() {
  m_glyphs.clear();
  if (m_pConfiguration == nullptr || m_sText.empty()) {
    setContentSize(CCSizeZero);
    return;
  }
  const detail::BMFontConfiguration& font = *m_pConfiguration;
  decodeUtf8(m_sText, &m_codes);

  std::vector<Line> lines;
  breakLines(&lines);
  // Starting from 0 keeps the box from going negative when negative tracking makes line widths
  // negative.
  float boxWidth = m_fWidth > 0.0f ? m_fWidth : 0.0f;
  if (m_fWidth <= 0.0f) {
    for (const Line& line : lines) boxWidth = std::max(boxWidth, line.width);
  }
  const float lineHeight = static_cast<float>(font.lineHeight());
  const float boxHeight = lineHeight * static_cast<float>(lines.size());

  const bool kerns = font.hasKernings();
  size_t missing = 0;
  std::uint32_t firstMissing = 0;
  m_glyphs.reserve(m_codes.size());
  for (size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const Line& line = lines[lineIndex];
    float pen = 0.0f;
    if (m_eAlignment == kCCTextAlignmentCenter) {
      // With a box of 100 and a line of 60, centring starts the pen at 20 and right alignment at
      // 40.
      pen = (boxWidth - line.width) / 2.0f;
    } else if (m_eAlignment == kCCTextAlignmentRight) {
      pen = boxWidth - line.width;
    }
    // y grows upwards from the bottom of the box: two lines of height 20 have their tops at 40 and
    // 20.
    const float top = boxHeight - lineHeight * static_cast<float>(lineIndex);
    bool first = true;
    std::uint32_t previous = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const std::uint32_t code = m_codes[i];
      const detail::BMFontGlyph* glyph = font.glyph(code);
      if (glyph == nullptr) {
        // Carriage returns are dropped silently, so text with CRLF line ends logs nothing.
        if (code != '\r' && code != '\n') {
          if (missing++ == 0) firstMissing = code;
        }
        continue;
      }
      if (!first) {
        pen += m_fTracking;
        if (kerns) pen += static_cast<float>(font.kerning(previous, code));
      }
      first = false;
      previous = code;
      // A glyph without area, such as a space, makes no quad but still moves the pen below.
      if (glyph->width > 0 && glyph->height > 0) {
        const CCSize& perTexel = m_texelSizes[static_cast<size_t>(glyph->page)];
        const float left = pen + static_cast<float>(glyph->xOffset);
        const float right = left + static_cast<float>(glyph->width);
        // The font measures yOffset downwards, so it is subtracted: top 40, offset 3 and height 12
        // span 37 down to 25.
        const float upper = top - static_cast<float>(glyph->yOffset);
        const float lower = upper - static_cast<float>(glyph->height);
        const float u0 = (static_cast<float>(glyph->x) + m_tImageOffset.x) * perTexel.width;
        const float u1 = (static_cast<float>(glyph->x + glyph->width) + m_tImageOffset.x) * perTexel.width;
        const float v0 = (static_cast<float>(glyph->y) + m_tImageOffset.y) * perTexel.height;
        const float v1 = (static_cast<float>(glyph->y + glyph->height) + m_tImageOffset.y) * perTexel.height;
        Glyph out;
        out.page = glyph->page;
        // Page rows count from the top, so the lower corners take the larger v. The white here is
        // a placeholder that draw() replaces.
        out.quad.bl = QuadVertex{left, lower, 255, 255, 255, 255, u0, v1};
        out.quad.br = QuadVertex{right, lower, 255, 255, 255, 255, u1, v1};
        out.quad.tl = QuadVertex{left, upper, 255, 255, 255, 255, u0, v0};
        out.quad.tr = QuadVertex{right, upper, 255, 255, 255, 255, u1, v0};
        m_glyphs.push_back(out);
      }
      pen += static_cast<float>(glyph->xAdvance);
    }
  }
  if (missing > 0) {
    debugLog("[CCLabelBMFont] %s has no glyph for U+%04X: %zu characters of the text not shown", m_sFntFile.c_str(),
             static_cast<unsigned int>(firstMissing), missing);
  }
  setContentSize(CCSize(boxWidth, boxHeight));
}

void CCLabelBMFont::draw() {
  if (m_glyphs.empty()) return;
  const bool contextAvailable = ccGLContextAvailable();
  CCGLProgram* program = CCShaderCache::sharedShaderCache()->spriteProgram();
  const ccBlendFunc blend{CC_BLEND_SRC, CC_BLEND_DST};
  // Eye space: the model-view's 2D part applied to each corner, as the sprite does.
  const float* m = kmGLTopMatrix(KM_GL_MODELVIEW).mat;
  QuadBatch& batch = QuadBatch::shared();
  // No glyph has page -1, so the first one always fetches a state; later glyphs fetch again only
  // when the page changes.
  int statePage = -1;
  QuadBatchState state{nullptr, 0, program, blend};
  for (const Glyph& glyph : m_glyphs) {
    if (glyph.page != statePage) {
      state = m_pages[static_cast<size_t>(glyph.page)]->batchState(program, blend);
      statePage = glyph.page;
    }
    // A page without a texture name is skipped while a context exists; with no context its quads
    // are still appended.
    if (state.textureName == 0 && contextAvailable) continue;
    Quad* out = batch.appendQuad(state);
    *out = glyph.quad;
    // Only the batch's copy is changed, so m_glyphs stays in label space for the next draw. The
    // matrix is column-major, with the translation in m[12] and m[13].
    for (QuadVertex* vertex : {&out->bl, &out->br, &out->tl, &out->tr}) {
      const float x = vertex->x;
      const float y = vertex->y;
      vertex->x = m[0] * x + m[4] * y + m[12];
      vertex->y = m[1] * x + m[5] * y + m[13];
      vertex->r = m_tVertexColour.r;
      vertex->g = m_tVertexColour.g;
      vertex->b = m_tVertexColour.b;
      vertex->a = m_tVertexColour.a;
    }
  }
}

}  // namespace cc
