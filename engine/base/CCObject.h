#pragma once

#include <cassert>

namespace cc {

// Base of every reference-counted engine object. A new object holds one reference; release() deletes
// it when the count reaches zero; autorelease() hands one release to the autorelease pool, which the
// loop drains once per frame after drawing.
class CCObject {
 public:
  // Inline: documents make and drop engine values by the hundred thousand.
  CCObject() : m_uReference(1) {}
  virtual ~CCObject() = default;

  CCObject(const CCObject&) = delete;
  CCObject& operator=(const CCObject&) = delete;

  void retain() {
    assert(m_uReference > 0 && "retain of a deleted object");
    ++m_uReference;
  }
  void release() {
    assert(m_uReference > 0 && "release of a deleted object");
    if (--m_uReference == 0) delete this;
  }
  CCObject* autorelease();

  unsigned int retainCount() const { return m_uReference; }
  bool isSingleReference() const { return m_uReference == 1; }

  virtual bool isEqual(const CCObject* object) const { return this == object; }

  // Called every tick while the object is a per-frame target of the scheduler.
  virtual void update(float dt) { (void)dt; }

 protected:
  unsigned int m_uReference;
};

typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);

}  // namespace cc

#define schedule_selector(_SELECTOR) static_cast<cc::SEL_SCHEDULE>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<cc::SEL_MenuHandler>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<cc::SEL_CallFunc>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<cc::SEL_CallFuncO>(&_SELECTOR)

#define CC_SAFE_RELEASE(p) \
  do {                     \
    if (p) (p)->release(); \
  } while (0)
#define CC_SAFE_RELEASE_NULL(p) \
  do {                          \
    if (p) {                    \
      (p)->release();           \
      (p) = nullptr;            \
    }                           \
  } while (0)
#define CC_SAFE_RETAIN(p) \
  do {                    \
    if (p) (p)->retain(); \
  } while (0)
