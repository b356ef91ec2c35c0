/*
 * Membership is a linear search by pointer, so equal but distinct objects can both be held. Each
 * stored pointer carries one retain.
 */
#include "engine/base/CCSet.h"

#include <algorithm>

namespace cc {

CCSet::~CCSet() { removeAllObjects(); }

CCSet* CCSet::create() {
  CCSet* set = new CCSet();
  set->autorelease();
  return set;
}

bool CCSet::containsObject(const CCObject* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void CCSet::addObject(CCObject* object) {
  if (object == nullptr || containsObject(object)) return;
  object->retain();
  m_objects.push_back(object);
}

void CCSet::removeObject(CCObject* object) {
  const auto found = std::find(m_objects.begin(), m_objects.end(), object);
  if (found == m_objects.end()) return;
  // Erased first, as the release may delete the object.
  m_objects.erase(found);
  object->release();
}

void CCSet::removeAllObjects() {
  std::vector<CCObject*> released;
  // Swapped out first, so code run by a release finds the set empty.
  released.swap(m_objects);
  for (CCObject* object : released) object->release();
}

}  // namespace cc
