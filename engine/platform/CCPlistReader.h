#pragma once

#include <cstddef>
#include <string>

namespace cc {

class CCDictionary;

// Reads XML property lists into engine values: dict to CCDictionary, array to CCArray, string,
// integer and real to CCString of their text, true and false to "1" and "0"; date and data are
// ignored. Keys keep their bytes exactly, whitespace-only strings are kept, entities are decoded, a
// later duplicate key replaces the earlier value in the earlier position.
class CCPlistReader {
 public:
  // The root dictionary of the file (path resolved by CCFileUtils), with one reference the caller
  // owns; null, with one log line, when the file cannot be read, is not UTF-8, does not parse or is
  // not rooted in a dictionary.
  static CCDictionary* readDictionary(const std::string& path);

  // The same for bytes in memory; name only labels the log line. The bytes may be modified.
  static CCDictionary* parseDictionary(char* data, size_t size, const std::string& name);

  // Deepest nesting of dicts and arrays accepted.
  static constexpr int kMaxDepth = 512;
};

}  // namespace cc
