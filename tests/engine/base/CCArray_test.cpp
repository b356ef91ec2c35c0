/*
 * Checks that CCArray keeps order and holds one reference for each place an object occupies, and
 * that it copes with null objects and indexes out of range. Objects can also be taken out by slot,
 * which releases them but leaves a gap in the storage; count, iteration and begin/end must then
 * answer as if the gap were not there. The helpers turn an array into a string, so a whole order
 * is compared at once.
 */
#include "engine/base/CCArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/CCString.h"

using namespace cc;

namespace {

// The cast is unchecked, so the array may hold nothing but CCString objects.
std::string joined(const CCArray* array) {
  std::string text;
  CCObject* object = nullptr;
  CCARRAY_FOREACH(array, object) { text += static_cast<CCString*>(object)->m_sString; }
  return text;
}

// The autorelease pool owns the one reference the string starts with. Putting it in an array
// therefore makes the count 2, and taking it out brings it back to 1.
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

TEST(CCArray, ObjectsTakenFromTheirSlotsLeaveGapsNoReaderSees) {
  CCArray* array = CCArray::create();
  for (const char* text : {"a", "b", "c", "d", "e", "f"}) array->addObject(letter(text));
  CCString* b = static_cast<CCString*>(array->objectAtIndex(1));
  const unsigned int held = b->retainCount();
  array->removeObjectInSlot(1);
  array->removeObjectInSlot(3);
  array->removeObjectInSlot(3);  // a gap already: nothing
  array->removeObjectInSlot(40);
  // Released at once, the storage untouched.
  EXPECT_EQ(b->retainCount(), held - 1);
  EXPECT_EQ(array->slotCount(), 6u);
  EXPECT_EQ(array->objectInSlot(1), nullptr);
  EXPECT_EQ(static_cast<CCString*>(array->objectInSlot(4))->m_sString, "e");
  EXPECT_EQ(array->count(), 4u);
  // Every reader sees the array as if both had been erased.
  array->addObject(letter("g"));
  EXPECT_EQ(joined(array), "acefg");
  EXPECT_EQ(array->slotCount(), 5u);
  array->removeObjectInSlot(0);
  // The objects are now c, e, f, g, so g has index 3 although slot 0 was emptied just before.
  EXPECT_EQ(array->indexOfObject(array->lastObject()), 3u);
  array->removeObjectInSlot(2);
  // Callers such as std::sort take the raw range from begin to end, so it must hold no null
  // entries.
  EXPECT_EQ(static_cast<CCString*>(*array->begin())->m_sString, "c");
  EXPECT_EQ(array->end() - array->begin(), 3);

  // Gaps that would outnumber the objects are closed there and then.
  for (unsigned int slot = 0; slot < 2; ++slot) array->removeObjectInSlot(slot);
  // Three objects stood in three slots. Emptying slot 0 leaves one gap against two objects, which
  // stays; emptying slot 1 makes two gaps against one object, so the storage shrinks to the single
  // slot of g.
  EXPECT_EQ(array->slotCount(), 1u);
  EXPECT_EQ(joined(array), "g");
}
