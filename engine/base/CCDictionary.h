#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/base/detail/BlockPool.h"

namespace cc {

class CCArray;
class CCString;

// String-keyed dictionary of retained objects that keeps its keys in insertion order (file order for
// dictionaries read from a property list). Replacing the value of a key keeps the key's position.
class CCDictionary : public CCObject {
 public:
  CC_POOLED_ALLOCATION(CCDictionary)

  struct Entry {
    Entry(std::string entryKey, CCObject* entryValue) : key(std::move(entryKey)), value(entryValue) {}
    // Engine internal: the key made once, in place, from its text.
    struct KeyText {
      std::string_view text;
    };
    Entry(KeyText entryKey, CCObject* entryValue) : key(entryKey.text), value(entryValue) {}
    std::string key;
    CCObject* value;  // retained
  };

  CCDictionary() = default;
  ~CCDictionary() override;

  static CCDictionary* create();
  // Reads an XML property list rooted in a dictionary. Null, with one log line, when the file is
  // missing or unreadable, is not UTF-8, does not parse or is not rooted in a dictionary.
  static CCDictionary* createWithContentsOfFile(const char* path);

  unsigned int count() const { return static_cast<unsigned int>(m_entries.size()); }

  // The keys as CCStrings, in insertion order; an empty array when there are none.
  CCArray* allKeys() const;

  // Null when the key is missing.
  CCObject* objectForKey(std::string_view key) const;
  // Never null: an empty string when the key is missing or its value is not a string.
  const CCString* valueForKey(std::string_view key) const;

  // Retains object and releases the value it replaces. Null is refused.
  void setObject(CCObject* object, std::string key);
  void removeObjectForKey(std::string_view key);
  void removeAllObjects();
  // Room for count entries without reallocation (engine addition).
  void reserve(unsigned int count) { m_entries.reserve(count); }

  // Ordered walk over the entries (engine addition).
  using Entries = std::vector<Entry, detail::PooledAllocator<Entry>>;
  const Entries& entries() const { return m_entries; }

  // Engine internal, for the property-list reader, which gathers a dictionary's values before it
  // makes the dictionary: adds them in order as setObject would (a key already present keeps its
  // position and takes the later value), sized once. Each value's reference passes to the
  // dictionary; the keys are copied before the call returns, so their text need live no longer.
  struct PendingEntry {
    std::string_view key;
    CCObject* value;  // not null
  };
  void adoptEntries(const PendingEntry* pending, size_t count);

 private:
  static constexpr std::uint32_t kNoEntry = UINT32_MAX;
  // Small dictionaries are searched linearly; larger ones keep a hash index of entry positions.
  static constexpr size_t kLinearLimit = 8;

  // Position of key, or kNoEntry; *hash receives the key's hash when the index is in use.
  std::uint32_t find(std::string_view key, size_t* hash = nullptr) const;
  // With room for the index to reach entries without a rebuild.
  void buildIndex(size_t entries = 0);
  void insertIntoIndex(std::uint32_t position, size_t hash);

  Entries m_entries;
  struct Index {
    CC_POOLED_ALLOCATION(Index)
    std::vector<size_t, detail::PooledAllocator<size_t>> hashes;               // parallel to m_entries
    std::vector<std::uint32_t, detail::PooledAllocator<std::uint32_t>> slots;  // open addressing over entry positions
  };
  std::unique_ptr<Index> m_index;  // only for dictionaries past kLinearLimit
};

}  // namespace cc
