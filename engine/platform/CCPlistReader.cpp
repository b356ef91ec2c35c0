#include "engine/platform/CCPlistReader.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

// True when none of the 16 bytes at p is a NUL or has its high bit set: plain ASCII text.
inline bool plainAscii16(const unsigned char* p) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const int high = _mm_movemask_epi8(block);
  const int nul = _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128()));
  return (high | nul) == 0;
#else
  std::uint64_t words[2];
  std::memcpy(words, p, 16);
  for (const std::uint64_t word : words) {
    const std::uint64_t high = word & 0x8080808080808080ull;
    const std::uint64_t nul = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
    if ((high | nul) != 0) return false;
  }
  return true;
#endif
}

// The same for the 64 bytes at p, in one test: documents are nearly all ASCII.
inline bool plainAscii64(const unsigned char* p) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i bits = zero;
  __m128i nul = zero;
  for (int block = 0; block < 4; ++block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * block));
    bits = _mm_or_si128(bits, bytes);
    nul = _mm_or_si128(nul, _mm_cmpeq_epi8(bytes, zero));
  }
  return _mm_movemask_epi8(_mm_or_si128(bits, nul)) == 0;
#else
  return plainAscii16(p) && plainAscii16(p + 16) && plainAscii16(p + 32) && plainAscii16(p + 48);
#endif
}

// Offset of the first byte that is not part of well-formed UTF-8 (or is a NUL, which XML never
// holds), or size when the whole buffer is fine.
size_t firstInvalidUtf8(const unsigned char* bytes, size_t size) {
  size_t i = 0;
  while (i < size) {
    if (i + 64 <= size && plainAscii64(bytes + i)) {
      i += 64;
      continue;
    }
    if (i + 16 <= size && plainAscii16(bytes + i)) {
      i += 16;
      continue;
    }
    const unsigned char lead = bytes[i];
    if (lead == 0) return i;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    std::uint32_t minimum;
    std::uint32_t code;
    if ((lead & 0xe0) == 0xc0) {
      length = 2;
      minimum = 0x80;
      code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
      minimum = 0x800;
      code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4;
      minimum = 0x10000;
      code = lead & 0x07;
    } else {
      return i;
    }
    if (i + length > size) return i;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = bytes[i + k];
      if ((next & 0xc0) != 0x80) return i;
      code = (code << 6) | (next & 0x3f);
    }
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return i;
    i += length;
  }
  return size;
}

enum class Element { Other, Key, Text, True, False, Dictionary, Array };

// What a property-list element is, from its name; date, data and anything unknown are Other.
// Spelled out letter by letter: this runs for every element of a document.
Element elementKind(const char* n) {
  switch (n[0]) {
    case 'k':
      return n[1] == 'e' && n[2] == 'y' && n[3] == '\0' ? Element::Key : Element::Other;
    case 's':
      return n[1] == 't' && n[2] == 'r' && n[3] == 'i' && n[4] == 'n' && n[5] == 'g' && n[6] == '\0' ? Element::Text
                                                                                                     : Element::Other;
    case 'd':
      return n[1] == 'i' && n[2] == 'c' && n[3] == 't' && n[4] == '\0' ? Element::Dictionary : Element::Other;
    case 'a':
      return n[1] == 'r' && n[2] == 'r' && n[3] == 'a' && n[4] == 'y' && n[5] == '\0' ? Element::Array : Element::Other;
    case 'i':
      return std::strcmp(n, "integer") == 0 ? Element::Text : Element::Other;
    case 'r':
      return std::strcmp(n, "real") == 0 ? Element::Text : Element::Other;
    case 't':
      return std::strcmp(n, "true") == 0 ? Element::True : Element::Other;
    case 'f':
      return std::strcmp(n, "false") == 0 ? Element::False : Element::Other;
    default:
      return Element::Other;
  }
}

// Text of a string-like element. Character data is parsed into the element itself; anything after a
// CDATA section follows as child nodes.
void appendText(const pugi::xml_node& element, std::string& text) {
  text += element.value();
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) text += child.value();
  }
}

CCString* newTextValue(const pugi::xml_node& element) {
  if (!element.first_child()) return new CCString(element.value());
  CCString* value = new CCString();
  appendText(element, value->m_sString);
  return value;
}

std::string keyText(const pugi::xml_node& element) {
  if (!element.first_child()) return std::string(element.value());
  std::string text;
  appendText(element, text);
  return text;
}

class Builder {
 public:
  // textSize: at least the length of the parsed text, which offsets in it do not reach.
  Builder(const std::string& name, size_t textSize) : m_name(name), m_textSize(textSize) {}

  // A new value with one reference, or null for ignored elements and on failure.
  CCObject* build(const pugi::xml_node& element, Element kind, int depth) {
    switch (kind) {
      case Element::Text: return newTextValue(element);
      case Element::Dictionary: return buildDictionary(element, depth);
      case Element::Array: return buildArray(element, depth);
      case Element::True: return new CCString("1", 1);
      case Element::False: return new CCString("0", 1);
      case Element::Key:
      case Element::Other: break;
    }
    return nullptr;
  }

  CCDictionary* buildDictionary(const pugi::xml_node& element, int depth) {
    if (!enter(depth)) return nullptr;
    CCDictionary* dictionary = new CCDictionary();
    dictionary->reserve(2);
    pugi::xml_node key;  // the last key element; it waits for its value while keyWaiting
    bool keyWaiting = false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      const char* name = child.name();
      if (name[0] == '\0') continue;  // character data between elements
      const Element kind = elementKind(name);
      if (kind == Element::Key) {
        key = child;
        keyWaiting = true;
        continue;
      }
      if (!keyWaiting) continue;  // a value without a key
      // The visited array of the root stands in as an empty array; its elements come later.
      CCObject* value = depth == 1 && child == m_visited ? new CCArray() : build(child, kind, depth + 1);
      if (m_failed) {
        CC_SAFE_RELEASE(value);
        dictionary->release();
        return nullptr;
      }
      if (value != nullptr) {
        dictionary->setObject(value, keyText(key));
        value->release();
      }
      keyWaiting = false;
    }
    return dictionary;
  }

  CCArray* buildArray(const pugi::xml_node& element, int depth) {
    if (!enter(depth)) return nullptr;
    CCArray* array = new CCArray();
    array->initWithCapacity(4);
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      const char* name = child.name();
      if (name[0] == '\0') continue;  // character data between elements
      CCObject* value = build(child, elementKind(name), depth + 1);
      if (m_failed) {
        CC_SAFE_RELEASE(value);
        array->release();
        return nullptr;
      }
      if (value == nullptr) continue;
      array->addObject(value);
      value->release();
    }
    return array;
  }

  // The root as buildDictionary gives it, except that the array under arrayKey is left empty, then
  // that array's elements built and visited one at a time. The array that counts is the value of the
  // last arrayKey that is given one, as in the dictionary, where a later duplicate replaces an earlier.
  CCDictionary* buildVisitingRoot(const pugi::xml_node& root, const std::string& arrayKey,
                                  const CCPlistReader::ElementVisitor& visit) {
    pugi::xml_node key;
    pugi::xml_node value;  // of the last arrayKey
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
      const char* name = child.name();
      if (name[0] == '\0') continue;
      const Element kind = elementKind(name);
      if (kind == Element::Key) {
        key = child;
        continue;
      }
      if (!key) continue;
      if (kind != Element::Other && keyText(key) == arrayKey) value = child;
      key = pugi::xml_node();
    }
    if (value && elementKind(value.name()) == Element::Array) m_visited = value;

    CCDictionary* dictionary = buildDictionary(root, 1);
    if (dictionary == nullptr || !m_visited) return dictionary;
    // Everything is checked before the first visit: a file too deep anywhere is refused whole.
    const pugi::xml_node after = m_visited.next_sibling();
    const std::ptrdiff_t end = after ? after.offset_debug() : static_cast<std::ptrdiff_t>(m_textSize);
    if (!fitsDepth(m_visited, Element::Array, 2, m_visited.offset_debug(), end)) {
      dictionary->release();
      return nullptr;
    }
    for (pugi::xml_node child = m_visited.first_child(); child; child = child.next_sibling()) {
      const char* name = child.name();
      if (name[0] == '\0') continue;
      CCObject* element = build(child, elementKind(name), 3);
      if (element == nullptr) continue;
      visit(element);
      element->release();
    }
    return dictionary;
  }

 private:
  bool enter(int depth) {
    if (depth <= CCPlistReader::kMaxDepth) return true;
    if (!m_failed) {
      debugLog("[CCPlistReader] %s: nested deeper than %d levels", m_name.c_str(), CCPlistReader::kMaxDepth);
    }
    m_failed = true;
    return false;
  }

  // Whether build would stay within the depth limit, walking the same elements without building
  // them; false with the same log line when not. The element's text lies between the offsets start
  // and end (negative when unknown): a subtree too short to hold a chain of dicts and arrays deep
  // enough to fail is passed without a look inside.
  bool fitsDepth(const pugi::xml_node& element, Element kind, int depth, std::ptrdiff_t start, std::ptrdiff_t end) {
    if (kind != Element::Dictionary && kind != Element::Array) return true;
    if (start >= 0 && end >= 0 && end - start < shortestFailingText(depth)) return true;
    if (!enter(depth)) return false;
    bool keyWaiting = false;
    pugi::xml_node child = element.first_child();
    std::ptrdiff_t nextStart = child ? child.offset_debug() : -1;
    for (pugi::xml_node next; child; child = next) {
      next = child.next_sibling();
      const std::ptrdiff_t childStart = nextStart;
      nextStart = next ? next.offset_debug() : -1;
      const char* name = child.name();
      if (name[0] == '\0') continue;
      const Element childKind = elementKind(name);
      if (kind == Element::Dictionary) {
        if (childKind == Element::Key) {
          keyWaiting = true;
          continue;
        }
        if (!keyWaiting) continue;
        keyWaiting = false;
      }
      // The next sibling, or else the end of this element, lies past the child's text.
      if (!fitsDepth(child, childKind, depth + 1, childStart, next ? nextStart : end)) return false;
    }
    return true;
  }

  // Bytes of text that a dict or array at depth needs to hold a chain of dicts and arrays reaching
  // past the limit: 13 for each level but the innermost ("<dict>" and "</dict>"), 7 for that one
  // ("<dict/>"), and nothing is shorter.
  static std::ptrdiff_t shortestFailingText(int depth) {
    const int levels = CCPlistReader::kMaxDepth + 2 - depth;
    return levels <= 1 ? 0 : 13 * static_cast<std::ptrdiff_t>(levels - 1) + 7;
  }

  const std::string& m_name;
  size_t m_textSize;
  pugi::xml_node m_visited;  // the root's array whose elements are visited rather than kept
  bool m_failed = false;
};

// Reads the bytes into document; the root dictionary element, or a null node with one log line.
pugi::xml_node parseRootElement(pugi::xml_document& document, char* data, size_t size, const std::string& name) {
  if (data == nullptr || size == 0) {
    debugLog("[CCPlistReader] %s: empty file", name.c_str());
    return pugi::xml_node();
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  size_t skip = 0;
  if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf) skip = 3;
  const size_t invalid = firstInvalidUtf8(bytes + skip, size - skip);
  if (invalid != size - skip) {
    debugLog("[CCPlistReader] %s: not UTF-8 text (bad byte at offset %zu)", name.c_str(), invalid + skip);
    return pugi::xml_node();
  }

  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(data + skip, size - skip, CCPlistReader::kXmlParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    debugLog("[CCPlistReader] %s: XML error at offset %td: %s", name.c_str(),
             static_cast<std::ptrdiff_t>(parsed.offset + static_cast<std::ptrdiff_t>(skip)), parsed.description());
    return pugi::xml_node();
  }

  pugi::xml_node root = document.document_element();
  if (std::strcmp(root.name(), "plist") == 0) {
    root = root.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
  }
  if (!root || std::strcmp(root.name(), "dict") != 0) {
    debugLog("[CCPlistReader] %s: not rooted in a dictionary", name.c_str());
    return pugi::xml_node();
  }
  return root;
}

}  // namespace

// Whitespace-only strings are values; character data kept in its element saves a node per value.
const unsigned int CCPlistReader::kXmlParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

CCDictionary* CCPlistReader::readDictionary(const std::string& path) {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  if (!CCFileUtils::sharedFileUtils()->getFileBytes(path, bytes, size)) return nullptr;
  return parseDictionary(bytes.get(), size, path);
}

CCDictionary* CCPlistReader::parseDictionary(char* data, size_t size, const std::string& name) {
  pugi::xml_document document;
  const pugi::xml_node root = parseRootElement(document, data, size, name);
  if (!root) return nullptr;
  Builder builder(name, size);
  return builder.buildDictionary(root, 1);
}

CCDictionary* CCPlistReader::readDictionary(const std::string& path, const std::string& arrayKey,
                                            const ElementVisitor& visit) {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  if (!CCFileUtils::sharedFileUtils()->getFileBytes(path, bytes, size)) return nullptr;
  return parseDictionary(bytes.get(), size, path, arrayKey, visit);
}

CCDictionary* CCPlistReader::parseDictionary(char* data, size_t size, const std::string& name,
                                             const std::string& arrayKey, const ElementVisitor& visit) {
  pugi::xml_document document;
  const pugi::xml_node root = parseRootElement(document, data, size, name);
  if (!root) return nullptr;
  Builder builder(name, size);
  return builder.buildVisitingRoot(root, arrayKey, visit);
}

}  // namespace cc
