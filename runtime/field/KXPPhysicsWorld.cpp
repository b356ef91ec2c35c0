/*
 * Keeps changes out of a stepping Box2D world: a change asked for during Step waits in m_requests,
 * and step() serves that list as soon as Step returns. Destroying the world drops the list unrun
 * and then has the owning objects destroy their bodies. Joints that go with a body pass through
 * SayGoodbye, which tells the motors and both ends.
 */
#include "runtime/field/KXPPhysicsWorld.h"

#include <cassert>
#include <utility>

#include "engine/base/CCObject.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPObjectAsset.h"

KXPPhysicsWorld::KXPPhysicsWorld(const b2Vec2& gravity) : m_world(std::make_unique<b2World>(gravity)) {
  m_world->SetContactListener(&m_contacts);
  m_world->SetDestructionListener(&m_farewell);
}

KXPPhysicsWorld::~KXPPhysicsWorld() { destroyWorld(); }

void KXPPhysicsWorld::requestPhysicsChange(cc::CCObject* requester, std::function<void()> change) {
  if (!change) return;
  if (m_world == nullptr) return;
  if (!m_world->IsLocked()) {
    change();
    return;
  }
  if (requester != nullptr) requester->retain();
  m_requests.push_back(Request{requester, std::move(change)});
}

void KXPPhysicsWorld::step(float dt, int velocityIterations, int positionIterations) {
  if (m_world == nullptr) return;
  m_world->Step(dt, velocityIterations, positionIterations);
  servePhysicsRequests();
}

void KXPPhysicsWorld::servePhysicsRequests() {
  assert((m_world == nullptr || !m_world->IsLocked()) && "physics requests are served after the step");
  std::vector<Request> requests;
  // Swapped out first, so a change that leads back here finds an empty list and nothing runs
  // twice.
  requests.swap(m_requests);
  for (Request& request : requests) {
    // Tested for each request, because a change may itself destroy the world; the rest are then
    // just released.
    if (m_world != nullptr) request.change();
    if (request.requester != nullptr) request.requester->release();
  }
}

b2Joint* KXPPhysicsWorld::createJoint(const b2JointDef& definition) {
  if (m_world == nullptr) return nullptr;
  assert(!m_world->IsLocked() && "joints are made after the step");
  if (m_world->IsLocked()) return nullptr;
  if (definition.bodyA == nullptr || definition.bodyB == nullptr) {
    debugLog("[KXPPhysicsWorld] - joint of type %d: an end has no body; no joint is made",
             static_cast<int>(definition.type));
    return nullptr;
  }
  if (definition.bodyA == definition.bodyB) {
    debugLog("[KXPPhysicsWorld] - joint of type %d: both ends are one body; no joint is made",
             static_cast<int>(definition.type));
    return nullptr;
  }
  return m_world->CreateJoint(&definition);
}

void KXPPhysicsWorld::destroyWorld() {
  if (m_world == nullptr) return;
  assert(!m_world->IsLocked() && "the world is destroyed after the step");
  dropRequests();
  m_world->SetContactListener(nullptr);
  // Collected before the first body goes, since destroying a body unlinks it from the list being
  // walked.
  std::vector<KXPObjectAsset*> owners;
  for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    if (KXPObjectAsset* owner = bodyOwner(body)) owners.push_back(owner);
  }
  for (KXPObjectAsset* owner : owners) owner->destroyPhysicsBody();
  m_world.reset();
}

void KXPPhysicsWorld::dropRequests() {
  std::vector<Request> requests;
  requests.swap(m_requests);
  for (Request& request : requests) {
    if (request.requester != nullptr) request.requester->release();
  }
}

// Box2D calls this for joints destroyed along with a body, not for those removed through
// DestroyJoint. The joint is still readable here, so its ends can be looked up; an end without an
// owner is passed over.
void KXPPhysicsWorld::JointFarewell::SayGoodbye(b2Joint* joint) {
  if (KXPInputController* controller = KXPInputController::existingInstance()) controller->removeMotor(joint);
  if (KXPObjectAsset* a = bodyOwner(joint->GetBodyA())) a->jointDestroyed(joint);
  if (KXPObjectAsset* b = bodyOwner(joint->GetBodyB())) b->jointDestroyed(joint);
}
