/*
 * Reads the text .fnt format into lookup tables of glyphs, kernings and page paths, and shares
 * each finished font through one cache. load() resolves the path, returns a cached font if there
 * is one, and otherwise hands the file's text to parse(), which splits every line into a tag and
 * its fields. A font enters the cache only after parse() succeeds, so a failed one is read again
 * on the next request. The cache takes no lock, so callers must not use it from several threads at
 * once.
 */
#include "engine/text/detail/BMFontConfiguration.h"

#include <charconv>
#include <map>
#include <string_view>

#include "engine/platform/CCFileUtils.h"
#include "platform/DebugLog.h"

namespace cc {
namespace detail {

namespace {

// Pages beyond this id are refused: a font file naming page 2,000,000,000 must not allocate for it.
constexpr int kMaxPages = 256;

std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
  static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> fonts;
  return fonts;
}

// The key=value pairs of one line after its tag; values may be quoted.
class LineFields {
 public:
  // The fields are views into the text the line was cut from, so that text must outlive this
  // object. A line ' id=65 file="a b.png"' yields id with 65 and file with a b.png.
  explicit LineFields(std::string_view line) {
    size_t at = 0;
    while (at < line.size()) {
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      const size_t keyStart = at;
      while (at < line.size() && line[at] != '=' && line[at] != ' ' && line[at] != '\t') ++at;
      const std::string_view key = line.substr(keyStart, at - keyStart);
      // A word with no '=' is passed over, and trailing blanks end the loop here.
      if (at >= line.size() || line[at] != '=') continue;
      ++at;
      std::string_view value;
      if (at < line.size() && line[at] == '"') {
        // A quoted value may hold blanks and runs to the next quote, or to the end of the line if
        // there is none. No escapes are recognised.
        const size_t valueStart = ++at;
        while (at < line.size() && line[at] != '"') ++at;
        value = line.substr(valueStart, at - valueStart);
        if (at < line.size()) ++at;
      } else {
        const size_t valueStart = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        value = line.substr(valueStart, at - valueStart);
      }
      m_fields.emplace_back(key, value);
    }
  }

  bool has(std::string_view key) const { return find(key) != nullptr; }
  std::string_view text(std::string_view key) const {
    const std::string_view* value = find(key);
    return value ? *value : std::string_view();
  }
  // False when the key is missing or its value is not a whole number.
  bool number(std::string_view key, int* out) const {
    const std::string_view* value = find(key);
    if (value == nullptr || value->empty()) return false;
    const char* end = value->data() + value->size();
    const auto result = std::from_chars(value->data(), end, *out);
    // The whole value must be used up, so "12px" is refused; a minus sign is accepted.
    return result.ec == std::errc() && result.ptr == end;
  }

 private:
  // The first match wins when a key is repeated on a line.
  const std::string_view* find(std::string_view key) const {
    for (const auto& field : m_fields) {
      if (field.first == key) return &field.second;
    }
    return nullptr;
  }

  std::vector<std::pair<std::string_view, std::string_view>> m_fields;
};

}  // namespace

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntPath) {
  if (fntPath.empty()) {
    debugLog("[CCLabelBMFont] no font file given");
    return nullptr;
  }
  // Keying the cache by the resolved path lets different spellings of one file share a font.
  const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntPath);
  auto& fonts = cache();
  const auto found = fonts.find(fullPath);
  if (found != fonts.end()) return found->second;

  std::string contents;
  if (!CCFileUtils::sharedFileUtils()->getFileData(fullPath, contents)) {
    debugLog("[CCLabelBMFont] cannot read the font %s", fntPath.c_str());
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<BMFontConfiguration> font(new BMFontConfiguration());
  font->m_path = fullPath;
  // Gets the path as the caller gave it, because page images are resolved relative to that.
  if (!font->parse(contents, fntPath)) return nullptr;
  fonts.emplace(fullPath, font);
  return font;
}

void BMFontConfiguration::purgeCache() { cache().clear(); }

void BMFontConfiguration::addGlyph(std::uint32_t code, const BMFontGlyph& glyph) {
  // Must split codes at the same limit as glyph(), which looks in one table only. A code added
  // twice keeps the later glyph.
  if (code < kDirectGlyphs) {
    m_direct[code] = glyph;
    m_hasDirect[code] = true;
  } else {
    m_glyphs[code] = glyph;
  }
}

void BMFontConfiguration::addKerning(std::uint32_t first, std::uint32_t second, int amount) {
  m_bHasKernings = true;
  // For the pair 65, 86 the key is 65 << 32 | 86, and the direct index is 65 * 128 + 86 = 8406.
  const std::uint64_t key = (static_cast<std::uint64_t>(first) << 32) | second;
  if (first < kDirectKernings && second < kDirectKernings) {
    std::int16_t& direct = m_directKernings[first * kDirectKernings + second];
    // INT16_MIN is the marker itself, so it cannot be stored as an amount: -32768 and 40000 both
    // go to the map, while -3 fits here.
    if (amount > kKerningElsewhere && amount <= INT16_MAX) {
      direct = static_cast<std::int16_t>(amount);
      // An earlier line may have put a large amount for this pair in the map; erasing it keeps the
      // pair in one place.
      m_kernings.erase(key);
      return;
    }
    // Without the marker, kerning() would return the direct entry and never reach the map.
    direct = kKerningElsewhere;
  }
  m_kernings[key] = amount;
}

bool BMFontConfiguration::parse(const std::string& contents, const std::string& givenPath) {
  const char* name = givenPath.c_str();
  bool hasCommon = false;
  int declaredPages = 0;
  // Held back until the whole text is read, because checking a glyph needs the page files and the
  // declared page size.
  std::vector<std::pair<std::uint32_t, BMFontGlyph>> glyphs;
  int malformed = 0;

  size_t lineStart = 0;
  while (lineStart < contents.size()) {
    size_t lineEnd = contents.find('\n', lineStart);
    // The last line may lack a newline.
    if (lineEnd == std::string::npos) lineEnd = contents.size();
    std::string_view line(contents.data() + lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tagEnd = line.find_first_of(" \t");
    const std::string_view tag = line.substr(0, tagEnd);
    // A line that is only a tag has no fields; substr() with npos as its start would throw.
    const LineFields fields(tagEnd == std::string_view::npos ? std::string_view() : line.substr(tagEnd));

    // Tags not handled in this chain, such as info or chars, are ignored.
    if (tag == "common") {
      hasCommon = true;
      if (!fields.number("lineHeight", &m_lineHeight) || m_lineHeight < 0) {
        debugLog("[CCLabelBMFont] %s: no valid line height: read as 0", name);
        // The failed read may have left a negative or partly parsed number in the member.
        m_lineHeight = 0;
      }
      fields.number("base", &m_base);
      fields.number("scaleW", &m_scaleW);
      fields.number("scaleH", &m_scaleH);
      fields.number("pages", &declaredPages);
    } else if (tag == "page") {
      int id = -1;
      const std::string_view file = fields.text("file");
      if (!fields.number("id", &id) || id < 0 || id >= kMaxPages || file.empty()) {
        debugLog("[CCLabelBMFont] %s: a page line without a valid id and file is ignored", name);
        continue;
      }
      const std::string pagePath =
          CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(std::string(file), givenPath);
      // One page that cannot be resolved fails the whole font.
      if (pagePath.empty()) return false;  // CCFileUtils said why
      // Page lines may come in any order: id 2 first makes three entries, and 0 and 1 stay empty
      // until their own lines fill them.
      if (m_pageFiles.size() <= static_cast<size_t>(id)) m_pageFiles.resize(static_cast<size_t>(id) + 1);
      m_pageFiles[static_cast<size_t>(id)] = pagePath;
    } else if (tag == "char") {
      int id = -1;
      BMFontGlyph glyph;
      const bool complete = fields.number("id", &id) && fields.number("x", &glyph.x) && fields.number("y", &glyph.y) &&
                            fields.number("width", &glyph.width) && fields.number("height", &glyph.height) &&
                            fields.number("xoffset", &glyph.xOffset) && fields.number("yoffset", &glyph.yOffset) &&
                            fields.number("xadvance", &glyph.xAdvance);
      // A char line with no page field means page 0; an unreadable one becomes -1 so that the test
      // below refuses it.
      if (fields.has("page") && !fields.number("page", &glyph.page)) glyph.page = -1;
      if (!complete || id < 0 || glyph.x < 0 || glyph.y < 0 || glyph.width < 0 || glyph.height < 0 || glyph.page < 0) {
        ++malformed;
        continue;
      }
      glyphs.emplace_back(static_cast<std::uint32_t>(id), glyph);
    } else if (tag == "kerning") {
      int first = -1;
      int second = -1;
      int amount = 0;
      if (!fields.number("first", &first) || !fields.number("second", &second) || !fields.number("amount", &amount) ||
          first < 0 || second < 0) {
        ++malformed;
        continue;
      }
      addKerning(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second), amount);
    }
  }

  if (!hasCommon) {
    debugLog("[CCLabelBMFont] %s is not a text bitmap font: it has no common line", name);
    return false;
  }
  size_t pagesWithFiles = 0;
  for (const std::string& page : m_pageFiles) pagesWithFiles += page.empty() ? 0 : 1;
  if (pagesWithFiles == 0) {
    debugLog("[CCLabelBMFont] %s names no page image", name);
    return false;
  }
  // Only reported: the font still loads, without the glyphs on the pages that have no file.
  if (declaredPages > 0 && pagesWithFiles < static_cast<size_t>(declaredPages)) {
    debugLog("[CCLabelBMFont] %s declares %d pages but names files for %zu", name, declaredPages, pagesWithFiles);
  }
  if (malformed > 0) debugLog("[CCLabelBMFont] %s: %d malformed char or kerning lines ignored", name, malformed);

  int unusable = 0;
  for (const auto& entry : glyphs) {
    const BMFontGlyph& glyph = entry.second;
    // CCLabelBMFont indexes its pages by glyph.page without a test of its own, so no glyph may
    // pass with an unknown page.
    const bool pageKnown =
        static_cast<size_t>(glyph.page) < m_pageFiles.size() && !m_pageFiles[static_cast<size_t>(glyph.page)].empty();
    // A declared size of 0 sets no limit. With scaleW 256, a glyph at x = 250 fits with width 6
    // but not with 7.
    const bool insidePage =
        (m_scaleW <= 0 || glyph.x + glyph.width <= m_scaleW) && (m_scaleH <= 0 || glyph.y + glyph.height <= m_scaleH);
    if (!pageKnown || !insidePage) {
      ++unusable;
      continue;
    }
    addGlyph(entry.first, glyph);
  }
  if (unusable > 0) {
    debugLog("[CCLabelBMFont] %s: %d characters on a missing page or outside their page left out", name, unusable);
  }
  return true;
}

}  // namespace detail
}  // namespace cc
