#pragma once
// CCRetained: keeps an engine object alive for a scope, around a call that may drop every other
// reference to it (a callback that removes its own node, a state change that lets its holder go).
// Null is allowed and holds nothing.

#include "engine/base/CCObject.h"

namespace cc {

class CCRetained {
 public:
  explicit CCRetained(CCObject* object) : m_object(object) {
    if (m_object != nullptr) m_object->retain();
  }
  ~CCRetained() {
    if (m_object != nullptr) m_object->release();
  }
  CCRetained(CCRetained&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
  CCRetained(const CCRetained&) = delete;
  CCRetained& operator=(const CCRetained&) = delete;
  CCRetained& operator=(CCRetained&&) = delete;

  CCObject* get() const { return m_object; }

 private:
  CCObject* m_object;
};

}  // namespace cc
