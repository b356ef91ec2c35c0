/*
 * Runs asset objects in a small physics world without a full game screen. SmallField owns the
 * world and a retained camera node; place puts an object into both, and frame steps the world
 * before updating the objects. ProbeAsset notes each contact event and then passes it on to the
 * base class, and the functions at the end build the obstacle and unit models such objects play.
 */
#include "tests/runtime/support/RuntimeField.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeSound.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace runtime_testing {

void FieldObjectTest::SetUp() {
  RuntimeTest::SetUp();
  KXPGameplaySettings::sharedInstance()->setVelocityScale(1.0f);
}

void FieldObjectTest::TearDown() {
  KXPSettingsController::purgeSharedInstance();
  RuntimeTest::TearDown();
}

FieldCamera* FieldCamera::create() {
  FieldCamera* camera = new FieldCamera();
  camera->init();
  camera->autorelease();
  return camera;
}

// The camera comes autoreleased from create, so it is retained here to last until the destructor.
// The override makes this world the running one.
SmallField::SmallField(const b2Vec2& gravity) : m_physics(gravity), m_camera(FieldCamera::create()) {
  m_camera->retain();
  m_physics.setObjectLayer(m_camera);
  KXPPhysicsHost::setRunningOverride(&m_physics);
}

SmallField::~SmallField() {
  // The override goes first, so nothing can reach the world through it while it is being
  // destroyed.
  KXPPhysicsHost::setRunningOverride(nullptr);
  // As the game field tears down: bodies before the world, objects after.
  m_physics.destroyWorld();
  m_camera->removeAllChildrenWithCleanup(true);
  m_camera->release();
}

void SmallField::place(KXPObjectAsset* object, bool allowBodiless) {
  m_camera->addChild(object, 0);
  object->setLayer(m_camera);
  object->createPhysicsBody(&m_physics, allowBodiless);
  // The zero-second update comes last, so it finds the parent, layer and body in place while no
  // time passes.
  object->update(0.0f);
}

void SmallField::frame(float dt) {
  m_physics.step(dt, 6, 6);
  // The count is read again on each pass, so a child appended by an update is itself updated in
  // the same frame.
  for (unsigned int i = 0; i < m_camera->getChildrenCount(); ++i) {
    static_cast<CCNode*>(m_camera->getChildren()->objectAtIndex(i))->update(dt);
  }
}

ProbeAsset* ProbeAsset::create(KXModelObjectAsset* model, const std::string& name) {
  ProbeAsset* probe = new ProbeAsset(model);
  probe->name = name;
  probe->autorelease();
  return probe;
}

void ProbeAsset::beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) {
  // Overwritten at each begin, so it describes the latest one only; true needs both the physics
  // flag and a real contact.
  heardFromPhysics = fromPhysics && contact != nullptr;
  if (journal != nullptr) journal->push_back(name + " begin " + static_cast<ProbeAsset*>(other)->name);
  KXPObjectAsset::beginContact(other, contact, fromPhysics);
}

void ProbeAsset::endContact(KXPObjectAsset* other, b2Contact* contact) {
  if (journal != nullptr) journal->push_back(name + " end " + static_cast<ProbeAsset*>(other)->name);
  KXPObjectAsset::endContact(other, contact);
}

void ProbeAsset::preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) {
  if (journal != nullptr) journal->push_back(name + " preSolve " + static_cast<ProbeAsset*>(other)->name);
  // Box2D enables a contact again at each step, so it is disabled at every preSolve, and before
  // the base sees it.
  if (disableContacts) contact->SetEnabled(false);
  KXPObjectAsset::preSolve(other, contact, oldManifold);
}

void ProbeAsset::activate() {
  ++activations;
  setActivated(true);
}

void ProbeAsset::removed(KXPObjectAsset* owner, KXPObjectAsset* other) {
  (void)owner, (void)other;
  ++removals;
}

void ProbeAsset::touched(KXPObjectAsset* owner, KXPObjectAsset* other) {
  (void)owner, (void)other;
  ++touches;
}

KXModelAssetObstacle* obstacleWithShape(const std::vector<CCPoint>& points) {
  auto* asset = dynamic_cast<KXModelAssetObstacle*>(
      KXModelController::sharedInstance()->createModel(KXModelAssetObstacle::kClassName));
  for (const CCPoint& point : points) asset->collisionShape()->addPoint(point);
  return asset;
}

KXModelAssetObstacle* boxObstacle(float width, float height) {
  const float x = width * 0.5f;
  const float y = height * 0.5f;
  return obstacleWithShape({CCPoint(-x, -y), CCPoint(x, -y), CCPoint(x, y), CCPoint(-x, y)});
}

KXModelObjectAssetUnit* placedUnit(KXModelAssetObstacle* asset, const CCPoint& position, float rotation,
                                   const CCPoint& scale) {
  auto* unit = dynamic_cast<KXModelObjectAssetUnit*>(
      KXModelController::sharedInstance()->createModel(KXModelObjectAssetUnit::kClassName));
  unit->setAsset(asset);
  unit->setPosition(position);
  unit->setRotation(rotation);
  unit->setScale(scale);
  return unit;
}

void setIdleSound(KXModelAssetObstacle* asset, KXModelSound* sound) {
  auto* attribute = dynamic_cast<KXPAttributeSound*>(asset->attributeNamed("Idle Sound"));
  // A failed ASSERT_NE returns only from this helper; the calling test is marked as failed but
  // carries on.
  ASSERT_NE(attribute, nullptr);
  attribute->setSound(sound);
}

}  // namespace runtime_testing
