/*
 * Sends Box2D's contact callbacks on to game objects. Each callback takes the same path: owners
 * finds the two objects and the call ends when either is missing, HoldBoth retains them for the
 * rest of the scope, then A is told before B. Nothing is kept between callbacks.
 */
#include "runtime/field/KXPContactListener.h"

#include "runtime/field/KXPPhysics.h"
#include "runtime/objects/KXPObjectAsset.h"

namespace {

// Both outputs are written even when the result is false, so one of them may then be non-null.
bool owners(b2Contact* contact, KXPObjectAsset*& a, KXPObjectAsset*& b) {
  a = fixtureOwner(contact->GetFixtureA());
  b = fixtureOwner(contact->GetFixtureB());
  return a != nullptr && b != nullptr;
}

// Both objects stay alive until both have heard of the contact: what the first does may release the
// second.
class HoldBoth {
 public:
  // Dereferences both pointers, so it may be built only after owners returned true.
  HoldBoth(KXPObjectAsset* a, KXPObjectAsset* b) : m_a(a), m_b(b) {
    m_a->retain();
    m_b->retain();
  }
  ~HoldBoth() {
    m_b->release();
    m_a->release();
  }
  HoldBoth(const HoldBoth&) = delete;
  HoldBoth& operator=(const HoldBoth&) = delete;

 private:
  KXPObjectAsset* m_a;
  KXPObjectAsset* m_b;
};

}  // namespace

void KXPContactListener::BeginContact(b2Contact* contact) {
  KXPObjectAsset* a = nullptr;
  KXPObjectAsset* b = nullptr;
  if (!owners(contact, a, b)) return;
  HoldBoth held(a, b);
  a->beginContact(b, contact, true);
  b->beginContact(a, contact, true);
}

void KXPContactListener::EndContact(b2Contact* contact) {
  KXPObjectAsset* a = nullptr;
  KXPObjectAsset* b = nullptr;
  if (!owners(contact, a, b)) return;
  HoldBoth held(a, b);
  a->endContact(b, contact);
  b->endContact(a, contact);
}

void KXPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
  KXPObjectAsset* a = nullptr;
  KXPObjectAsset* b = nullptr;
  if (!owners(contact, a, b)) return;
  HoldBoth held(a, b);
  a->preSolve(b, contact, oldManifold);
  b->preSolve(a, contact, oldManifold);
}
