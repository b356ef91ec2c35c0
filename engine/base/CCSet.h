#pragma once

#include <vector>

#include "engine/base/CCObject.h"

namespace cc {

// A set of retained objects in insertion order: the argument of the all-at-once touch callbacks.
class CCSet : public CCObject {
 public:
  typedef std::vector<CCObject*>::const_iterator CCSetIterator;

  CCSet() = default;
  ~CCSet() override;

  static CCSet* create();

  unsigned int count() const { return static_cast<unsigned int>(m_objects.size()); }
  bool containsObject(const CCObject* object) const;
  // Adding an object already present does nothing.
  void addObject(CCObject* object);
  void removeObject(CCObject* object);
  void removeAllObjects();
  CCObject* anyObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }

  CCSetIterator begin() const { return m_objects.begin(); }
  CCSetIterator end() const { return m_objects.end(); }

 private:
  std::vector<CCObject*> m_objects;
};

}  // namespace cc
