/*
 * Stores entries in a vector in insertion order and finds them by a linear scan while there are
 * few, or through a hash index of positions once there are more than kLinearLimit. The index has
 * two parts: a hash per entry, and a table of slots probed one after another. Both refer to
 * entries by position, so every change to the vector has to be matched there. Lookups and
 * additions all go through find, which also hands back the hash so that it isn't computed twice.
 */
#include "engine/base/CCDictionary.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <typeinfo>

#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlistReader.h"

namespace cc {

namespace {

std::uint64_t load64(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Returned as 64 bits so that hashKey can shift it left by 32 without losing any.
std::uint64_t load32(const unsigned char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Keys are short names: eight bytes at a time, each word folded in by one multiply, the last word
// overlapping the one before it, and keys under eight bytes in one or two smaller reads; the length
// goes in first.
size_t hashKey(std::string_view key) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(key.data());
  const size_t size = key.size();
  // The length tells apart short keys that read alike: "a", "aa" and "aaa" all fold the same three
  // bytes.
  std::uint64_t hash = 0x9e3779b97f4a7c15ull ^ size;
  const auto fold = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xff51afd7ed558ccdull;
    hash ^= hash >> 32;
  };
  if (size >= 8) {
    // Stops before the last word, which is read from the end: 11 bytes fold bytes 0 to 7, then 3
    // to 10.
    for (size_t at = 0; at + 8 < size; at += 8) fold(load64(bytes + at));
    fold(load64(bytes + size - 8));
  } else if (size >= 4) {
    fold(load32(bytes) | load32(bytes + size - 4) << 32);
  } else if (size > 0) {
    const std::uint64_t middle = bytes[size / 2];
    const std::uint64_t last = bytes[size - 1];
    fold(bytes[0] | middle << 8 | last << 16);
  }
  hash *= 0xc4ceb9fe1a85ec53ull;
  // Slots are picked by the low bits, so the high bits are mixed down into them.
  return static_cast<size_t>(hash ^ (hash >> 29));
}

const CCString* emptyString() {
  // Shared and never freed: callers may retain and release it freely. It lives outside the string
  // pool, whose blocks go back to address order only when none is left in use.
  alignas(CCString) static unsigned char storage[sizeof(CCString)];
  static const CCString* empty = ::new (static_cast<void*>(storage)) CCString();
  return empty;
}

}  // namespace

CCDictionary::~CCDictionary() { removeAllObjects(); }

CCDictionary* CCDictionary::create() {
  CCDictionary* dictionary = new CCDictionary();
  dictionary->autorelease();
  return dictionary;
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path) {
  CCDictionary* dictionary = CCPlistReader::readDictionary(path ? path : "");
  if (dictionary != nullptr) dictionary->autorelease();
  return dictionary;
}

CCArray* CCDictionary::allKeys() const {
  CCArray* keys = CCArray::createWithCapacity(count());
  for (const Entry& entry : m_entries) {
    CCString* key = new CCString(entry.key);
    keys->addObject(key);
    // The array holds its own reference, which leaves it the key's only owner.
    key->release();
  }
  return keys;
}

CCObject* CCDictionary::objectForKey(std::string_view key) const {
  const std::uint32_t position = find(key);
  return position == kNoEntry ? nullptr : m_entries[position].value;
}

const CCString* CCDictionary::valueForKey(std::string_view key) const {
  const CCObject* object = objectForKey(key);
  if (object == nullptr) return emptyString();
  // Nearly every value read is a plain string: its type's identity answers without a dynamic_cast.
  if (&typeid(*object) == &typeid(CCString)) return static_cast<const CCString*>(object);
  const CCString* value = dynamic_cast<const CCString*>(object);
  return value != nullptr ? value : emptyString();
}

void CCDictionary::setObject(CCObject* object, std::string key) {
  if (object == nullptr) return;
  // Retained before the old value is released: they may be the same object, which could otherwise
  // be destroyed here.
  object->retain();
  size_t hash = 0;
  const std::uint32_t position = find(key, &hash);
  if (position != kNoEntry) {
    CCObject* old = m_entries[position].value;
    m_entries[position].value = object;
    old->release();
    return;
  }
  m_entries.emplace_back(std::move(key), object);
  if (m_index) {
    // Pushed before any rebuild, since buildIndex reads a hash for each entry from this list.
    m_index->hashes.push_back(hash);
    // At most half the slots are filled. The ninth entry builds 64 slots, which serve up to 32
    // entries; the 33rd rebuilds with 256.
    if (m_entries.size() * 2 > m_index->slots.size()) {
      buildIndex();
    } else {
      insertIntoIndex(static_cast<std::uint32_t>(m_entries.size() - 1), hash);
    }
  } else if (m_entries.size() > kLinearLimit) {
    buildIndex();
  }
}

void CCDictionary::adoptEntries(const PendingEntry* pending, size_t count) {
  if (count == 0) return;
  const size_t most = m_entries.size() + count;
  m_entries.reserve(most);
  const bool indexed = m_index != nullptr || most > kLinearLimit;
  // Sized for the case that no key repeats, so the loop never has to rebuild.
  if (indexed && (!m_index || most * 2 > m_index->slots.size())) buildIndex(most);
  for (size_t i = 0; i < count; ++i) {
    const PendingEntry& entry = pending[i];
    size_t hash = 0;
    const std::uint32_t position = find(entry.key, &hash);
    if (position != kNoEntry) {
      CCObject* old = m_entries[position].value;
      // No retain: the caller's reference moves in, and the replaced value's reference is dropped.
      m_entries[position].value = entry.value;
      old->release();
      continue;
    }
    m_entries.emplace_back(Entry::KeyText{entry.key}, entry.value);
    if (indexed) {
      m_index->hashes.push_back(hash);
      insertIntoIndex(static_cast<std::uint32_t>(m_entries.size() - 1), hash);
    }
  }
}

void CCDictionary::removeObjectForKey(std::string_view key) {
  const std::uint32_t position = find(key);
  if (position == kNoEntry) return;
  CCObject* old = m_entries[position].value;
  m_entries.erase(m_entries.begin() + position);
  // Erasing moves later entries down by one, so the stored positions and hashes no longer match.
  // With kLinearLimit entries or fewer left, the dictionary goes back to scanning.
  m_index.reset();
  if (m_entries.size() > kLinearLimit) buildIndex();
  old->release();
}

void CCDictionary::removeAllObjects() {
  Entries released;
  released.swap(m_entries);
  m_index.reset();
  for (Entry& entry : released) entry.value->release();
}

std::uint32_t CCDictionary::find(std::string_view key, size_t* hashOut) const {
  if (!m_index) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].key == key) return static_cast<std::uint32_t>(i);
    }
    return kNoEntry;
  }
  const size_t hash = hashKey(key);
  if (hashOut != nullptr) *hashOut = hash;
  const size_t mask = m_index->slots.size() - 1;
  // Ends at a free slot, and there is one because the table is at most half full. The mask wraps
  // the probe from the last slot to the first, which needs a power of two as the slot count.
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t position = m_index->slots[slot];
    if (position == kNoEntry) return kNoEntry;
    // Comparing hashes first spares most text comparisons; the key itself still decides, as
    // different keys can share a hash.
    if (m_index->hashes[position] == hash && m_entries[position].key == key) return position;
  }
}

void CCDictionary::buildIndex(size_t entries) {
  entries = std::max(entries, m_entries.size());
  size_t slots = 16;
  while (slots < entries * 4) slots *= 2;
  if (!m_index) {
    m_index = std::make_unique<Index>();
    m_index->hashes.reserve(std::max(entries, m_entries.size() * 2));
    // Keys are hashed only when the index is new; a later rebuild reuses the stored hashes.
    for (const Entry& entry : m_entries) m_index->hashes.push_back(hashKey(entry.key));
  }
  m_index->slots.assign(slots, kNoEntry);
  for (size_t i = 0; i < m_entries.size(); ++i) insertIntoIndex(static_cast<std::uint32_t>(i), m_index->hashes[i]);
}

void CCDictionary::insertIntoIndex(std::uint32_t position, size_t hash) {
  auto& slots = m_index->slots;
  const size_t mask = slots.size() - 1;
  size_t slot = hash & mask;
  while (slots[slot] != kNoEntry) slot = (slot + 1) & mask;
  // Doesn't look for an equal key: callers add only entries whose key find didn't meet.
  slots[slot] = position;
}

}  // namespace cc
