#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace cc {

class CCDictionary;
class CCObject;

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

  // Given each element of a visited array in file order; the reader releases it afterwards, so a
  // visitor that keeps it retains it.
  using ElementVisitor = std::function<void(CCObject* element)>;

  // As readDictionary, for files whose root holds one large array under arrayKey (the "ROOT" of a
  // model file): its elements are not gathered into the tree but built, visited and released one at
  // a time, so that the values of a large file are never all alive at once. The root answered is the
  // one readDictionary gives, with that array left empty. Nothing is visited before the whole file is
  // known to read: where readDictionary gives null, this gives null with the same log line and visits
  // nothing. When the value under arrayKey is not an array, nothing is visited.
  static CCDictionary* readDictionary(const std::string& path, const std::string& arrayKey,
                                      const ElementVisitor& visit);
  static CCDictionary* parseDictionary(char* data, size_t size, const std::string& name, const std::string& arrayKey,
                                       const ElementVisitor& visit);

  // Deepest nesting of dicts and arrays accepted.
  static constexpr int kMaxDepth = 512;

  // The pugixml parse options the reader parses with (the load benchmarks give pugixml the same).
  static const unsigned int kXmlParseOptions;
};

// A file of one large array under a key (the "ROOT" of a model file), read as
// CCPlistReader::readDictionary (path, arrayKey, visit) reads it but in parts, so that its work can
// be spread: parse() reads and parses the file, then root() and visit() build the values, a few
// elements at a time, on the thread that uses them.
//
// parse() makes no engine value and touches nothing shared, so it may run on another thread (once,
// and with nothing else using the stream meanwhile). Whatever it would log is kept and written by
// root(), so a file read ahead of its turn reports its faults when it is used, in the lines
// readDictionary writes.
class CCPlistStream {
 public:
  // The file, its path resolved by CCFileUtils now; nothing is read yet.
  static std::unique_ptr<CCPlistStream> open(const std::string& path, const std::string& arrayKey);

  ~CCPlistStream();
  CCPlistStream(const CCPlistStream&) = delete;
  CCPlistStream& operator=(const CCPlistStream&) = delete;

  // Reads and parses the file unless that was done.
  void parse();
  // Parses unless that was done, writes the lines kept, and answers what readDictionary (path,
  // arrayKey, visit) answers, with one reference the caller owns, before any element is visited; null
  // when the file does not read. Only the first call builds; a later one answers null.
  CCDictionary* root();
  // Builds the next elements of the array in file order, each given to visit and released afterwards,
  // until those built in this call span at least budget bytes of the file's text (at least one is
  // built). True once every element has been visited (also when there are none or root() gave null).
  bool visit(const CCPlistReader::ElementVisitor& visit, size_t budget);

 private:
  struct State;
  explicit CCPlistStream(std::unique_ptr<State> state);

  std::unique_ptr<State> m_state;
};

}  // namespace cc
