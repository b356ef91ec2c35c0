#include "engine/base/CCAutoreleasePool.h"

#include "engine/base/CCObject.h"

namespace cc {

CCPoolManager* CCPoolManager::sharedPoolManager() {
  // Never destroyed: objects may be autoreleased by static destructors at exit.
  static CCPoolManager* manager = new CCPoolManager();
  return manager;
}

void CCPoolManager::addObject(CCObject* object) { m_pending.push_back(object); }

void CCPoolManager::finalize() {
  // A destructor run by a release may autorelease more objects, or even drain the pool itself: each
  // round takes the pending list as it stands, and later additions wait for the next round.
  while (!m_pending.empty()) {
    std::vector<CCObject*> batch;
    batch.swap(m_pending);
    for (CCObject* object : batch) object->release();
  }
}

}  // namespace cc
