/*
 * Checks the base object: whether it counts as on screen, when a pending state takes effect, how
 * its components are driven and copied, and how removed children, layer order and physics bounds
 * are handled. TestObject and RecordingComponent write into one shared list of strings, so a test
 * can compare the exact order of calls. That list has to outlive the objects, because components
 * still write to it while being deleted. FieldCamera and Playback stand in for the two kinds of
 * parent that layerZOrder treats specially.
 */
#include "runtime/objects/KXPObject.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/components/KXComponent.h"
#include "runtime/objects/KXPObjectHolders.h"
#include "tests/runtime/support/RuntimeTestSupport.h"

using namespace cc;
using namespace runtime_testing;

namespace {

using Events = std::vector<std::string>;

// Records what its owner makes it do into a shared list, by name.
class RecordingComponent : public KXComponent {
 public:
  RecordingComponent(Events& events, std::string name) : m_events(events), m_name(std::move(name)) {}
  // Writes on destruction too, so the list behind the reference must still exist when the owner
  // dies.
  ~RecordingComponent() override { m_events.push_back(m_name + " deleted"); }
  void update(float dt) override {
    (void)dt;
    m_events.push_back(m_name + " update in state " + std::to_string(owner()->state()));
  }
  void ownerStateChanged() override { m_events.push_back(m_name + " saw " + std::to_string(owner()->state())); }
  void lateUpdate() override { m_events.push_back(m_name + " late"); }

 private:
  Events& m_events;
  std::string m_name;
};

// Takes a copied state by starting over, as the move component does.
class RestartingComponent : public KXComponent {
 public:
  // Counts the calls, so a test can tell whether a copied state came through this override or was
  // written straight into the flag.
  void takeEnabledState(bool enabled) override {
    setEnabled(enabled);
    ++restarts;
  }
  int restarts = 0;
};

// An object whose kind records its state changes; components and a body can be given.
class TestObject : public KXPObject {
 public:
  // The event list is set after init, so a state change made during init would go unrecorded. The
  // object comes autoreleased and lives until the pool drains unless something retains it.
  static TestObject* create(Events* events = nullptr) {
    TestObject* object = new TestObject();
    object->init();
    object->m_events = events;
    object->autorelease();
    return object;
  }
  void setState(int state) override {
    // Recorded before the base class runs, so the kind's entry stands ahead of what the components
    // see of the same change.
    if (m_events != nullptr) m_events->push_back("kind state " + std::to_string(state));
    KXPObject::setState(state);
  }
  void update(float dt) override {
    // Runs before the base update, which lets a test change the object or its parent in the middle
    // of the parent's pass.
    if (onUpdate) onUpdate();
    KXPObject::update(dt);
  }
  template <class Component>
  Component* attach(std::unique_ptr<Component> component) {
    // The raw pointer is taken before the move empties the unique_ptr. It stays usable for as long
    // as the object keeps the component.
    Component* kept = component.get();
    attachComponent(std::move(component));
    return kept;
  }
  void useBody(b2Body* physicsBody) { setBody(physicsBody); }

  std::function<void()> onUpdate;

 private:
  Events* m_events = nullptr;
};

class FieldCamera : public CCNode, public KXPFieldLayer {
 public:
  static FieldCamera* create() {
    FieldCamera* camera = new FieldCamera();
    camera->init();
    camera->autorelease();
    return camera;
  }
};

class Playback : public CCNode, public KXPLayerZOrderSource {
 public:
  static Playback* create(int answer) {
    Playback* playback = new Playback();
    playback->init();
    playback->m_answer = answer;
    playback->autorelease();
    return playback;
  }
  // A fixed answer that differs from the children's own z orders shows which node was asked.
  int layerZOrder() const override { return m_answer; }

 private:
  int m_answer = 0;
};

class ObjectTest : public RuntimeTest {
 protected:
  Events m_events;  // outlives the objects, which die when the test's pool drains
};

}  // namespace

// The rows place the edge by pairs: 660 is inside and 640 outside with the limit at 700, so the
// object reaches between 40 and 60 points from its position. The other sides agree, for example
// 2476 and 2496 around the limit of 2436. At x -9000 the position would fail, so those rows show
// that a missing layer or a tagged child decides first.
TEST_F(ObjectTest, OnScreenIsDecidedByTheLastPositiveTagChildElseByTheWidenedWindow) {
  // Without a general settings document the thresholds are 300 points back and 550 at the sides; the
  // window is 1136 x 640. With the layer moved to (-1000, 0) the visible area runs from x 700 to 2436
  // and from y -550 to 1190.
  CCNode* layer = CCNode::create();
  layer->setPosition(-1000.0f, 0.0f);
  const struct {
    const char* name;
    CCPoint position;
    bool withLayer;
    std::vector<bool> taggedChildren;  // visibility of children with positive tags, in order
    bool onScreen;
  } rows[] = {
      {"no layer, no children", CCPoint(-9000.0f, 0.0f), false, {}, true},
      {"visible tagged child", CCPoint(-9000.0f, 0.0f), true, {true}, true},
      {"last tagged child hidden", CCPoint(-9000.0f, 0.0f), true, {true, false}, false},
      {"last tagged child visible", CCPoint(-9000.0f, 0.0f), true, {false, true}, true},
      {"just inside at the back", CCPoint(660.0f, 0.0f), true, {}, true},
      {"just outside at the back", CCPoint(640.0f, 0.0f), true, {}, false},
      {"just inside ahead", CCPoint(2476.0f, 0.0f), true, {}, true},
      {"outside ahead", CCPoint(2496.0f, 0.0f), true, {}, false},
      {"inside below", CCPoint(1000.0f, -590.0f), true, {}, true},
      {"outside above", CCPoint(1000.0f, 1250.0f), true, {}, false},
  };
  for (const auto& row : rows) {
    TestObject* object = TestObject::create();
    object->setPosition(row.position);
    if (row.withLayer) object->setLayer(layer);
    for (const bool visible : row.taggedChildren) {
      CCNode* child = CCNode::create();
      child->setVisible(visible);
      object->addChild(child, 0, 7);
    }
    object->addChild(CCNode::create());  // untagged children never decide
    EXPECT_EQ(object->isOnScreen(), row.onScreen) << row.name;
    // update has to turn the same answer into the node's visibility.
    object->update(0.0f);
    EXPECT_EQ(object->isVisible(), row.onScreen) << row.name;
  }

  // A parent that is not the layer moves the bounds by its own position.
  TestObject* held = TestObject::create();
  held->setLayer(layer);
  held->setPosition(660.0f, 0.0f);
  CCNode* holder = CCNode::create();
  holder->setPosition(-100.0f, 0.0f);
  holder->addChild(held);
  EXPECT_FALSE(held->isOnScreen());
  holder->setPosition(100.0f, 0.0f);
  EXPECT_TRUE(held->isOnScreen());
  holder->setPosition(-100.0f, 0.0f);
  // The object can be taken out of its holder without dying, because the pool still has a
  // reference to it.
  holder->removeChild(held, false);
  layer->addChild(holder);
  layer->addChild(held);
  EXPECT_TRUE(held->isOnScreen()) << "directly on the layer its position counts alone";
}

// The first update must set the state, tell both components and then update them; the second shows
// only component updates, since the pending state has gone back to -1. Applied any later, the
// components would run a frame in the old state.
TEST_F(ObjectTest, APendingStateIsAppliedOnceThroughTheKindBeforeTheComponentsRun) {
  Events& events = m_events;
  TestObject* object = TestObject::create(&events);
  object->attach(std::make_unique<RecordingComponent>(events, "a"));
  object->attach(std::make_unique<RecordingComponent>(events, "b"));
  object->setPendingState(KXPObjectStateJumping);
  object->update(0.1f);
  object->update(0.1f);
  EXPECT_EQ(events, (Events{"kind state 3", "a saw 3", "b saw 3", "a update in state 3", "b update in state 3",
                            "a update in state 3", "b update in state 3"}));
  EXPECT_EQ(object->pendingState(), -1);

  events.clear();
  object->lateUpdate();
  EXPECT_EQ(events, (Events{"a late", "b late"}));
  ASSERT_EQ(object->components().size(), 2u);
  EXPECT_EQ(object->components()[0]->owner(), object);
  EXPECT_EQ(object->healthComponent(), nullptr);
}

// Children leave, and one joins, while the parent is walking through them. Of the four, the one
// with a pending removal and the one that removes itself must go, leaving two.
TEST_F(ObjectTest, ChildrenThatReachTheRemovedStateLeaveInTheParentsUpdate) {
  TestObject* parent = TestObject::create();
  runningScene()->addChild(parent);
  TestObject* pending = TestObject::create();
  TestObject* dies = TestObject::create();
  TestObject* stays = TestObject::create();
  TestObject* late = TestObject::create();
  for (TestObject* child : {pending, dies, stays}) parent->addChild(child);
  pending->setPendingState(KXPObjectStateRemoved);
  // One child ends itself during its own update and adds a sibling: the new one is updated in the same
  // pass (the count is read again).
  dies->onUpdate = [&] {
    dies->setState(KXPObjectStateRemoved);
    // The parent check keeps the sibling from being added a second time if this runs again.
    if (late->getParent() == nullptr) parent->addChild(late);
  };
  int lateUpdates = 0;
  late->onUpdate = [&] { ++lateUpdates; };

  parent->update(0.0f);
  EXPECT_EQ(pending->getParent(), nullptr) << "a pending removal is applied by the child's update";
  EXPECT_EQ(dies->getParent(), nullptr);
  EXPECT_EQ(stays->getParent(), parent);
  EXPECT_EQ(late->getParent(), parent);
  EXPECT_EQ(lateUpdates, 1);
  EXPECT_EQ(parent->getChildrenCount(), 2u);
}

// States are paired by index: two components on the old object meet three on the new one, so the
// third has no partner and must keep its own. The second starts enabled so that taking over the
// disabled state is visible.
TEST_F(ObjectTest, ComponentStatesAreCopiedByPositionAndTheExtraOnesKeepTheirs) {
  TestObject* old = TestObject::create();
  old->attach(std::make_unique<KXComponent>())->setEnabled(true);
  old->attach(std::make_unique<KXComponent>())->setEnabled(false);
  TestObject* fresh = TestObject::create();
  RestartingComponent* move = fresh->attach(std::make_unique<RestartingComponent>());
  KXComponent* second = fresh->attach(std::make_unique<KXComponent>());
  KXComponent* extra = fresh->attach(std::make_unique<KXComponent>());
  second->setEnabled(true);
  extra->setEnabled(true);

  fresh->copyComponentStates(old);
  EXPECT_TRUE(move->isEnabled());
  EXPECT_EQ(move->restarts, 1) << "the kind takes the state its own way";
  EXPECT_FALSE(second->isEnabled());
  EXPECT_TRUE(extra->isEnabled()) << "past the other's components nothing changes";
}

// The extra retain and release cancel out, so the reference dropped by draining the pool is the
// last one. Both components must be deleted along with the object.
TEST_F(ObjectTest, ComponentsDieWithTheirObject) {
  Events& events = m_events;
  {
    TestObject* object = TestObject::create();
    object->retain();
    object->attach(std::make_unique<RecordingComponent>(events, "a"));
    object->attach(std::make_unique<RecordingComponent>(events, "b"));
    object->release();
    step(0.0f);
  }
  EXPECT_EQ(events, (Events{"a deleted", "b deleted"}));
}

// An inner object passes on the answer found further out: its own 3 is ignored in favour of the 12
// its outer object has on the camera. A playback answers for itself with 40, not with the 5 its
// child was added at.
TEST_F(ObjectTest, TheLayerZOrderIsThatOfTheOutermostObjectOnTheCamera) {
  FieldCamera* camera = FieldCamera::create();
  TestObject* outer = TestObject::create();
  TestObject* inner = TestObject::create();
  camera->addChild(outer, 12);
  outer->addChild(inner, 3);
  EXPECT_EQ(outer->layerZOrder(), 12);
  EXPECT_EQ(inner->layerZOrder(), 12);

  Playback* playback = Playback::create(40);
  TestObject* played = TestObject::create();
  TestObject* deep = TestObject::create();
  playback->addChild(played, 5);
  played->addChild(deep);
  EXPECT_EQ(deep->layerZOrder(), 40) << "through a playback, the playback answers";

  TestObject* detached = TestObject::create();
  EXPECT_EQ(detached->layerZOrder(), 0);
  // A plain node is neither camera nor playback, so the z order of 9 it gives the object must not
  // leak out.
  CCNode* other = CCNode::create();
  other->addChild(detached, 9);
  EXPECT_EQ(detached->layerZOrder(), 0) << "any other holder";
}

// Without a body, without a fixture or with the body disabled, the box is zero. A disabled body
// has left Box2D's broad phase, where a fixture's box is kept.
TEST_F(ObjectTest, PhysicsBoundsAreTheFirstFixturesBoxOfAnEnabledBody) {
  TestObject* object = TestObject::create();
  b2AABB none = object->physicsBounds();
  EXPECT_EQ(none.lowerBound.x, 0.0f);
  EXPECT_EQ(none.upperBound.y, 0.0f);

  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef definition;
  definition.position.Set(2.0f, 3.0f);
  b2Body* body = world.CreateBody(&definition);
  object->useBody(body);
  EXPECT_EQ(object->physicsBounds().upperBound.x, 0.0f) << "no fixture";
  b2PolygonShape first;
  first.SetAsBox(1.0f, 1.0f);
  body->CreateFixture(&first, 1.0f);
  b2PolygonShape second;
  second.SetAsBox(0.5f, 2.0f);
  body->CreateFixture(&second, 1.0f);
  // The head of the list is the fixture created last.
  const b2AABB bounds = object->physicsBounds();
  EXPECT_NEAR(bounds.lowerBound.x, 1.5f, 0.05f);
  EXPECT_NEAR(bounds.upperBound.y, 5.0f, 0.05f);
  body->SetEnabled(false);
  EXPECT_EQ(object->physicsBounds().upperBound.y, 0.0f) << "a disabled body has no box";
}
