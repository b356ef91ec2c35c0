/*
 * Keeps one reference per stored object in a vector, where slots emptied by removeObjectInSlot
 * stay null until the gaps are closed. Members that work by index close the gaps first, so that an
 * index means the same as a slot. Removal takes the object out of the storage before releasing it,
 * because the release may run a destructor that calls back into the array.
 */
#include "engine/base/CCArray.h"

#include <algorithm>

namespace cc {

CCArray::~CCArray() { removeAllObjects(); }

CCArray* CCArray::create() {
  CCArray* array = new CCArray();
  array->autorelease();
  return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
  CCArray* array = new CCArray();
  array->initWithCapacity(capacity);
  array->autorelease();
  return array;
}

bool CCArray::initWithCapacity(unsigned int capacity) {
  m_data.reserve(capacity);
  return true;
}

CCObject* CCArray::pastTheEnd() { return nullptr; }

CCObject* CCArray::lastObject() const {
  closeGaps();
  return m_data.empty() ? nullptr : m_data.back();
}

bool CCArray::containsObject(const CCObject* object) const { return indexOfObject(object) != CC_INVALID_INDEX; }

unsigned int CCArray::indexOfObject(const CCObject* object) const {
  closeGaps();
  // With the gaps closed no null is left, so searching for null gives CC_INVALID_INDEX.
  const auto found = std::find(m_data.begin(), m_data.end(), object);
  if (found == m_data.end()) return CC_INVALID_INDEX;
  return static_cast<unsigned int>(found - m_data.begin());
}

void CCArray::addObject(CCObject* object) {
  if (object == nullptr) return;
  object->retain();
  // Gaps can stay open here: appending after them doesn't change the order of the objects.
  m_data.push_back(object);
}

void CCArray::adoptObjects(CCObject* const* objects, size_t count) {
  if (count == 0) return;
  m_data.insert(m_data.end(), objects, objects + count);
}

void CCArray::addObjectsFromArray(const CCArray* other) {
  // Adding an array to itself does nothing; the loop below would otherwise walk the vector it is
  // growing.
  if (other == nullptr || other == this) return;
  other->closeGaps();
  m_data.reserve(m_data.size() + other->m_data.size());
  for (CCObject* object : other->m_data) addObject(object);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
  if (object == nullptr) return;
  closeGaps();
  object->retain();
  const size_t at = std::min<size_t>(index, m_data.size());
  m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(at), object);
}

void CCArray::removeObject(CCObject* object) {
  const unsigned int index = indexOfObject(object);
  if (index != CC_INVALID_INDEX) removeObjectAtIndex(index);
}

void CCArray::removeObjectAtIndex(unsigned int index) {
  closeGaps();
  if (index >= m_data.size()) return;
  CCObject* object = m_data[index];
  m_data.erase(m_data.begin() + index);
  // Released after the array is consistent: the object's destructor may look at this array.
  object->release();
}

void CCArray::removeLastObject() {
  closeGaps();
  if (!m_data.empty()) removeObjectAtIndex(count() - 1);
}

void CCArray::removeAllObjects() {
  std::vector<CCObject*, detail::PooledAllocator<CCObject*>> released;
  // The array is already empty when the releases begin, so anything a destructor adds to it stays.
  released.swap(m_data);
  m_uGaps = 0;
  for (CCObject* object : released) {
    if (object != nullptr) object->release();
  }
}

void CCArray::removeObjectInSlot(unsigned int slot) {
  if (slot >= m_data.size() || m_data[slot] == nullptr) return;
  CCObject* object = m_data[slot];
  m_data[slot] = nullptr;
  ++m_uGaps;
  // With five slots, the second removal leaves 2 gaps against 3 objects and they stay; the third
  // makes it 3 against 2 and closes them.
  if (m_uGaps > m_data.size() - m_uGaps) closeGapsNow();
  // Released after the array is consistent: the object's destructor may look at this array.
  object->release();
}

void CCArray::closeGapsNow() const {
  // std::remove keeps the remaining objects in order.
  m_data.erase(std::remove(m_data.begin(), m_data.end(), nullptr), m_data.end());
  m_uGaps = 0;
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
  closeGaps();
  if (index1 >= m_data.size() || index2 >= m_data.size()) return;
  std::swap(m_data[index1], m_data[index2]);
}

void CCArray::reverseObjects() {
  closeGaps();
  std::reverse(m_data.begin(), m_data.end());
}

}  // namespace cc
