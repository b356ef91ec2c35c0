#pragma once
// KXPPhysicsWorld: a Box2D world with the game field's rules around it, the physics host the field
// (and the tests' small fields) build on.

#include <box2d/box2d.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/field/KXPContactListener.h"
#include "runtime/field/KXPPhysicsHost.h"

// Owns the world and its contact listener. step() runs one Step and then the changes asked for during
// it (requestPhysicsChange). When a body is destroyed, the joints it takes with it leave the input
// controller's motors and their objects are told (KXPObjectAsset::jointDestroyed).
//
// Teardown (destroyWorld, also run by the destructor): the contact listener goes first, so nothing is
// reported during teardown; every body an asset object owns is destroyed through that object, so the
// object forgets it; then the world and the bodies nobody owns. Pending changes are dropped.
class KXPPhysicsWorld : public KXPPhysicsHost {
 public:
  explicit KXPPhysicsWorld(const b2Vec2& gravity);  // metres per second squared
  ~KXPPhysicsWorld() override;
  KXPPhysicsWorld(const KXPPhysicsWorld&) = delete;
  KXPPhysicsWorld& operator=(const KXPPhysicsWorld&) = delete;

  b2World* physicsWorld() const override { return m_world.get(); }
  cc::CCNode* objectLayer() const override { return m_objectLayer; }
  void setObjectLayer(cc::CCNode* layer) { m_objectLayer = layer; }  // not retained: the field holds it
  void requestPhysicsChange(cc::CCObject* requester, std::function<void()> change) override;

  // One step of dt seconds, then the changes asked for during it. Nothing once the world is gone.
  void step(float dt, int velocityIterations, int positionIterations);
  // The changes kept so far, in the order asked; changes asked for meanwhile run at once.
  void servePhysicsRequests();
  std::size_t pendingPhysicsRequests() const { return m_requests.size(); }

  // Null, with a log line, when an end is missing or both ends are one body. Not allowed during a step.
  b2Joint* createJoint(const b2JointDef& definition);

  void destroyWorld();

 private:
  class JointFarewell : public b2DestructionListener {
   public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override { (void)fixture; }
  };
  struct Request {
    cc::CCObject* requester;  // retained until the change has run or been dropped
    std::function<void()> change;
  };
  void dropRequests();

  std::unique_ptr<b2World> m_world;
  KXPContactListener m_contacts;
  JointFarewell m_farewell;
  std::vector<Request> m_requests;
  cc::CCNode* m_objectLayer = nullptr;
};
