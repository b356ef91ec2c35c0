#include "engine/base/CCArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/CCString.h"

using namespace cc;

namespace {

std::string joined(const CCArray* array) {
  std::string text;
  CCObject* object = nullptr;
  CCARRAY_FOREACH(array, object) { text += static_cast<CCString*>(object)->m_sString; }
  return text;
}

CCString* letter(const char* text) {
  CCString* value = new CCString(text);
  value->autorelease();
  return value;
}

}  // namespace

TEST(CCArray, AddInsertRemoveKeepOrderAndReferences) {
  CCArray* array = new CCArray();
  CCString* a = letter("a");
  CCString* b = letter("b");
  CCString* c = letter("c");
  array->addObject(a);
  array->addObject(c);
  array->insertObject(b, 1);
  array->addObject(nullptr);
  EXPECT_EQ(joined(array), "abc");
  EXPECT_EQ(a->retainCount(), 2u);

  array->insertObject(a, 99);  // past the end appends
  EXPECT_EQ(joined(array), "abca");
  array->removeObject(a);  // first occurrence only
  EXPECT_EQ(joined(array), "bca");
  EXPECT_EQ(array->indexOfObject(c), 1u);
  EXPECT_EQ(array->indexOfObject(letter("z")), CC_INVALID_INDEX);
  EXPECT_EQ(array->lastObject(), a);

  array->removeObjectAtIndex(7);  // out of range: nothing
  EXPECT_EQ(array->objectAtIndex(7), nullptr);
  array->removeObjectAtIndex(0);
  EXPECT_EQ(joined(array), "ca");
  EXPECT_EQ(b->retainCount(), 1u);

  array->removeAllObjects();
  EXPECT_EQ(array->count(), 0u);
  EXPECT_EQ(a->retainCount(), 1u);
  array->release();
}

TEST(CCArray, SortsInPlaceThroughItsElements) {
  CCArray* array = CCArray::create();
  for (const char* text : {"d", "b", "a", "c"}) array->addObject(letter(text));
  std::sort(array->begin(), array->end(), [](CCObject* x, CCObject* y) {
    return static_cast<CCString*>(x)->m_sString < static_cast<CCString*>(y)->m_sString;
  });
  EXPECT_EQ(joined(array), "abcd");
}

TEST(CCArray, ForEachOnNullOrEmptyDoesNothing) {
  CCArray* none = nullptr;
  CCObject* object = nullptr;
  int visits = 0;
  CCARRAY_FOREACH(none, object) { ++visits; }
  CCARRAY_FOREACH(CCArray::create(), object) { ++visits; }
  EXPECT_EQ(visits, 0);
}
