/*
 * Queues one release with the shared pool and returns the object itself.
 */
#include "engine/base/CCObject.h"

#include "engine/base/CCAutoreleasePool.h"

namespace cc {

CCObject* CCObject::autorelease() {
  CCPoolManager::sharedPoolManager()->addObject(this);
  return this;
}

}  // namespace cc
