// KXPObjectAsset, its physics: the body, the main fixture and its swap, and the structural changes
// that go through the field.

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>
#include <memory>

#include "model/catalogue/KXModelObjectAsset.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/core/KXDocumentValues.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPPhysicsHost.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPObjectAsset.h"

using namespace cc;

namespace {

constexpr float kDensity = 0.1f;  // kilograms per square metre

std::string describeModel(const KXModelObjectAsset* model) {
  return model != nullptr ? kx_document::describe(*model) : std::string("an object without model");
}

// Nothing that Box2D reports about the body reaches an object any more.
void disown(b2Body* body) {
  body->GetUserData().pointer = 0;
  for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
    fixture->GetUserData().pointer = 0;
  }
}

}  // namespace

// Makes the body at most once, from the node's current transform and scale and the model's
// collision shape. Every check comes before CreateBody, so a refusal leaves neither a half-made
// body in the world nor a changed field in the object.
void KXPObjectAsset::createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) {
  // The requested flag keeps several contacts in one step from queueing several bodies, since
  // body() stays null until the queue runs.
  if (field == nullptr || body() != nullptr || m_bodyRequested) return;
  b2World* world = field->physicsWorld();
  if (world == nullptr) return;
  if (world->IsLocked()) {
    // Made from a contact callback: the body comes once the step has ended.
    m_bodyRequested = true;
    field->requestPhysicsChange(this, [this, field, allowBodiless] {
      // Cleared before the call, or the guard at the top would turn this second attempt away. All
      // other checks run again, with the position and scale the object has by then.
      m_bodyRequested = false;
      createPhysicsBody(field, allowBodiless);
    });
    return;
  }

  const float scaleX = getScaleX();
  const float scaleY = getScaleY();
  // A zero scale ends quietly, while a scale that is not finite is logged.
  if (scaleX == 0.0f || scaleY == 0.0f) return;
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) {
    debugLog("[KXPObjectAsset] - %s: scale (%f, %f) is not finite; no body", describeModel(m_model).c_str(),
             static_cast<double>(scaleX), static_cast<double>(scaleY));
    return;
  }
  // A decoration that neither collides, moves nor spawns needs no body, but only where the caller
  // allows it.
  if (isStillDecoration() && allowBodiless) return;

  // The translation comes from the full node transform and is converted from points to metres.
  // Rotation goes through toBodyAngle because nodes and bodies measure angles differently.
  const CCAffineTransform inParent = nodeToParentTransform();
  const b2Vec2 position(inParent.tx * kMetresPerPoint, inParent.ty * kMetresPerPoint);
  const float angle = toBodyAngle(getRotation());
  if (!position.IsValid() || !b2IsValid(angle)) {
    debugLog("[KXPObjectAsset] - %s: position (%f, %f) or rotation %f is not finite; no body",
             describeModel(m_model).c_str(), static_cast<double>(getPosition().x), static_cast<double>(getPosition().y),
             static_cast<double>(getRotation()));
    return;
  }
  const KXModelPolygon* shape = m_model != nullptr ? m_model->collisionShape() : nullptr;
  if (shape == nullptr || shape->isEmpty()) return;
  const KXFixtureDefinition fixture = fixtureDefinition(shape);
  // A polygon with points can still give no usable fixture at this scale, so the result is tested
  // as well as the model's shape.
  if (!fixture.hasShape()) {
    debugLog("[KXPObjectAsset] - %s: its collision shape makes no fixture at scale (%f, %f); no body",
             describeModel(m_model).c_str(), static_cast<double>(scaleX), static_cast<double>(scaleY));
    return;
  }

  b2BodyDef definition;
  // Each body starts static. Movement is a later change of type, as a unit does in startMoving
  // once it is activated.
  definition.type = b2_staticBody;
  definition.position = position;
  definition.angle = angle;
  definition.userData.pointer = ownerData(this);
  b2Body* created = world->CreateBody(&definition);
  // Box2D clones the shape and copies the definition's values, so the local fixture definition may
  // go out of scope here.
  m_mainFixture = created->CreateFixture(&fixture.definition());
  created->SetSleepingAllowed(false);
  setBody(created);
  // Kept because later changes to the body are queued through this host; without it
  // requestPhysicsChange does nothing.
  m_physicsHost = field;
}

bool KXPObjectAsset::isStillDecoration() const {
  return m_collisionType == KXPCollisionTypeNone && m_destroyType == KXPDestroyTypeNone &&
         m_linearVelocity.getLength() == 0.0f && m_angularVelocity == 0.0f && m_linearMovement && !isSpawner();
}

// Combines the polygon at the current scale with the shared gameplay friction and restitution. An
// object without collision becomes a sensor: Box2D still reports its touches, but it pushes
// nothing away.
KXFixtureDefinition KXPObjectAsset::fixtureDefinition(const KXModelPolygon* shape) const {
  KXFixtureDefinition fixture = shape->fixtureDef(getScaleX(), getScaleY());
  b2FixtureDef& definition = fixture.definition();
  const KXPGameplaySettings* settings = KXPGameplaySettings::sharedInstance();
  definition.density = kDensity;
  definition.friction = settings->friction();
  definition.restitution = settings->restitution();
  definition.userData.pointer = ownerData(const_cast<KXPObjectAsset*>(this));
  if (m_collisionType == KXPCollisionTypeNone) definition.isSensor = true;
  return fixture;
}

void KXPObjectAsset::destroyPhysicsBody() { dropBody(true); }

// The object lets go of the body at once, even when the world is locked and the body itself must
// wait. From here on body() is null, so queued changes that look it up again do nothing.
void KXPObjectAsset::dropBody(bool notifyContacts) {
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) return;
  // Read before the fields are cleared, because the delayed destruction below still needs the
  // host.
  KXPPhysicsHost* host = m_physicsHost;
  setBody(nullptr);
  m_physicsHost = nullptr;
  m_mainFixture = nullptr;
  m_fixtureSwapper = nullptr;
  b2World* world = physicsBody->GetWorld();
  // DestroyBody ends the contacts that are touching, and those callbacks reach the object only
  // while the user data is in place. With notifyContacts the owner therefore stays in an unlocked
  // world; in a locked one it is removed, since the object may be gone when the step ends.
  if (!notifyContacts || world->IsLocked()) disown(physicsBody);
  if (!world->IsLocked()) {
    world->DestroyBody(physicsBody);
    return;
  }
  // During a step the body stays in the world, belonging to nobody, until the step has ended.
  host->requestPhysicsChange(nullptr, [world, physicsBody] { world->DestroyBody(physicsBody); });
}

void KXPObjectAsset::requestPhysicsChange(std::function<void()> change) {
  if (m_physicsHost == nullptr) return;
  m_physicsHost->requestPhysicsChange(this, std::move(change));
}

// Checks the target at once but moves the body through the queue. A bad target is logged for the
// first time only, because a caller may ask again every frame.
void KXPObjectAsset::setBodyTransform(const b2Vec2& position, float angle) {
  if (body() == nullptr) return;
  if (!position.IsValid() || !b2IsValid(angle)) {
    if (!m_reportedBadTransform) {
      debugLog("[KXPObjectAsset] - %s: the body cannot go to (%f, %f) at angle %f; it stays where it is",
               describeModel(m_model).c_str(), static_cast<double>(position.x), static_cast<double>(position.y),
               static_cast<double>(angle));
    }
    m_reportedBadTransform = true;
    return;
  }
  requestPhysicsChange([this, position, angle] {
    // The body is looked up when the change runs, as it may have been dropped since the request.
    if (b2Body* physicsBody = body()) physicsBody->SetTransform(position, angle);
  });
}

void KXPObjectAsset::setBodyType(b2BodyType type) {
  requestPhysicsChange([this, type] {
    if (b2Body* physicsBody = body()) physicsBody->SetType(type);
  });
}

// Puts another shape in the main fixture's place in the name of the swapper, and only that swapper
// can undo it. True means the swap was accepted, not that it has already happened. A later swap by
// someone else takes over, and the earlier swapper's restore is then ignored.
bool KXPObjectAsset::swapMainFixture(const void* swapper, const KXModelPolygon* shape) {
  if (body() == nullptr || shape == nullptr) return false;
  // Shared because the definition must live until the queued change runs, and std::function needs
  // a capture that can be copied.
  auto fixture = std::make_shared<KXFixtureDefinition>(shape->fixtureDef(getScaleX(), getScaleY()));
  if (!fixture->hasShape()) {
    debugLog("[KXPObjectAsset] - %s: the shape %s makes no fixture at scale (%f, %f); the fixture stays",
             describeModel(m_model).c_str(), kx_document::describe(*shape).c_str(), static_cast<double>(getScaleX()),
             static_cast<double>(getScaleY()));
    return false;
  }
  fixture->definition().userData.pointer = ownerData(this);
  // At once, so that a restore asked for later in the same step finds its swap.
  m_fixtureSwapper = swapper;
  requestPhysicsChange([this, fixture] { replaceMainFixture(fixture->definition(), true); });
  return true;
}

void KXPObjectAsset::restoreMainFixture(const void* swapper) {
  if (swapper == nullptr || swapper != m_fixtureSwapper || body() == nullptr) return;
  // Cleared now rather than in the queued change, so a second restore in the same step finds no
  // swap and stops above.
  m_fixtureSwapper = nullptr;
  requestPhysicsChange([this] {
    if (body() == nullptr) return;
    const KXModelPolygon* shape = m_model != nullptr ? m_model->collisionShape() : nullptr;
    const KXFixtureDefinition fixture = shape != nullptr ? fixtureDefinition(shape) : KXFixtureDefinition();
    if (!fixture.hasShape()) {
      debugLog("[KXPObjectAsset] - %s: its own shape makes no fixture at scale (%f, %f); the swapped one stays",
               describeModel(m_model).c_str(), static_cast<double>(getScaleX()), static_cast<double>(getScaleY()));
      return;
    }
    // The material is not kept: fixtureDefinition has just set density, friction, restitution and
    // the sensor flag from the object's own settings.
    replaceMainFixture(fixture.definition(), false);
  });
}

// Both ways of changing the fixture end here. Filter data survives either way, while keepMaterial
// decides whether the old density, friction, restitution and sensor flag do too.
void KXPObjectAsset::replaceMainFixture(const b2FixtureDef& definition, bool keepMaterial) {
  b2Body* physicsBody = body();
  if (physicsBody == nullptr) return;
  assert(!physicsBody->GetWorld()->IsLocked() && "fixtures change after the step");
  b2FixtureDef replacement = definition;
  // Everything worth keeping is read before DestroyFixture, after which the old pointer is
  // invalid.
  if (m_mainFixture != nullptr) {
    replacement.filter = m_mainFixture->GetFilterData();
    if (keepMaterial) {
      replacement.density = m_mainFixture->GetDensity();
      replacement.friction = m_mainFixture->GetFriction();
      replacement.restitution = m_mainFixture->GetRestitution();
      replacement.isSensor = m_mainFixture->IsSensor();
    }
    physicsBody->DestroyFixture(m_mainFixture);
    m_mainFixture = nullptr;
  }
  m_mainFixture = physicsBody->CreateFixture(&replacement);
}
