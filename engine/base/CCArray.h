#pragma once

#include <climits>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/base/detail/BlockPool.h"

namespace cc {

constexpr unsigned int CC_INVALID_INDEX = UINT_MAX;

// An ordered array of retained objects. Null is never stored; an index outside the array reads as
// null and removing at one does nothing.
class CCArray : public CCObject {
 public:
  CC_POOLED_ALLOCATION(CCArray)

  CCArray() = default;
  ~CCArray() override;

  static CCArray* create();
  static CCArray* createWithCapacity(unsigned int capacity);
  bool init() { return true; }
  bool initWithCapacity(unsigned int capacity);

  unsigned int count() const { return static_cast<unsigned int>(m_data.size()); }
  unsigned int capacity() const { return static_cast<unsigned int>(m_data.capacity()); }

  CCObject* objectAtIndex(unsigned int index) const;
  CCObject* lastObject() const;
  bool containsObject(const CCObject* object) const;
  unsigned int indexOfObject(const CCObject* object) const;

  // Refuses null.
  void addObject(CCObject* object);
  void addObjectsFromArray(const CCArray* other);
  // An index past the end appends.
  void insertObject(CCObject* object, unsigned int index);
  // First occurrence.
  void removeObject(CCObject* object);
  void removeObjectAtIndex(unsigned int index);
  void removeLastObject();
  void removeAllObjects();
  void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
  void reverseObjects();

  // Element access for algorithms such as std::sort; the array keeps its references.
  CCObject** begin() { return m_data.data(); }
  CCObject** end() { return m_data.data() + m_data.size(); }
  CCObject* const* begin() const { return m_data.data(); }
  CCObject* const* end() const { return m_data.data() + m_data.size(); }

 private:
  std::vector<CCObject*, detail::PooledAllocator<CCObject*>> m_data;
};

}  // namespace cc

#define CC_ARRAY_CONCAT_INNER(a, b) a##b
#define CC_ARRAY_CONCAT(a, b) CC_ARRAY_CONCAT_INNER(a, b)

// Walks the array in order, ending at its end (or at a null entry); the count is read afresh at each
// step, so removing the current element skips the next one rather than reading past the end.
#define CCARRAY_FOREACH(__array__, __object__)                                                              \
  for (unsigned int CC_ARRAY_CONCAT(ccArrayIndex, __LINE__) = 0;                                           \
       (__array__) != nullptr && CC_ARRAY_CONCAT(ccArrayIndex, __LINE__) < (__array__)->count() &&           \
       ((__object__) = (__array__)->objectAtIndex(CC_ARRAY_CONCAT(ccArrayIndex, __LINE__))) != nullptr;      \
       ++CC_ARRAY_CONCAT(ccArrayIndex, __LINE__))
