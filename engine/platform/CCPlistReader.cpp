#include "engine/platform/CCPlistReader.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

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
inline Element elementKind(const char* n) {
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

// A node handle is one pointer: testing it for null needs no call into the library.
class NodeHandle : public pugi::xml_node {
 public:
  explicit NodeHandle(const pugi::xml_node& node) : pugi::xml_node(node) {}
  bool isNull() const { return _root == nullptr; }
};

inline bool isNull(const pugi::xml_node& node) { return NodeHandle(node).isNull(); }

// Text of a string-like element. Character data is parsed into the element itself; anything after a
// CDATA section follows as child nodes.
void appendText(const pugi::xml_node& element, std::string& text) {
  text += element.value();
  for (pugi::xml_node child = element.first_child(); !isNull(child); child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) text += child.value();
  }
}

CCString* newTextValue(const pugi::xml_node& element) {
  if (isNull(element.first_child())) return new CCString(element.value());
  CCString* value = new CCString();
  appendText(element, value->m_sString);
  return value;
}

std::string keyText(const pugi::xml_node& element) {
  if (isNull(element.first_child())) return std::string(element.value());
  std::string text;
  appendText(element, text);
  return text;
}

class Builder {
 public:
  // textSize: at least the length of the parsed text, which offsets in it do not reach.
  Builder(const std::string& name, size_t textSize) : m_name(name), m_textSize(textSize) {}

  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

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

  // The values of a dictionary wait, with their keys as views into the parsed text, until its last
  // child is read: the dictionary is then sized once and each key copied once.
  CCDictionary* buildDictionary(const pugi::xml_node& element, int depth) {
    if (!enter(depth)) return nullptr;
    const size_t first = m_pendingEntries.size();
    pugi::xml_node key;  // the last key element; it waits for its value while keyWaiting
    bool keyWaiting = false;
    for (pugi::xml_node child = element.first_child(); !isNull(child); child = child.next_sibling()) {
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
        dropPendingEntries(first);
        return nullptr;
      }
      if (value != nullptr) {
        // Filled in place: a pending entry built aside and copied in costs a stall on the copy.
        CCDictionary::PendingEntry& pending = m_pendingEntries.emplace_back();
        pending.key = keyView(key);
        pending.value = value;
      }
      keyWaiting = false;
    }
    CCDictionary* dictionary = new CCDictionary();
    dictionary->adoptEntries(m_pendingEntries.data() + first, m_pendingEntries.size() - first);
    m_pendingEntries.resize(first);
    if (first == 0) m_ownedKeys.clear();
    return dictionary;
  }

  CCArray* buildArray(const pugi::xml_node& element, int depth) {
    if (!enter(depth)) return nullptr;
    const size_t first = m_pendingItems.size();
    for (pugi::xml_node child = element.first_child(); !isNull(child); child = child.next_sibling()) {
      const char* name = child.name();
      if (name[0] == '\0') continue;  // character data between elements
      CCObject* value = build(child, elementKind(name), depth + 1);
      if (m_failed) {
        CC_SAFE_RELEASE(value);
        dropPendingItems(first);
        return nullptr;
      }
      if (value != nullptr) m_pendingItems.push_back(value);
    }
    CCArray* array = new CCArray();
    array->adoptObjects(m_pendingItems.data() + first, m_pendingItems.size() - first);
    m_pendingItems.resize(first);
    return array;
  }

  // The root as buildDictionary gives it, except that the array under arrayKey is left empty, then
  // that array's elements built and visited one at a time. The array that counts is the value of the
  // last arrayKey that is given one, as in the dictionary, where a later duplicate replaces an earlier.
  CCDictionary* buildVisitingRoot(const pugi::xml_node& root, const std::string& arrayKey,
                                  const CCPlistReader::ElementVisitor& visit) {
    CCDictionary* dictionary = buildRootBeforeVisits(root, arrayKey);
    if (dictionary == nullptr || !m_visited) return dictionary;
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

  // The root of buildVisitingRoot, with everything checked, before the first visit.
  CCDictionary* buildRootBeforeVisits(const pugi::xml_node& root, const std::string& arrayKey) {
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
    return dictionary;
  }

  // The array whose elements are visited; null when there is none.
  const pugi::xml_node& visitedArray() const { return m_visited; }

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

  // The text of a key element as a view that lives until the outermost dictionary being built is
  // made: into the parsed text, which outlives the builder, or, for a key in pieces (CDATA), into a
  // copy kept here.
  std::string_view keyView(const pugi::xml_node& key) {
    if (isNull(key.first_child())) return key.value();
    m_ownedKeys.push_back(keyText(key));
    return m_ownedKeys.back();
  }

  void dropPendingEntries(size_t first) {
    for (size_t i = first; i < m_pendingEntries.size(); ++i) m_pendingEntries[i].value->release();
    m_pendingEntries.resize(first);
  }

  void dropPendingItems(size_t first) {
    for (size_t i = first; i < m_pendingItems.size(); ++i) m_pendingItems[i]->release();
    m_pendingItems.resize(first);
  }

  const std::string& m_name;
  size_t m_textSize;
  pugi::xml_node m_visited;  // the root's array whose elements are visited rather than kept
  bool m_failed = false;
  // Values read for the dictionaries and arrays still being built, innermost last.
  std::vector<CCDictionary::PendingEntry> m_pendingEntries;
  std::vector<CCObject*> m_pendingItems;
  std::deque<std::string> m_ownedKeys;  // a deque: its strings stay in place as it grows
};

bool startsWithByteOrderMark(const unsigned char* bytes, size_t size) {
  return size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf;
}

// The UTF-8 check of a text, which can be made piece by piece as a file arrives: a file larger than
// the cache would otherwise be fetched from memory once more for the check alone.
class Utf8Check {
 public:
  static constexpr size_t kAllGood = SIZE_MAX;

  // The bytes there are so far, [data, data + size); complete when they are the whole text.
  void advance(const char* data, size_t size, bool complete) {
    if (m_firstBad != kAllGood) return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    if (!m_started) {
      if (size < 3 && !complete) return;
      m_checked = startsWithByteOrderMark(bytes, size) ? 3 : 0;
      m_started = true;
    }
    if (m_checked >= size) return;
    const size_t at = m_checked + firstInvalidUtf8(bytes + m_checked, size - m_checked);
    // A sequence the end of what has arrived cuts short is looked at again with the rest.
    if (at == size || (!complete && size - at < 4)) {
      m_checked = at;
      return;
    }
    m_firstBad = at;
  }

  // Offset of the first byte that is not well-formed UTF-8 (or is a NUL), or kAllGood.
  size_t firstBad() const { return m_firstBad; }

 private:
  bool m_started = false;  // whether a byte order mark was looked for
  size_t m_checked = 0;    // the bytes before are good
  size_t m_firstBad = kAllGood;
};

Utf8Check checkWhole(const char* data, size_t size) {
  Utf8Check check;
  if (data != nullptr) check.advance(data, size, true);  // no bytes: refused as an empty file
  return check;
}

// Reads the file and checks its text as it arrives; false, with one log line, when it cannot be read.
bool readChecked(const std::string& path, std::unique_ptr<char[]>& bytes, size_t& size, Utf8Check& check) {
  const auto arrived = [&check](const char* data, size_t filled) { check.advance(data, filled, false); };
  if (!CCFileUtils::sharedFileUtils()->getFileBytes(path, bytes, size, arrived)) return false;
  check.advance(bytes.get(), size, true);
  return true;
}

// The same for a path already resolved, on any thread.
bool readResolvedChecked(const std::string& fullPath, std::unique_ptr<char[]>& bytes, size_t& size, Utf8Check& check) {
  const auto arrived = [&check](const char* data, size_t filled) { check.advance(data, filled, false); };
  if (!CCFileUtils::readResolvedFile(fullPath, bytes, size, arrived)) return false;
  check.advance(bytes.get(), size, true);
  return true;
}

// Reads the bytes, whose UTF-8 check is made, into document; the root dictionary element, or a null
// node with one log line.
pugi::xml_node parseRootElement(pugi::xml_document& document, char* data, size_t size, const std::string& name,
                                const Utf8Check& check) {
  if (data == nullptr || size == 0) {
    debugLog("[CCPlistReader] %s: empty file", name.c_str());
    return pugi::xml_node();
  }
  if (check.firstBad() != Utf8Check::kAllGood) {
    debugLog("[CCPlistReader] %s: not UTF-8 text (bad byte at offset %zu)", name.c_str(), check.firstBad());
    return pugi::xml_node();
  }
  const size_t skip = startsWithByteOrderMark(reinterpret_cast<const unsigned char*>(data), size) ? 3 : 0;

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

CCDictionary* readWhole(char* data, size_t size, const std::string& name, const Utf8Check& check) {
  pugi::xml_document document;
  const pugi::xml_node root = parseRootElement(document, data, size, name, check);
  if (!root) return nullptr;
  Builder builder(name, size);
  return builder.buildDictionary(root, 1);
}

CCDictionary* readVisiting(char* data, size_t size, const std::string& name, const Utf8Check& check,
                           const std::string& arrayKey, const CCPlistReader::ElementVisitor& visit) {
  pugi::xml_document document;
  const pugi::xml_node root = parseRootElement(document, data, size, name, check);
  if (!root) return nullptr;
  Builder builder(name, size);
  return builder.buildVisitingRoot(root, arrayKey, visit);
}

}  // namespace

struct CCPlistStream::State {
  std::string name;
  std::string fullPath;
  std::string arrayKey;
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  Utf8Check check;
  bool parsed = false;
  std::vector<std::string> kept;  // what parse wrote
  pugi::xml_document document;
  pugi::xml_node rootElement;
  std::unique_ptr<Builder> builder;  // from root() on; its views point into the bytes
  bool rootBuilt = false;
  pugi::xml_node next;  // the next child of the array to visit
};

CCPlistStream::CCPlistStream(std::unique_ptr<State> state) : m_state(std::move(state)) {}

CCPlistStream::~CCPlistStream() = default;

std::unique_ptr<CCPlistStream> CCPlistStream::open(const std::string& path, const std::string& arrayKey) {
  auto state = std::make_unique<State>();
  state->name = path;
  state->fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
  state->arrayKey = arrayKey;
  return std::unique_ptr<CCPlistStream>(new CCPlistStream(std::move(state)));
}

void CCPlistStream::parse() {
  State& state = *m_state;
  if (state.parsed) return;
  state.parsed = true;
  DebugOutputCapture capture;
  if (readResolvedChecked(state.fullPath, state.bytes, state.size, state.check)) {
    state.rootElement = parseRootElement(state.document, state.bytes.get(), state.size, state.name, state.check);
  }
  state.kept = capture.take();
}

CCDictionary* CCPlistStream::root() {
  State& state = *m_state;
  if (state.rootBuilt) return nullptr;
  parse();
  state.rootBuilt = true;
  for (const std::string& piece : std::exchange(state.kept, {})) writeDebugOutput(piece.c_str());
  if (!state.rootElement) return nullptr;
  state.builder = std::make_unique<Builder>(state.name, state.size);
  CCDictionary* dictionary = state.builder->buildRootBeforeVisits(state.rootElement, state.arrayKey);
  if (dictionary != nullptr && state.builder->visitedArray()) state.next = state.builder->visitedArray().first_child();
  return dictionary;
}

bool CCPlistStream::visit(const CCPlistReader::ElementVisitor& visit, size_t budget) {
  State& state = *m_state;
  // Offsets into the parsed text measure the elements' share of the file.
  std::ptrdiff_t start = -1;
  for (; state.next; state.next = state.next.next_sibling()) {
    const char* name = state.next.name();
    if (name[0] == '\0') continue;
    const std::ptrdiff_t at = state.next.offset_debug();
    if (start < 0) {
      start = at;
    } else if (static_cast<size_t>(at - start) >= budget) {
      return false;
    }
    CCObject* element = state.builder->build(state.next, elementKind(name), 3);
    if (element == nullptr) continue;
    visit(element);
    element->release();
  }
  return true;
}

// Whitespace-only strings are values; character data kept in its element saves a node per value.
const unsigned int CCPlistReader::kXmlParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

CCDictionary* CCPlistReader::readDictionary(const std::string& path) {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  Utf8Check check;
  if (!readChecked(path, bytes, size, check)) return nullptr;
  return readWhole(bytes.get(), size, path, check);
}

CCDictionary* CCPlistReader::parseDictionary(char* data, size_t size, const std::string& name) {
  return readWhole(data, size, name, checkWhole(data, size));
}

CCDictionary* CCPlistReader::readDictionary(const std::string& path, const std::string& arrayKey,
                                            const ElementVisitor& visit) {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  Utf8Check check;
  if (!readChecked(path, bytes, size, check)) return nullptr;
  return readVisiting(bytes.get(), size, path, check, arrayKey, visit);
}

CCDictionary* CCPlistReader::parseDictionary(char* data, size_t size, const std::string& name,
                                             const std::string& arrayKey, const ElementVisitor& visit) {
  return readVisiting(data, size, name, checkWhole(data, size), arrayKey, visit);
}

}  // namespace cc
