#pragma once
// A small game field built in code for the runtime-object tests: a physics world, a camera node that
// carries the objects, and asset models with box shapes; plus an asset object that shows what kinds
// set and records what it hears.

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "engine/scene/CCNode.h"
#include "runtime/field/KXPPhysicsWorld.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPObjectHolders.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

class KXModelAssetObstacle;
class KXModelObjectAssetUnit;
class KXModelSound;

namespace runtime_testing {

// A fixture for objects on a small field: bodies keep their velocity from one frame to the next, and
// the saved progress the objects read goes with the test.
class FieldObjectTest : public RuntimeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The field's camera as objects see it: the node that carries them and marks the field's layer.
class FieldCamera : public cc::CCNode, public KXPFieldLayer {
 public:
  static FieldCamera* create();
};

// The field is the running one while it lives. Its end destroys the world (the objects' bodies through
// their objects first), then takes the objects off the camera.
class SmallField {
 public:
  explicit SmallField(const b2Vec2& gravity = b2Vec2(0.0f, 0.0f));  // metres per second squared
  ~SmallField();
  SmallField(const SmallField&) = delete;
  SmallField& operator=(const SmallField&) = delete;

  KXPPhysicsWorld& physics() { return m_physics; }
  b2World* world() const { return m_physics.physicsWorld(); }
  FieldCamera* camera() const { return m_camera; }
  // As the creation queue places an object: on the camera, the camera as its layer, its body, one
  // update of 0 seconds.
  void place(KXPObjectAsset* object, bool allowBodiless = true);
  // One frame: a world step of dt seconds (and the changes asked for during it), then the camera's
  // objects update.
  void frame(float dt = 1.0f / 60.0f);

 private:
  KXPPhysicsWorld m_physics;
  FieldCamera* m_camera;  // retained
};

// An asset object with the settings the kinds make public, counting what reaches it. Contacts are
// written to the journal as "<name> begin <other's name>" (and "end", "preSolve").
class ProbeAsset : public KXPObjectAsset {
 public:
  static ProbeAsset* create(KXModelObjectAsset* model, const std::string& name = "");
  using KXPObjectAsset::KXPObjectAsset;
  using KXPObjectAsset::setCollisionType;
  using KXPObjectAsset::setDestroyType;
  using KXPObjectAsset::setLinearMovement;
  using KXPObjectAsset::setObjectType;
  using KXPObjectAsset::setSleepType;

  void beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) override;
  void endContact(KXPObjectAsset* other, b2Contact* contact) override;
  void preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
  void activate() override;
  float sleepDistance() const override { return sleepAfter; }

  // Callback functions other objects hang: each counts its calls.
  void removed(KXPObjectAsset* owner, KXPObjectAsset* other);
  void touched(KXPObjectAsset* owner, KXPObjectAsset* other);
  // A playback's completion.
  void completed() { ++completions; }

  std::string name;
  std::vector<std::string>* journal = nullptr;  // not owned
  bool heardFromPhysics = false;
  bool disableContacts = false;  // preSolve disables the contact
  int activations = 0;
  int removals = 0;
  int touches = 0;
  int completions = 0;
  float sleepAfter = 0.0f;  // points
};

// A registered obstacle whose shape has the points (pixels); a box of w x h around the centre.
KXModelAssetObstacle* obstacleWithShape(const std::vector<cc::CCPoint>& points);
KXModelAssetObstacle* boxObstacle(float width, float height);
// A registered unit model placing the asset.
KXModelObjectAssetUnit* placedUnit(KXModelAssetObstacle* asset, const cc::CCPoint& position, float rotation = 0.0f,
                                   const cc::CCPoint& scale = cc::CCPoint(1.0f, 1.0f));
// The obstacle's "Idle Sound".
void setIdleSound(KXModelAssetObstacle* asset, KXModelSound* sound);

}  // namespace runtime_testing
