#pragma once
// KXPContactListener: hands every contact of the game field's world to the two objects whose fixtures
// touch.

#include <box2d/box2d.h>

// A contact counts only when both fixtures carry their object; then the object of fixture A hears of
// it first and the object of fixture B second, each with the other. It decides nothing itself. It runs
// inside Step, so what the objects do there is limited to flags, velocities, friction and enabling
// the contact (KXPPhysicsHost).
class KXPContactListener : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};
