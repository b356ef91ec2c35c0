#pragma once

#include <climits>
#include <cstddef>
#include <vector>

#include "engine/base/CCObject.h"
#include "engine/base/detail/BlockPool.h"

namespace cc {

constexpr unsigned int CC_INVALID_INDEX = UINT_MAX;

// An ordered array of retained objects. Null is never stored; an index outside the array reads as
// null and removing at one does nothing.
//
// Engine internal, for the node tree: removeObjectInSlot takes an object out without closing the gap,
// so that removing many in a row costs nothing per object beyond the release. Every other member sees
// the array as if each had been erased at once: the first that reads by index or iterates closes all
// the gaps in one pass (count() subtracts them).
class CCArray : public CCObject {
 public:
  CC_POOLED_ALLOCATION(CCArray)

  CCArray() = default;
  ~CCArray() override;

  static CCArray* create();
  static CCArray* createWithCapacity(unsigned int capacity);
  bool init() { return true; }
  bool initWithCapacity(unsigned int capacity);

  unsigned int count() const { return static_cast<unsigned int>(m_data.size()) - m_uGaps; }
  unsigned int capacity() const { return static_cast<unsigned int>(m_data.capacity()); }

  // Inline: the frame's update loops read every node's children through it. Past the end reads null.
  CCObject* objectAtIndex(unsigned int index) const {
    closeGaps();
    return index < m_data.size() ? m_data[index] : pastTheEnd();
  }
  CCObject* lastObject() const;
  bool containsObject(const CCObject* object) const;
  unsigned int indexOfObject(const CCObject* object) const;

  // Refuses null.
  void addObject(CCObject* object);
  // Engine internal, for the property-list reader: appends the objects in order, sized once, each
  // object's reference passing to the array. None may be null.
  void adoptObjects(CCObject* const* objects, size_t count);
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
  CCObject** begin() {
    closeGaps();
    return m_data.data();
  }
  CCObject** end() {
    closeGaps();
    return m_data.data() + m_data.size();
  }
  CCObject* const* begin() const {
    closeGaps();
    return m_data.data();
  }
  CCObject* const* end() const {
    closeGaps();
    return m_data.data() + m_data.size();
  }

  // Engine internal. Slots are positions in the storage, gaps included: an object keeps its slot until
  // the gaps are closed (or the array is sorted, reversed or inserted into). Reading a slot never
  // closes the gaps; a gap or a slot past the end reads as null.
  unsigned int slotCount() const { return static_cast<unsigned int>(m_data.size()); }
  CCObject* objectInSlot(unsigned int slot) const { return slot < m_data.size() ? m_data[slot] : nullptr; }
  // Releases the object in the slot and leaves a gap there; nothing for a gap or a slot past the end.
  // Once the gaps outnumber the objects they are closed, so the storage stays within twice the count.
  void removeObjectInSlot(unsigned int slot);

 private:
  void closeGaps() const {
    if (m_uGaps != 0) closeGapsNow();
  }
  void closeGapsNow() const;
  // Null, out of line: callers that know their index is in range are not warned of a null they never
  // get.
  static CCObject* pastTheEnd();

  // Mutable: closing the gaps changes no element a reader can see.
  mutable std::vector<CCObject*, detail::PooledAllocator<CCObject*>> m_data;
  mutable unsigned int m_uGaps = 0;  // null slots left by removeObjectInSlot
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
