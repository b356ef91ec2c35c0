#include "engine/base/CCDictionary.h"


#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlistReader.h"

namespace cc {

namespace {

// FNV-1a: keys are short names, for which it beats the library's general-purpose hash.
size_t hashKey(std::string_view key) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash ^ (hash >> 29));
}

const CCString* emptyString() {
  // Shared and never freed: callers may retain and release it freely.
  static const CCString* empty = new CCString();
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
    key->release();
  }
  return keys;
}

CCObject* CCDictionary::objectForKey(std::string_view key) const {
  const std::uint32_t position = find(key);
  return position == kNoEntry ? nullptr : m_entries[position].value;
}

const CCString* CCDictionary::valueForKey(std::string_view key) const {
  const CCString* value = dynamic_cast<const CCString*>(objectForKey(key));
  return value != nullptr ? value : emptyString();
}

void CCDictionary::setObject(CCObject* object, std::string key) {
  if (object == nullptr) return;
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
    m_index->hashes.push_back(hash);
    if (m_entries.size() * 2 > m_index->slots.size()) {
      buildIndex();
    } else {
      insertIntoIndex(static_cast<std::uint32_t>(m_entries.size() - 1), hash);
    }
  } else if (m_entries.size() > kLinearLimit) {
    buildIndex();
  }
}

void CCDictionary::removeObjectForKey(std::string_view key) {
  const std::uint32_t position = find(key);
  if (position == kNoEntry) return;
  CCObject* old = m_entries[position].value;
  m_entries.erase(m_entries.begin() + position);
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
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t position = m_index->slots[slot];
    if (position == kNoEntry) return kNoEntry;
    if (m_index->hashes[position] == hash && m_entries[position].key == key) return position;
  }
}

void CCDictionary::buildIndex() {
  size_t slots = 16;
  while (slots < m_entries.size() * 4) slots *= 2;
  if (!m_index) {
    m_index = std::make_unique<Index>();
    m_index->hashes.reserve(m_entries.size() * 2);
    for (const Entry& entry : m_entries) m_index->hashes.push_back(hashKey(entry.key));
  }
  m_index->slots.assign(slots, kNoEntry);
  for (size_t i = 0; i < m_entries.size(); ++i) insertIntoIndex(static_cast<std::uint32_t>(i), m_index->hashes[i]);
}

void CCDictionary::insertIntoIndex(std::uint32_t position, size_t hash) {
  std::vector<std::uint32_t>& slots = m_index->slots;
  const size_t mask = slots.size() - 1;
  size_t slot = hash & mask;
  while (slots[slot] != kNoEntry) slot = (slot + 1) & mask;
  slots[slot] = position;
}

}  // namespace cc
