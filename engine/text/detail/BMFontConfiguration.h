#pragma once
// Internal to engine/text: a bitmap font read from its text .fnt file, shared by the labels that use it.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cc {
namespace detail {

// One character of the font: its region of a page (texels, rows from the top), where it sits
// relative to the pen (x right, y down from the line's top) and how far it moves the pen.
struct BMFontGlyph {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
  int page = 0;
};

class BMFontConfiguration {
 public:
  // The font of a .fnt file (path as CCFileUtils resolves it), read on first use and kept under its
  // full path. Null, with a log line naming the file and the reason, when it cannot be read or is not
  // a font (no "common" line, no page file). Characters that cannot be drawn (on a page without a
  // file, or outside their page) are left out with one log line.
  static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntPath);
  // Forgets every font read so far; labels keep the ones they use.
  static void purgeCache();

  const std::string& path() const { return m_path; }
  int lineHeight() const { return m_lineHeight; }
  int base() const { return m_base; }
  // The page size the font declares (0 when it declares none).
  int scaleW() const { return m_scaleW; }
  int scaleH() const { return m_scaleH; }
  // Full paths of the page images by page id; empty where the font names no file.
  const std::vector<std::string>& pageFiles() const { return m_pageFiles; }

  // The glyph of a code point, or null.
  const BMFontGlyph* glyph(std::uint32_t code) const {
    if (code < kDirectGlyphs) return m_hasDirect[code] ? &m_direct[code] : nullptr;
    const auto found = m_glyphs.find(code);
    return found == m_glyphs.end() ? nullptr : &found->second;
  }
  bool hasKernings() const { return m_bHasKernings; }
  // The pen adjustment between two code points, 0 when the font gives none.
  int kerning(std::uint32_t first, std::uint32_t second) const {
    if (first < kDirectKernings && second < kDirectKernings) {
      const std::int16_t direct = m_directKernings[first * kDirectKernings + second];
      if (direct != kKerningElsewhere) return direct;
    }
    const auto found = m_kernings.find((static_cast<std::uint64_t>(first) << 32) | second);
    return found == m_kernings.end() ? 0 : found->second;
  }

 private:
  static constexpr std::uint32_t kDirectGlyphs = 256;
  // Pairs of ASCII characters, where most kerning happens, are looked up without hashing.
  static constexpr std::uint32_t kDirectKernings = 128;
  // In the direct table: an amount too large for it, kept in m_kernings.
  static constexpr std::int16_t kKerningElsewhere = INT16_MIN;

  BMFontConfiguration() = default;
  bool parse(const std::string& contents, const std::string& givenPath);
  void addGlyph(std::uint32_t code, const BMFontGlyph& glyph);
  void addKerning(std::uint32_t first, std::uint32_t second, int amount);

  std::string m_path;
  int m_lineHeight = 0;
  int m_base = 0;
  int m_scaleW = 0;
  int m_scaleH = 0;
  std::vector<std::string> m_pageFiles;
  BMFontGlyph m_direct[kDirectGlyphs];  // code points below 256, the common case, without hashing
  bool m_hasDirect[kDirectGlyphs] = {};
  std::unordered_map<std::uint32_t, BMFontGlyph> m_glyphs;  // the others
  std::unordered_map<std::uint64_t, int> m_kernings;        // by (first << 32 | second), the others
  std::int16_t m_directKernings[kDirectKernings * kDirectKernings] = {};
  bool m_bHasKernings = false;
};

}  // namespace detail
}  // namespace cc
