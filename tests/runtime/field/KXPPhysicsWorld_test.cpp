/*
 * Steps a small Box2D world by hand to check who hears of a contact and when changes asked for
 * inside a step take effect. The fixture builds a ground and a box that overlap from the start, so
 * one step is enough to begin a contact. Probe objects write what they hear to a shared journal,
 * while other tests hang callbacks on the ground that change or remove objects from within the
 * contact. The joint test makes its joints without stepping.
 */
#include "runtime/field/KXPPhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/flow/KXPInputController.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace runtime_testing;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A ground box and a dynamic box resting on it, both solid, writing what they hear to one journal.
class PhysicsWorldTest : public RuntimeTest {
 protected:
  ProbeAsset* solid(const CCPoint& position, float width, float height, const std::string& name) {
    ProbeAsset* object = ProbeAsset::create(placedUnit(boxObstacle(width, height), position), name);
    object->setCollisionType(KXPCollisionTypeCharacter);
    object->journal = &journal;
    return object;
  }
  void build(SmallField& field) {
    ground = solid(CCPoint(0, 0), 400, 20, "ground");
    // The ground reaches up to y 10 and the box down to y 9 (19 less half of 20), so they overlap
    // by one point and touch in the first step.
    box = solid(CCPoint(0, 19), 20, 20, "box");
    field.place(ground, false);
    field.place(box, false);
    box->setBodyType(b2_dynamicBody);
  }
  // The names of the objects of the world's contact between two objects, fixture A first.
  static std::string objectsInContact(const SmallField& field) {
    // Box2D decides which fixture is A, so the order is read from the contact instead of assumed.
    // Contacts with an ownerless fixture are passed over, and an empty string means that no two
    // objects touch.
    for (b2Contact* contact = field.world()->GetContactList(); contact != nullptr; contact = contact->GetNext()) {
      auto* a = static_cast<ProbeAsset*>(fixtureOwner(contact->GetFixtureA()));
      auto* b = static_cast<ProbeAsset*>(fixtureOwner(contact->GetFixtureB()));
      if (a != nullptr && b != nullptr) return a->name + " " + b->name;
    }
    return "";
  }
  std::vector<std::string> journal;
  ProbeAsset* ground = nullptr;
  ProbeAsset* box = nullptr;
};

}  // namespace

TEST_F(PhysicsWorldTest, AContactReachesTheObjectOfFixtureAThenTheObjectOfFixtureB) {
  SmallField field(b2Vec2(0.0f, -10.0f));
  build(field);
  // A body of no object touches the ground too: nobody hears of it.
  b2BodyDef loose;
  loose.type = b2_dynamicBody;
  loose.position.Set(5.0f, 1.0f);
  b2PolygonShape square;
  square.SetAsBox(0.5f, 0.5f);
  // At 20 points a metre the ground's top lies at 0.5 m, just where the square's lower edge is
  // (1.0 less 0.5). At x 5 the square stands on the ground but clear of the box.
  field.world()->CreateBody(&loose)->CreateFixture(&square, 1.0f);
  box->disableContacts = true;

  field.physics().step(kStep, 6, 6);
  const std::string pair = objectsInContact(field);
  ASSERT_FALSE(pair.empty());
  const std::string a = pair.substr(0, pair.find(' '));
  const std::string b = pair.substr(pair.find(' ') + 1);
  // Exactly four entries: a contact of the loose body that reached the ground would add more and
  // fail the comparison.
  const std::vector<std::string> expected{a + " begin " + b, b + " begin " + a, a + " preSolve " + b,
                                          b + " preSolve " + a};
  EXPECT_EQ(journal, expected) << "a disabled contact still reaches the second object";
  EXPECT_TRUE(ground->heardFromPhysics);
  EXPECT_TRUE(box->heardFromPhysics);
}

TEST_F(PhysicsWorldTest, ChangesAskedForDuringTheStepHappenAfterIt) {
  SmallField field(b2Vec2(0.0f, -10.0f));
  build(field);
  ProbeAsset* newcomer = solid(CCPoint(300, 300), 10, 10, "newcomer");
  field.camera()->addChild(newcomer);
  newcomer->setLayer(field.camera());
  KXModelAssetObstacle* wide = boxObstacle(60, 10);

  // Each of these aborts in Box2D when made inside the step.
  struct Mutator : CCObject {
    SmallField* field = nullptr;
    ProbeAsset* newcomer = nullptr;
    const KXModelPolygon* shape = nullptr;
    std::size_t pendingDuringTheStep = 0;
    void run(KXPObjectAsset* owner, KXPObjectAsset* other) {
      (void)owner;
      newcomer->createPhysicsBody(&field->physics(), false);
      other->swapMainFixture(this, shape);
      other->setBodyTransform(b2Vec2(1.0f, 2.0f), 0.5f);
      pendingDuringTheStep = field->physics().pendingPhysicsRequests();
    }
  };
  Mutator mutator;
  mutator.field = &field;
  mutator.newcomer = newcomer;
  mutator.shape = wide->collisionShape();
  ground->addCallback(KXPAssetCallbackBeginContact, &mutator, asset_callback_selector(Mutator::run));

  field.physics().step(kStep, 6, 6);
  EXPECT_EQ(mutator.pendingDuringTheStep, 3u);
  EXPECT_EQ(field.physics().pendingPhysicsRequests(), 0u);
  ASSERT_NE(newcomer->body(), nullptr);
  EXPECT_NEAR(newcomer->body()->GetPosition().x, 15.0f, 1e-5f);
  // The exact match depends on the transform being applied after the solver has moved the box.
  EXPECT_EQ(box->body()->GetPosition(), b2Vec2(1.0f, 2.0f));
  EXPECT_EQ(box->fixtureSwapper(), &mutator);
  EXPECT_EQ(box->body()->GetFixtureList()->GetNext(), nullptr);
  // The mutator is on the stack and goes before the field does, so the ground must drop its
  // pointer first.
  ground->removeCallbacks(&mutator);
}

TEST_F(PhysicsWorldTest, AnObjectReleasedInsideAContactLosesItsBodyAfterTheStep) {
  SmallField field(b2Vec2(0.0f, -10.0f));
  ground = solid(CCPoint(0, 0), 400, 20, "ground");
  field.place(ground, false);
  // Held by the camera alone, so that taking it off ends it.
  auto* doomed = new ProbeAsset(placedUnit(boxObstacle(20, 20), CCPoint(0, 19)));
  doomed->name = "doomed";
  doomed->setCollisionType(KXPCollisionTypeCharacter);
  field.place(doomed, false);
  // The camera's reference is now the last one, so the pointer may not be used after the step.
  doomed->release();
  doomed->setBodyType(b2_dynamicBody);

  struct Remover : CCObject {
    void run(KXPObjectAsset* owner, KXPObjectAsset* other) {
      (void)owner;
      // Box2D has the world locked during this call and can't destroy a body, so the body has to
      // stay until the step ends.
      other->removeFromParentAndCleanup(true);
    }
  };
  Remover remover;
  ground->addCallback(KXPAssetCallbackBeginContact, &remover, asset_callback_selector(Remover::run));
  ASSERT_EQ(field.world()->GetBodyCount(), 2);
  field.physics().step(kStep, 6, 6);
  EXPECT_EQ(field.world()->GetBodyCount(), 1);
  EXPECT_EQ(field.camera()->getChildrenCount(), 1u);
  ground->removeCallbacks(&remover);
}

TEST_F(PhysicsWorldTest, AJointNeedsTwoBodiesAndLeavesTheMotorsWithItsBody) {
  SmallField field;
  build(field);
  testing_support::LogCapture log;
  b2RevoluteJointDef missing;
  // Body B stays null here, and the next definition names one body twice. Box2D asserts on a joint
  // from a body to itself, so createJoint has to turn it down beforehand.
  missing.bodyA = ground->body();
  EXPECT_EQ(field.physics().createJoint(missing), nullptr);
  b2RevoluteJointDef same;
  same.Initialize(ground->body(), ground->body(), b2Vec2(0.0f, 0.0f));
  EXPECT_EQ(field.physics().createJoint(same), nullptr);
  EXPECT_EQ(log.count("no joint is made"), 2u) << log.text();

  b2RevoluteJointDef hinge;
  hinge.Initialize(ground->body(), box->body(), box->body()->GetPosition());
  auto* joint = dynamic_cast<b2RevoluteJoint*>(field.physics().createJoint(hinge));
  ASSERT_NE(joint, nullptr);
  KXPInputController* controller = KXPInputController::sharedInstance();
  controller->addMotor(joint, nullptr);
  ASSERT_EQ(controller->motorCount(), 1u);
  // Box2D destroys a body's joints along with it, so a motor kept in the controller would point at
  // freed memory.
  box->destroyPhysicsBody();
  EXPECT_EQ(controller->motorCount(), 0u);
  EXPECT_EQ(field.world()->GetJointCount(), 0);
}
