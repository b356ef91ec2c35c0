#pragma once

#include <cstddef>
#include <vector>

namespace cc {

class CCObject;

// Holds the releases that autorelease() deferred. The loop drains it once per frame, after drawing;
// finalize() drains it at once, in the middle of a frame, and the pool stays usable afterwards.
class CCPoolManager {
 public:
  static CCPoolManager* sharedPoolManager();

  // Releases every pending object now. Releases that destructors defer meanwhile are drained too.
  void finalize();

  // End-of-frame drain; the same as finalize().
  void pop() { finalize(); }

  void addObject(CCObject* object);

  // Number of releases waiting, counting an object once per autorelease.
  std::size_t pendingCount() const { return m_pending.size(); }

 private:
  CCPoolManager() = default;

  std::vector<CCObject*> m_pending;
};

}  // namespace cc
