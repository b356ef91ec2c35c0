/*
 * Checks CCDictionary as a map that remembers insertion order and shares ownership of its values.
 * Values go in mostly through a helper that leaves the dictionary as their only owner, and are
 * read back through objectForKey, which may answer null, or valueForKey, which answers a string
 * even when there is none. A large run mixes insertions, replacements and removals to see that
 * lookup stays right.
 */
#include "engine/base/CCDictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCString.h"

using namespace cc;

namespace {

std::string keysOf(const CCDictionary* dictionary) {
  std::string keys;
  CCObject* key = nullptr;
  CCARRAY_FOREACH(dictionary->allKeys(), key) { keys += static_cast<CCString*>(key)->m_sString + ","; }
  return keys;
}

// The dictionary takes its own reference in setObject, so the one from new must be given up here
// or the string would leak.
void put(CCDictionary* dictionary, const std::string& key, const char* value) {
  CCString* text = new CCString(value);
  dictionary->setObject(text, key);
  text->release();
}

}  // namespace

TEST(CCDictionary, KeysStayInInsertionOrderAndReplacementKeepsThePosition) {
  CCDictionary* dictionary = CCDictionary::create();
  put(dictionary, "zeta", "1");
  put(dictionary, "alpha", "2");
  put(dictionary, "mid", "3");
  put(dictionary, "zeta", "4");
  EXPECT_EQ(keysOf(dictionary), "zeta,alpha,mid,");
  EXPECT_EQ(dictionary->valueForKey("zeta")->m_sString, "4");
  EXPECT_EQ(dictionary->count(), 3u);

  dictionary->removeObjectForKey("alpha");
  EXPECT_EQ(keysOf(dictionary), "zeta,mid,");
  // Drains the pool. Objects from create that nobody retained may be gone afterwards, so this has
  // to come last.
  CCPoolManager::sharedPoolManager()->finalize();
}

TEST(CCDictionary, ValueForKeyIsNeverNull) {
  CCDictionary* dictionary = CCDictionary::create();
  dictionary->setObject(CCArray::create(), "list");
  put(dictionary, "text", "x");

  // A missing key and a value that is not a CCString both read as an empty string; only
  // objectForKey tells them apart.
  const CCString* missing = dictionary->valueForKey("nothing");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->length(), 0u);
  const CCString* notAString = dictionary->valueForKey("list");
  ASSERT_NE(notAString, nullptr);
  EXPECT_EQ(notAString->length(), 0u);
  EXPECT_EQ(dictionary->objectForKey("nothing"), nullptr);
  EXPECT_NE(dynamic_cast<CCArray*>(dictionary->objectForKey("list")), nullptr);
  EXPECT_EQ(dictionary->valueForKey("text")->m_sString, "x");
  CCPoolManager::sharedPoolManager()->finalize();
}

TEST(CCDictionary, AllKeysOfAnEmptyDictionaryIsAnEmptyArray) {
  CCArray* keys = CCDictionary::create()->allKeys();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->count(), 0u);
  CCPoolManager::sharedPoolManager()->finalize();
}

TEST(CCDictionary, LargeDictionaryFindsEveryKeyThroughReplacementsAndRemovals) {
  CCDictionary* dictionary = new CCDictionary();
  const int kCount = 5000;
  for (int i = 0; i < kCount; ++i) put(dictionary, "key" + std::to_string(i), std::to_string(i).c_str());
  for (int i = 0; i < kCount; i += 7) put(dictionary, "key" + std::to_string(i), "replaced");
  for (int i = 1; i < kCount; i += 100) dictionary->removeObjectForKey("key" + std::to_string(i));
  put(dictionary, "", "empty key");

  for (int i = 0; i < kCount; ++i) {
    const std::string key = "key" + std::to_string(i);
    const CCObject* value = dictionary->objectForKey(key);
    // Removal has to be tested first: 301 is a multiple of 7 and also leaves 1 when divided by
    // 100, so key301 was replaced and then removed.
    if (i % 100 == 1) {
      EXPECT_EQ(value, nullptr) << key;
    } else if (i % 7 == 0) {
      EXPECT_EQ(dictionary->valueForKey(key)->m_sString, "replaced") << key;
    } else {
      EXPECT_EQ(dictionary->valueForKey(key)->m_sString, std::to_string(i)) << key;
    }
  }
  EXPECT_EQ(dictionary->valueForKey("")->m_sString, "empty key");
  // key0 was replaced in the second loop and still comes first, while the empty key, an ordinary
  // key here, was added last and closes the list.
  EXPECT_EQ(dictionary->entries().front().key, "key0");
  EXPECT_EQ(dictionary->entries().back().key, "");
  dictionary->release();
}

TEST(CCDictionary, ReleasesItsValuesWhenDestroyed) {
  CCString* value = new CCString("kept");
  CCDictionary* dictionary = new CCDictionary();
  dictionary->setObject(value, "a");
  dictionary->setObject(value, "b");
  // One reference belongs to the test and one to each of the two keys.
  EXPECT_EQ(value->retainCount(), 3u);
  dictionary->setObject(value, "a");  // same value again: no change in count
  EXPECT_EQ(value->retainCount(), 3u);
  dictionary->release();
  // Both keys have given up their references, and the one left is released by the test itself.
  EXPECT_EQ(value->retainCount(), 1u);
  value->release();
}
