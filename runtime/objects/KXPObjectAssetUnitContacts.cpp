// KXPObjectAssetUnit, its contacts: damage, waking by touch, and one-way platforms.

#include <algorithm>
#include <cmath>

#include "model/catalogue/KXModelObjectAsset.h"
#include "model/catalogue/KXModelPolygon.h"
#include "runtime/objects/KXPObjectAssetUnit.h"

namespace {

constexpr float kQuarterTurn = 1.5707963267948966f;  // radians

}  // namespace

void KXPObjectAssetUnit::beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) {
  if (other == nullptr || !isVisible() || !other->isVisible()) return;
  if (other->state() == KXPObjectStateDying || other->state() == KXPObjectStateRemoved) return;
  KXPObjectAsset::beginContact(other, contact, fromPhysics);
  if (destroyType() != KXPDestroyTypeNone || other->destroyType() != KXPDestroyTypeNone) {
    applyCollisionDamage(this, other);
  }
  // The kind bit, as for every touch test: a character's bullet spawner wakes units too.
  if ((other->kind() & KXPObjectKindCharacter) != 0 && body() != nullptr && body()->GetType() == b2_staticBody &&
      wakeupType() == KXPWakeupTypeCollision) {
    activate();
  }
  if (collisionType() == KXPCollisionTypeNone) return;

  // From this unit towards the other object, in this unit's body frame.
  b2Vec2 normal(0.0f, 0.0f);
  if (contact != nullptr) {
    b2WorldManifold manifold;
    // A contact without points (a sensor's) leaves the manifold as it was.
    manifold.normal.SetZero();
    contact->GetWorldManifold(&manifold);
    normal = manifold.normal;
    if (body() != nullptr && contact->GetFixtureB()->GetBody() == body()) normal = -normal;
    if (body() != nullptr) normal = b2MulT(body()->GetTransform().q, normal);
  }
  if (!fromPhysics) return;
  m_contactEnabled = acceptsContact(other, normal);
  if (!m_contactEnabled && other->model() != nullptr) m_passing.push_back(other->model());
}

bool KXPObjectAssetUnit::acceptsContact(KXPObjectAsset* other, const b2Vec2& normal) const {
  const KXModelObjectAsset* mine = assetModel();
  const KXModelObjectAsset* theirs = other != nullptr ? other->assetModel() : nullptr;
  const KXModelPolygon* shape = mine != nullptr ? mine->collisionShape() : nullptr;
  const KXModelPolygon* otherShape = theirs != nullptr ? theirs->collisionShape() : nullptr;
  if (shape == nullptr || otherShape == nullptr) return true;
  const cc::CCPoint oneWay = shape->oneWayCollisionVector();
  // Also false for a vector that is no number: such a platform is solid.
  if (!(std::hypot(oneWay.x, oneWay.y) > 0.0f)) return true;

  b2Vec2 direction = normal;
  if (direction.Length() == 0.0f) {
    // No contact normal (the ground probe's touch): where the other object comes from.
    b2Vec2 velocity(0.0f, 0.0f);
    if (const b2Body* otherBody = other->body()) velocity = otherBody->GetLinearVelocity();
    if (body() != nullptr) velocity = b2MulT(body()->GetTransform().q, velocity);
    // A standing object has no direction: its angle counts as 0.
    direction = velocity.Normalize() > 0.0f ? -velocity : b2Vec2(0.0f, 0.0f);
  }
  // The angles as atan2 gives them, in (-pi, pi], with no wrap at pi.
  const float vectorAngle = std::atan2(oneWay.y, oneWay.x);
  const float normalAngle = std::atan2(direction.y, direction.x);
  return !(normalAngle > vectorAngle + kQuarterTurn || normalAngle < vectorAngle - kQuarterTurn);
}

void KXPObjectAssetUnit::endContact(KXPObjectAsset* other, b2Contact* contact) {
  m_contactEnabled = true;
  if (contact != nullptr) contact->SetEnabled(true);
  if (other == nullptr) return;
  const auto found = std::find(m_passing.begin(), m_passing.end(), other->model());
  if (found != m_passing.end()) m_passing.erase(found);
}

void KXPObjectAssetUnit::preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) {
  KXPObjectAsset::preSolve(other, contact, oldManifold);
  if (other == nullptr || contact == nullptr) return;
  if (isPassing(other->model())) contact->SetEnabled(false);
  // A unit carried by its holder, or moving by itself inside it, does not push its holder about.
  if ((isAttachedToParent() || hasLinearMovement()) && static_cast<cc::CCNode*>(other) == getParent()) {
    contact->SetEnabled(false);
  }
}

bool KXPObjectAssetUnit::isPassing(const KXModel* model) const {
  return model != nullptr && std::find(m_passing.begin(), m_passing.end(), model) != m_passing.end();
}
