#pragma once
// KXPPhysicsHost: what a game field offers the objects that live in its physics world.

#include <functional>

class b2World;
namespace cc {
class CCNode;
class CCObject;
}  // namespace cc

// The field owns the world. Bodies, fixtures and joints are created and destroyed, and bodies moved
// with SetTransform, only while the world is not stepping: a change asked for during Step (a contact
// callback) waits until the step has ended. Before it deletes its world a host destroys every body
// that an asset object owns, so an object never touches a deleted world (KXPPhysicsWorld does both).
class KXPPhysicsHost {
 public:
  virtual ~KXPPhysicsHost() = default;

  // Null once the host has let its world go.
  virtual b2World* physicsWorld() const = 0;
  // The node that carries the field's objects (the camera), or null.
  virtual cc::CCNode* objectLayer() const = 0;
  // Runs the change now when the world is not stepping. During a step it is kept, with the requester
  // retained (may be null), and run after the step in the order asked; a change that finds its world
  // gone is dropped.
  virtual void requestPhysicsChange(cc::CCObject* requester, std::function<void()> change) = 0;

  // The running game field: the navigator's current field when it hosts physics, else null. A host
  // installed with setRunningOverride (tests, tools) answers instead while it is installed.
  static KXPPhysicsHost* running();
  static void setRunningOverride(KXPPhysicsHost* host);  // not owned
};
