/*
 * Checks the reference counting of CCObject and the way the shared autorelease pool defers
 * releases. A small subclass counts destructor calls, so each test can tell exactly when an object
 * dies. The pool is shared by the whole process, which is why the tests that use it drain it
 * before they start counting.
 */
#include "engine/base/CCObject.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"

using namespace cc;

namespace {

// Counts its deaths; optionally autoreleases another object from its destructor.
class Tracked : public CCObject {
 public:
  // releaseLater is not retained; the destructor hands the caller's reference to the pool, so the
  // caller must not release it as well.
  explicit Tracked(int* deaths, CCObject* releaseLater = nullptr) : m_deaths(deaths), m_later(releaseLater) {}
  ~Tracked() override {
    ++*m_deaths;
    if (m_later) m_later->autorelease();
  }

 private:
  int* m_deaths;
  CCObject* m_later;
};

CCPoolManager* pool() { return CCPoolManager::sharedPoolManager(); }

}  // namespace

TEST(CCObject, ReferenceCountingDeletesAtZero) {
  int deaths = 0;
  Tracked* object = new Tracked(&deaths);
  EXPECT_EQ(object->retainCount(), 1u);
  object->retain();
  EXPECT_EQ(object->retainCount(), 2u);
  object->release();
  EXPECT_EQ(deaths, 0);
  object->release();
  EXPECT_EQ(deaths, 1);
}

TEST(CCObject, AutoreleasedObjectLivesUntilTheDrain) {
  pool()->finalize();
  int deaths = 0;
  Tracked* kept = new Tracked(&deaths);
  kept->autorelease();
  kept->retain();
  Tracked* dropped = new Tracked(&deaths);
  dropped->autorelease();
  // An absolute number, right only because the pool was emptied at the start.
  EXPECT_EQ(pool()->pendingCount(), 2u);
  EXPECT_EQ(deaths, 0);

  pool()->finalize();
  // Only dropped dies: the pool held its sole reference, while kept has the extra retain.
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(kept->retainCount(), 1u);

  // The pool stays usable after a drain in the middle of a frame.
  kept->autorelease();
  pool()->pop();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(pool()->pendingCount(), 0u);
}

TEST(CCObject, ReleasesDeferredByDestructorsAreDrainedToo) {
  pool()->finalize();
  int deaths = 0;
  Tracked* inner = new Tracked(&deaths);
  Tracked* outer = new Tracked(&deaths, inner);
  outer->autorelease();
  pool()->finalize();
  // The death of outer puts inner into the pool while it is being drained, and the same finalize
  // call must still release it.
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(pool()->pendingCount(), 0u);
}

TEST(CCObject, ContainerKeepsAutoreleasedElementsAlive) {
  pool()->finalize();
  int deaths = 0;
  CCArray* array = new CCArray();
  Tracked* element = new Tracked(&deaths);
  element->autorelease();
  array->addObject(element);
  pool()->finalize();
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(array->objectAtIndex(0), element);
  array->release();
  EXPECT_EQ(deaths, 1);
}
