/*
 * Checks the scene-graph node: its parent and child links, lifecycle calls, timers, draw order and
 * coordinate transforms. Most lifecycle tests build a small tree of Probe nodes that write their
 * names and calls into one shared log, then compare that log with an exact sequence. Trees are
 * often run by calling onEnter(), onExit() and cleanup() by hand instead of through the director.
 * Tests that count deaths create nodes with new and release them after addChild(), which leaves
 * the parent as sole owner and makes the moment of destruction exact.
 */
#include "engine/scene/CCNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/director/CCScheduler.h"
#include "engine/gl/kmGL.h"
#include "engine/scene/CCScene.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

// Records its lifecycle calls, draws and timer fires in a shared log under its name.
class Probe : public CCNode {
 public:
  Probe(std::vector<std::string>* log, std::string name, int* deaths = nullptr)
      : m_log(log), m_name(std::move(name)), m_deaths(deaths) {}
  ~Probe() override {
    if (m_deaths) ++*m_deaths;
    // The base destructor runs after this one: the children are still attached here.
    if (m_log) m_log->push_back(m_name + ".~ children " + std::to_string(getChildrenCount()));
  }
  // The autorelease pool keeps a reference, so such a node outlives its removal from a parent.
  // Tests that need an immediate death use new instead.
  static Probe* make(std::vector<std::string>* log, const std::string& name, int* deaths = nullptr) {
    Probe* probe = new Probe(log, name, deaths);
    probe->autorelease();
    return probe;
  }

  void setParent(CCNode* parent) override {
    // Logs before calling the base, so the entry shows the tag as it stood when setParent() was
    // called. The other overrides log first as well, which puts a parent's line ahead of its
    // children's.
    m_log->push_back(m_name + ".setParent tag " + std::to_string(getTag()) + (parent ? " set" : " null"));
    CCNode::setParent(parent);
  }
  void onEnter() override {
    m_log->push_back(m_name + ".onEnter");
    CCNode::onEnter();
  }
  void onExit() override {
    m_log->push_back(m_name + ".onExit");
    CCNode::onExit();
  }
  void cleanup() override {
    m_log->push_back(m_name + ".cleanup");
    CCNode::cleanup();
  }
  void draw() override { m_log->push_back(m_name); }
  void tick(float) { m_log->push_back(m_name + ".tick"); }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
  int* m_deaths;
};

// Answers a z of its own, as a playback node answering its parent's does.
class LyingZ : public Probe {
 public:
  using Probe::Probe;
  int getZOrder() const override { return 1000; }
};

// Clears the log before the visit, to leave out set-up calls, and after it, so the caller starts
// from an empty log. The visit also performs any pending sort of the children, and some tests call
// this for that effect alone. A root that is a plain CCNode does not appear in the result.
std::vector<std::string> drawOrder(CCNode* root, std::vector<std::string>* log) {
  log->clear();
  root->visit();
  std::vector<std::string> drawn = *log;
  log->clear();
  return drawn;
}

// The log outlives the nodes: autoreleased ones die when the fixture drains the pool.
class CCNodeTest : public testing_support::HeadlessEngine {
 protected:
  std::vector<std::string> log;
};

}  // namespace

TEST_F(CCNodeTest, HasTheDocumentedDefaults) {
  CCNode* node = CCNode::create();
  EXPECT_EQ(node->getTag(), -1);
  EXPECT_TRUE(node->getAnchorPoint().equals(CCPointZero));
  EXPECT_TRUE(node->getContentSize().equals(CCSizeZero));
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getZOrder(), 0);
  EXPECT_EQ(node->getScaleX(), 1.0f);
  EXPECT_EQ(node->getScaleY(), 1.0f);
  EXPECT_EQ(node->getRotation(), 0.0f);
  EXPECT_FALSE(node->isRunning());
  // The array exists even before the first child, so the tests can walk it without a null check.
  ASSERT_NE(node->getChildren(), nullptr);
  EXPECT_EQ(node->getChildren()->count(), 0u);
}

TEST_F(CCNodeTest, AddChildSetsZAndTagBeforeCallingSetParentAndEntersWhenRunning) {
  Probe* parent = Probe::make(&log, "parent");
  Probe* child = Probe::make(&log, "child");
  parent->addChild(child, 3, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"child.setParent tag 7 set"}));
  EXPECT_EQ(child->getParent(), parent);
  EXPECT_EQ(child->getZOrder(), 3);
  EXPECT_EQ(parent->getChildByTag(7), child);
  EXPECT_EQ(parent->getChildByTag(8), nullptr);

  log.clear();
  // Entering the parent by hand makes it running without a scene, so the child added afterwards
  // enters inside addChild().
  parent->onEnter();
  EXPECT_EQ(log, (std::vector<std::string>{"parent.onEnter", "child.onEnter"}));
  log.clear();
  parent->addChild(Probe::make(&log, "late"));
  EXPECT_EQ(log, (std::vector<std::string>{"late.setParent tag -1 set", "late.onEnter"}));
  parent->onExit();
}

TEST_F(CCNodeTest, AddChildRefusesAParentedChildAndCyclesWithALogLine) {
  testing_support::LogCapture capture;
  CCNode* a = CCNode::create();
  CCNode* b = CCNode::create();
  CCNode* c = CCNode::create();
  a->addChild(b);
  // Refused because b already belongs to a. Adding c to b succeeds and gives the chain a, b, c, so
  // the next two calls would close a loop and the last passes null: four refusals in all.
  c->addChild(b);
  EXPECT_EQ(b->getParent(), a);
  b->addChild(c);
  c->addChild(a);
  c->addChild(c);
  a->addChild(nullptr);
  EXPECT_EQ(capture.count("[CCNode] addChild"), 4u);
  EXPECT_EQ(c->getChildrenCount(), 0u);
}

TEST_F(CCNodeTest, RemoveChildExitsCleansUpDetachesAndReleasesInThatOrder) {
  int deaths = 0;
  Probe* parent = Probe::make(&log, "parent");
  Probe* child = new Probe(&log, "child", &deaths);
  Probe* grandchild = Probe::make(&log, "grandchild");
  child->addChild(grandchild);
  parent->addChild(child);
  // The parent now holds the one reference to child, so removeChild() destroys it on the spot. The
  // grandchild is also held by the pool and can still be inspected afterwards.
  child->release();
  parent->onEnter();
  log.clear();

  parent->removeChild(child, true);
  EXPECT_EQ(log, (std::vector<std::string>{"child.onExit", "grandchild.onExit", "child.cleanup", "grandchild.cleanup",
                                           "child.setParent tag -1 null", "child.~ children 1"}));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(grandchild->getParent(), nullptr);  // cleared by the dying parent, without a virtual call

  // Not a child: nothing happens.
  log.clear();
  parent->removeChild(Probe::make(&log, "stranger"), true);
  EXPECT_TRUE(log.empty());
  parent->onExit();
}

TEST_F(CCNodeTest, RemovingWithoutCleanupKeepsTimersAndTheNodeCanBeAddedAgain) {
  CCScene* scene = CCScene::create();
  Probe* node = Probe::make(&log, "node");
  scene->addChild(node);
  scene->onEnter();
  node->schedule(schedule_selector(Probe::tick));
  node->retain();
  // Without cleanup the timer stays scheduled but is paused by the exit. Adding the node to the
  // running scene again resumes it, with no second schedule() call.
  node->removeFromParentAndCleanup(false);
  EXPECT_TRUE(director()->getScheduler()->isScheduled(schedule_selector(Probe::tick), node));
  EXPECT_TRUE(director()->getScheduler()->isTargetPaused(node));
  scene->addChild(node);
  EXPECT_FALSE(director()->getScheduler()->isTargetPaused(node));
  node->release();
  scene->onExit();
  // Leaving the scene merely pauses timers; cleanup() is what takes them out of the scheduler, for
  // the children too.
  scene->cleanup();
  EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(Probe::tick), node));
}

TEST_F(CCNodeTest, TimersOfANodeArePausedUntilItRuns) {
  Probe* node = Probe::make(&log, "node");
  node->schedule(schedule_selector(Probe::tick));
  CCScheduler* scheduler = director()->getScheduler();
  // These updates reach a paused target, so they neither fire the timer nor start its clock. That
  // is why three updates after onEnter() give two ticks and not three.
  scheduler->update(0.0f);
  scheduler->update(0.1f);
  EXPECT_TRUE(log.empty());
  node->onEnter();
  log.clear();
  scheduler->update(0.1f);  // the first running tick starts the clock
  scheduler->update(0.1f);
  scheduler->update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"node.tick", "node.tick"}));
  node->onExit();
  log.clear();
  scheduler->update(0.1f);
  EXPECT_TRUE(log.empty());
  // onExit() left the timer scheduled, so it is removed here before the test ends.
  node->cleanup();
}

TEST_F(CCNodeTest, ZOrderChangesAreSortedAtTheNextVisitByStoredZThenArrival) {
  CCNode* root = CCNode::create();
  Probe* a = Probe::make(&log, "a");
  Probe* b = Probe::make(&log, "b");
  LyingZ* c = new LyingZ(&log, "c");
  c->autorelease();
  Probe* d = Probe::make(&log, "d");
  root->addChild(a, 1);
  root->addChild(b, -1);
  root->addChild(c, 0);
  root->addChild(d, 1);
  log.clear();
  // The children keep their order until the visit, whatever z they get meanwhile.
  b->setZOrder(5);
  a->setZOrder(-2);
  // The stored z values are now a -2, b 5, c 0 and d 1, but the array still has the old order. The
  // visit sorts it to a, c, d, b; going by the virtual getZOrder() would have put c last.
  EXPECT_EQ(root->getChildren()->objectAtIndex(0), a);
  EXPECT_EQ(root->getChildren()->objectAtIndex(1), b);
  // Sorted by the stored z, not by the virtual getZOrder (c answers 1000).
  EXPECT_EQ(drawOrder(root, &log), (std::vector<std::string>{"a", "c", "d", "b"}));
  EXPECT_EQ(root->getChildren()->objectAtIndex(0), a);

  // Equal z keeps the arrival order, also after a re-order.
  root->reorderChild(b, 1);
  // b is re-ordered before a, yet a is drawn first: among the three nodes with z 1, the order of
  // arrival a, b, d decides, not the order of these calls.
  root->reorderChild(a, 1);
  EXPECT_EQ(drawOrder(root, &log), (std::vector<std::string>{"c", "a", "b", "d"}));
}

TEST_F(CCNodeTest, TheChildrenStampChangesWithEveryChangeOfTheChildrenAndOnlyThen) {
  CCNode* root = CCNode::create();
  CCNode* other = CCNode::create();
  EXPECT_EQ(root->childrenStamp(), 0u);
  std::vector<unsigned long long> seen = {0};
  // Each step changes the children (true) or not (false); a change gives a stamp never seen before.
  CCNode* a = CCNode::create();
  CCNode* b = CCNode::create();
  // The steps run in this order and each relies on the state left by the one before. The first
  // sort counts as a change although z 1 and 2 already stand in order. reorderChild() does not
  // change the stamp by itself; the sort that follows does.
  const std::pair<const char*, std::function<bool()>> steps[] = {
      {"a child comes", [&] { root->addChild(a, 1); return true; }},
      {"another comes", [&] { root->addChild(b, 2); return true; }},
      {"the sort after the arrivals", [&] { root->sortAllChildren(); return true; }},
      {"a sort of sorted children", [&] { root->sortAllChildren(); return false; }},
      {"a z-order changes", [&] { root->reorderChild(b, 0); return false; }},
      {"the sort that follows", [&] { root->sortAllChildren(); return true; }},
      {"a stranger is not removed", [&] { root->removeChild(other, true); return false; }},
      {"another node changes", [&] { other->addChild(CCNode::create()); return false; }},
      {"a child goes", [&] { root->removeChild(a, true); return true; }},
      {"the last child goes", [&] { root->removeAllChildren(); return true; }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    const unsigned long long before = root->childrenStamp();
    const bool changes = step();
    if (!changes) {
      EXPECT_EQ(root->childrenStamp(), before);
      continue;
    }
    // Compares with every earlier stamp and not just the last one, so a counter that went back to
    // an old value would be caught.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), root->childrenStamp()), seen.end());
    seen.push_back(root->childrenStamp());
  }
}

TEST_F(CCNodeTest, VisitDrawsNegativeZChildrenFirstThenItselfThenTheRestAndSkipsHiddenSubtrees) {
  Probe* root = Probe::make(&log, "root");
  Probe* behind = Probe::make(&log, "behind");
  Probe* front = Probe::make(&log, "front");
  Probe* hidden = Probe::make(&log, "hidden");
  hidden->addChild(Probe::make(&log, "under hidden"));
  root->addChild(front, 0);
  root->addChild(behind, -1);
  root->addChild(hidden, 2);
  hidden->setVisible(false);
  EXPECT_EQ(drawOrder(root, &log), (std::vector<std::string>{"behind", "root", "front"}));
  root->setVisible(false);
  EXPECT_TRUE(drawOrder(root, &log).empty());
  // Back at depth 1, each matrix push in the visits was matched by a pop, including those where a
  // node was hidden.
  EXPECT_EQ(kmGLStackDepth(KM_GL_MODELVIEW), 1u);
}

TEST_F(CCNodeTest, ANodeRemovingItselfWhileDrawnSurvivesItsDraw) {
  // Removes itself first and uses its members afterwards. The parent held the one counted
  // reference, so the visit has to keep the node alive until draw() returns.
  struct SelfRemover : Probe {
    using Probe::Probe;
    void draw() override {
      removeFromParent();
      Probe::draw();
    }
  };
  int deaths = 0;
  CCNode* root = CCNode::create();
  SelfRemover* node = new SelfRemover(&log, "remover", &deaths);
  root->addChild(node);
  root->addChild(Probe::make(&log, "next"));
  node->release();
  root->visit();
  // The node is gone once the visit is over, and its sibling is still in the tree.
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(CCNodeTest, RemovingManyChildrenKeepsTheRestInOrderWhateverReadsTheChildrenMeanwhile) {
  int deaths = 0;
  CCNode* root = CCNode::create();
  // The root is running before the children arrive, so their timers are active as soon as they are
  // scheduled.
  root->onEnter();
  CCNode* byTag[10] = {};
  for (int i = 0; i < 10; ++i) {
    Probe* child = new Probe(&log, "c" + std::to_string(i), &deaths);
    // Tags 0, 3, 6 and 9 get z 1 and the others z 0, so sorting by z really moves children away
    // from their arrival order.
    root->addChild(child, i % 3 == 0 ? 1 : 0, i);
    child->scheduleUpdate();
    child->schedule(schedule_selector(Probe::tick));
    child->release();
    // The array holds no reference, so an entry may be used only until its child is removed.
    byTag[i] = child;
  }
  CCScheduler* scheduler = director()->getScheduler();
  scheduler->update(0.0f);  // starts the timers' clocks
  const auto tags = [root] {
    std::vector<int> order;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(root->getChildren(), child) { order.push_back(static_cast<CCNode*>(child)->getTag()); }
    return order;
  };

  // Gone at once, timers and update entry with them; the rest keep their arrival order.
  for (int tag : {3, 7, 1}) root->removeChild(byTag[tag], true);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(root->getChildrenCount(), 7u);
  EXPECT_EQ(tags(), (std::vector<int>{0, 2, 4, 5, 6, 8, 9}));

  // The visit sorts by (z, arrival); removals after it find their children where the sort put them.
  drawOrder(root, &log);
  // First the z 0 children 2, 4, 5, 8 and then the z 1 children 0, 6, 9, each group by arrival.
  EXPECT_EQ(tags(), (std::vector<int>{2, 4, 5, 8, 0, 6, 9}));
  root->removeChild(byTag[8], true);
  root->removeChild(byTag[2], true);
  EXPECT_EQ(tags(), (std::vector<int>{4, 5, 0, 6, 9}));

  // A walk by index that removes a child ahead of it never meets a hole.
  std::vector<int> walked;
  CCObject* child = nullptr;
  CCARRAY_FOREACH(root->getChildren(), child) {
    ASSERT_NE(child, nullptr);
    walked.push_back(static_cast<CCNode*>(child)->getTag());
    // Removes 6 while the walk stands on 5. The child 0 between them is still visited and 9
    // follows it directly, with nothing skipped or seen twice.
    if (child == byTag[5]) root->removeChild(byTag[6], true);
  }
  EXPECT_EQ(walked, (std::vector<int>{4, 5, 0, 9}));
  // Three removed before the visit, two after it and one during the walk.
  EXPECT_EQ(deaths, 6);

  // The scheduler calls the rest alone, in first-scheduled order.
  log.clear();
  scheduler->update(0.1f);
  // The order is that of scheduling, 0, 4, 5, 9, and not the sorted child order 4, 5, 0, 9.
  EXPECT_EQ(log, (std::vector<std::string>{"c0.tick", "c4.tick", "c5.tick", "c9.tick"}));
  root->removeAllChildren();
  EXPECT_EQ(deaths, 10);
  root->onExit();
}

TEST_F(CCNodeTest, NodeToParentTransformFollowsTheAnchorRotationScaleAndPositionFormula) {
  struct Case {
    const char* name;
    CCPoint position;
    float rotation;
    float scaleX;
    float scaleY;
    CCPoint anchor;
    bool ignoreAnchor;
    CCPoint local;
    CCPoint expected;
  };
  // The content size is 100 by 50, so an anchor of 0.5 lies at (50, 25). For the half turn about
  // the anchor, that point sits at (100, 100); the local origin is (-50, -25) away from it, which
  // turns into (50, 25) and lands on (150, 125). With the anchor ignored, the origin itself lands
  // on the position.
  const Case cases[] = {
      {"a plain node translates", {10, 20}, 0, 1, 1, {0, 0}, false, {1, 2}, {11, 22}},
      {"the anchor sits on the position", {10, 20}, 0, 1, 1, {0.5f, 0.5f}, false, {50, 25}, {10, 20}},
      {"rotation is clockwise", {0, 0}, 90, 1, 1, {0, 0}, false, {1, 0}, {0, -1}},
      {"rotation about the anchor", {100, 100}, 180, 1, 1, {0.5f, 0.5f}, false, {0, 0}, {150, 125}},
      {"negative x scale mirrors", {0, 0}, 0, -2, 3, {0, 0}, false, {1, 1}, {-2, 3}},
      {"an ignored anchor places the lower left", {10, 20}, 0, 1, 1, {0.5f, 0.5f}, true, {0, 0}, {10, 20}},
  };
  // Each case on a new node, and all of them one after another on one node whose transforms were
  // made for the case before (a value it already holds keeps them; any other value remakes them).
  CCNode* carried = CCNode::create();
  // The first pass uses new nodes. The second and third reuse one node, so a transform left over
  // from the previous case would give a wrong point.
  for (int pass = 0; pass < 3; ++pass) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(test.name) + (pass == 0 ? " (new node)" : " (carried node)"));
      CCNode* node = pass == 0 ? CCNode::create() : carried;
      node->setContentSize(CCSize(100, 50));
      node->setAnchorPoint(test.anchor);
      node->ignoreAnchorPointForPosition(test.ignoreAnchor);
      node->setPosition(test.position);
      node->setRotation(test.rotation);
      // The third pass goes through setScale() where both factors are equal, so that this setter
      // is also checked for renewing the transforms.
      if (pass == 2 && test.scaleX == test.scaleY) {
        node->setScale(test.scaleX);
      } else {
        node->setScaleX(test.scaleX);
        node->setScaleY(test.scaleY);
      }
      const CCPoint got = CCPointApplyAffineTransform(test.local, node->nodeToParentTransform());
      EXPECT_NEAR(got.x, test.expected.x, 1e-4);
      EXPECT_NEAR(got.y, test.expected.y, 1e-4);
      // Goes back through the inverse, which must agree with the forward transform; the tolerance
      // is wider because rounding from both directions adds up.
      const CCPoint back = CCPointApplyAffineTransform(got, node->parentToNodeTransform());
      EXPECT_NEAR(back.x, test.local.x, 1e-3);
      EXPECT_NEAR(back.y, test.local.y, 1e-3);
    }
  }
}

TEST_F(CCNodeTest, WorldAndNodeSpaceConvertBothWaysAndTheAdditionalTransformComesLast) {
  CCNode* parent = CCNode::create();
  CCNode* child = CCNode::create();
  parent->addChild(child);
  parent->setPosition(100, 50);
  parent->setScale(2.0f);
  child->setPosition(10, 10);
  child->setRotation(90);
  // The child turns (1, 0) into (0, -1) and moves it to (10, 9); the parent doubles that to (20,
  // 18) and adds (100, 50), giving (120, 68).
  const CCPoint world = child->convertToWorldSpace(CCPoint(1, 0));
  EXPECT_NEAR(world.x, 120, 1e-4);
  EXPECT_NEAR(world.y, 68, 1e-4);
  const CCPoint back = child->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);

  // In the parent's space, after the node's own transform: (1, 0) -> (10, 9) -> (20, 9).
  child->setAdditionalTransform(CCAffineTransformMake(1, 0, 0, 1, 10, 0));
  const CCPoint moved = CCPointApplyAffineTransform(CCPoint(1, 0), child->nodeToParentTransform());
  EXPECT_NEAR(moved.x, 20, 1e-4);
  EXPECT_NEAR(moved.y, 9, 1e-4);

  // The visit multiplies the same transform into the model-view matrix.
  struct MatrixProbe : CCNode {
    kmMat4 seen;
    // The matrix is copied during the draw because the visit pops it again afterwards.
    void draw() override { seen = kmGLTopMatrix(KM_GL_MODELVIEW); }
  };
  MatrixProbe* probe = new MatrixProbe();
  child->addChild(probe);
  probe->release();
  // The visit starts at the parent, so the matrices of all three nodes are on the stack when the
  // probe draws.
  parent->visit();
  const CCAffineTransform expected = probe->nodeToWorldTransform();
  // The matrix is stored by columns: entries 0 and 4 are the x factors, 12 and 13 the translation.
  // The probe has no transform of its own, so its origin goes to (10, 10), then (20, 10) by the
  // additional shift, and ends at (140, 70).
  EXPECT_NEAR(probe->seen.mat[0], expected.a, 1e-5);
  EXPECT_NEAR(probe->seen.mat[4], expected.c, 1e-5);
  EXPECT_NEAR(probe->seen.mat[12], expected.tx, 1e-4);
  EXPECT_NEAR(probe->seen.mat[13], expected.ty, 1e-4);
}

TEST_F(CCNodeTest, CleanupUnschedulesTheWholeSubtreeAndTheUserObjectIsRetained) {
  Probe* root = Probe::make(&log, "root");
  Probe* child = Probe::make(&log, "child");
  root->addChild(child);
  child->schedule(schedule_selector(Probe::tick), 0.5f);
  root->scheduleUpdate();
  root->onEnter();
  // Exiting leaves the timers scheduled, so their absence below is due to cleanup() alone.
  root->onExit();
  log.clear();
  root->cleanup();
  EXPECT_EQ(log, (std::vector<std::string>{"root.cleanup", "child.cleanup"}));
  EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(Probe::tick), child));

  CCNode* user = CCNode::create();
  root->setUserObject(user);
  // One reference from create(), still held by the pool, and one from the node; setting null gives
  // the second back.
  EXPECT_EQ(user->retainCount(), 2u);
  root->setUserObject(nullptr);
  EXPECT_EQ(user->retainCount(), 1u);
}
