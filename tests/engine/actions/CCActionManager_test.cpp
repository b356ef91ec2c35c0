/*
 * Runs fades on sprites in a headless engine and checks how the action manager starts, steps,
 * pauses, stops and releases actions. The tests call runAction, tick the director at 1/60 s and
 * read the target's opacity, which shows how much time the action has seen. A running action's
 * first tick is its time 0, so n ticks advance it by n - 1 steps. Actions that are inspected after
 * they stop are retained first, since the manager lets go of them.
 */
#include "engine/actions/CCActionManager.h"

#include <gtest/gtest.h>

#include "engine/actions/CCFadeOut.h"
#include "engine/actions/CCFadeTo.h"
#include "engine/director/CCScheduler.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class CCActionManagerTest : public testing_support::ActionTest {};

// Reads its target's opacity at each tick: as an update entry it runs after the action manager.
class OpacityProbe : public CCObject {
 public:
  // The sprite is borrowed, not retained, so it has to outlive the probe's last update.
  explicit OpacityProbe(CCSprite* sprite) : m_sprite(sprite) {}
  void update(float) override { seen.push_back(m_sprite->getOpacity()); }
  std::vector<int> seen;

 private:
  CCSprite* m_sprite;
};

}  // namespace

TEST_F(CCActionManagerTest, AFadeStartsAtTheFirstTickAndEndsExactlyOnTheFrameOfItsDuration) {
  CCSprite* sprite = CCSprite::create();
  sprite->retain();
  CCFadeOut* fade = CCFadeOut::create(2.0f);
  fade->retain();
  // Run before the sprite enters: paused until then.
  sprite->runAction(fade);
  tick(5);
  EXPECT_EQ(sprite->getOpacity(), 255);
  scene()->addChild(sprite);

  // The first tick after the start is time 0; 120 ticks of 1/60 s later the two seconds are over.
  tick();
  EXPECT_EQ(sprite->getOpacity(), 255);
  tick(60);
  // 60 of 120 steps leave 255 * 0.5 = 127.5, cut to 127. One step before the end, 255 / 120 =
  // 2.125 reads 2.
  EXPECT_EQ(sprite->getOpacity(), 127);
  tick(59);
  EXPECT_EQ(sprite->getOpacity(), 2);
  EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
  tick();
  EXPECT_EQ(sprite->getOpacity(), 0);
  // Done: stopped and released by the manager; the keeper's reference is the only one left.
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
  EXPECT_EQ(fade->getTarget(), nullptr);
  EXPECT_EQ(fade->retainCount(), 1u);

  // The same instance runs again from its beginning.
  sprite->runAction(fade);
  tick();
  EXPECT_EQ(sprite->getOpacity(), 255);
  tick(30);
  // 30 of 120 steps give 255 * 0.75 = 191.25. The sprite stood at 0 when the fade was run again,
  // so CCFadeOut starts from 255 whatever the sprite shows.
  EXPECT_EQ(sprite->getOpacity(), 191);
  fade->release();
  sprite->release();
}

TEST_F(CCActionManagerTest, AStoppedActionRestartsFromItsBeginningWhenRunAgain) {
  CCSprite* sprite = CCSprite::create();
  scene()->addChild(sprite);
  CCFadeTo* fade = CCFadeTo::create(1.0f, 55);
  fade->setTag(76);
  fade->retain();
  sprite->runAction(fade);
  tick(31);
  EXPECT_EQ(sprite->getOpacity(), 155);
  EXPECT_EQ(sprite->getActionByTag(76), fade);
  EXPECT_EQ(sprite->getActionByTag(75), nullptr);

  sprite->stopAllActions();
  EXPECT_EQ(sprite->getActionByTag(76), nullptr);
  EXPECT_EQ(fade->retainCount(), 1u);
  tick(10);
  EXPECT_EQ(sprite->getOpacity(), 155);

  // From the opacity at the new start (155) to 55 over a full second.
  sprite->runAction(fade);
  tick(31);
  // Half of the way from 155 to 55. A fade that had kept its first start of 255 would read 155
  // here.
  EXPECT_EQ(sprite->getOpacity(), 105);
  tick(30);
  EXPECT_EQ(sprite->getOpacity(), 55);
  fade->release();
}

TEST_F(CCActionManagerTest, CleanupStopsActionsWhileRemovalWithoutCleanupOnlyPausesThem) {
  CCSprite* kept = CCSprite::create();
  CCSprite* cleaned = CCSprite::create();
  CCNode* parent = CCNode::create();
  parent->addChild(kept);
  parent->addChild(cleaned);
  scene()->addChild(parent);
  kept->runAction(CCFadeOut::create(1.0f));
  cleaned->runAction(CCFadeOut::create(1.0f));
  tick(11);

  kept->retain();
  kept->removeFromParentAndCleanup(false);
  cleaned->retain();
  cleaned->removeFromParentAndCleanup(true);
  EXPECT_EQ(kept->numberOfRunningActions(), 1u);
  EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
  tick(20);
  // 10 of 60 steps were taken before the removal: 255 * 50 / 60 = 212.5. The 20 ticks outside the
  // tree add nothing.
  EXPECT_EQ(kept->getOpacity(), 212);

  // Back in the running tree, the kept action goes on from where it paused.
  scene()->addChild(kept);
  tick(10);
  // 20 of 60 steps give 255 * 40 / 60 = 170, so coming back costs no second tick at time 0.
  EXPECT_EQ(kept->getOpacity(), 170);
  kept->release();
  cleaned->release();

  // A whole subtree's cleanup reaches its descendants.
  CCSprite* child = CCSprite::create();
  parent->addChild(child);
  child->runAction(CCFadeOut::create(1.0f));
  parent->removeFromParentAndCleanup(true);
  EXPECT_EQ(child->numberOfRunningActions(), 0u);
}

// Takes out four of six targets between two ticks, from the front, the middle and the end, so that
// a manager which lost its place among the remaining ones would skip or stop them. The sprite
// added afterwards checks that new targets are still stepped.
TEST_F(CCActionManagerTest, RemovingMostTargetsOutsideATickStopsTheirActionsAndTheRestGoOn) {
  std::vector<CCSprite*> sprites;
  for (int i = 0; i < 6; ++i) {
    CCSprite* sprite = CCSprite::create();
    scene()->addChild(sprite);
    sprite->runAction(CCFadeOut::create(1.0f));
    sprites.push_back(sprite);
  }
  tick(31);
  for (size_t i : {0u, 2u, 3u, 5u}) {
    sprites[i]->retain();
    sprites[i]->removeFromParentAndCleanup(true);
  }
  CCSprite* late = CCSprite::create();
  scene()->addChild(late);
  late->runAction(CCFadeOut::create(0.5f));
  // Sprites 1 and 4 come to 61 steps in all, past the 60 they need. The late one gets 30 steps,
  // exactly its 0.5 s.
  tick(31);
  for (size_t i = 0; i < sprites.size(); ++i) {
    SCOPED_TRACE(i);
    const bool removed = i != 1 && i != 4;
    EXPECT_EQ(sprites[i]->getOpacity(), removed ? 127 : 0);
    EXPECT_EQ(sprites[i]->numberOfRunningActions(), 0u);
    if (removed) sprites[i]->release();
  }
  EXPECT_EQ(late->getOpacity(), 0);
}

TEST_F(CCActionManagerTest, ANodeDestroyedWithRunningActionsLeavesNothingBehind) {
  CCFadeOut* fade = CCFadeOut::create(1.0f);
  fade->retain();
  {
    // Made with new and never given a parent, so the release below destroys it while its fade is
    // still running.
    CCSprite* sprite = new CCSprite();
    ASSERT_TRUE(sprite->init());
    sprite->runAction(fade);
    sprite->release();
  }
  // Checked before any tick: the destruction itself has to clear the target, or the next tick
  // would step a fade on a dead sprite.
  EXPECT_EQ(fade->getTarget(), nullptr);
  tick(3);
  EXPECT_EQ(fade->retainCount(), 1u);
  fade->release();
}

TEST_F(CCActionManagerTest, FadesLeaveTargetsWithoutOpacityAlone) {
  CCNode* plain = CCNode::create();
  scene()->addChild(plain);
  plain->runAction(CCFadeOut::create(0.5f));
  plain->runAction(CCFadeTo::create(0.5f, 10));
  // A 0.5 s fade needs 31 ticks, so both have to run out by their time although there is no
  // opacity to change.
  tick(40);
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(CCActionManagerTest, PausingATargetStopsItsActionsUntilResumed) {
  CCSprite* sprite = CCSprite::create();
  scene()->addChild(sprite);
  sprite->runAction(CCFadeOut::create(1.0f));
  tick(31);
  EXPECT_EQ(sprite->getOpacity(), 127);
  CCActionManager* manager = director()->getActionManager();
  manager->pauseTarget(sprite);
  EXPECT_TRUE(manager->isTargetPaused(sprite));
  tick(20);
  EXPECT_EQ(sprite->getOpacity(), 127);
  manager->resumeTarget(sprite);
  // The 30 steps before the pause and these 30 make up the full second, so the paused ticks do not
  // count.
  tick(30);
  EXPECT_EQ(sprite->getOpacity(), 0);
}

TEST_F(CCActionManagerTest, ActionsStepBeforeEveryUpdateEntryOfTheTick) {
  CCSprite* sprite = CCSprite::create();
  scene()->addChild(sprite);
  sprite->runAction(CCFadeOut::create(0.05f));
  OpacityProbe* probe = new OpacityProbe(sprite);
  director()->getScheduler()->scheduleUpdateForTarget(probe, kCCPriorityNonSystemMin, false);
  tick(4);
  // 0.05 s is three steps of 85 each. A probe updated ahead of the manager would see 255, 255,
  // 170, 85 instead.
  EXPECT_EQ(probe->seen, (std::vector<int>{255, 170, 85, 0}));
  director()->getScheduler()->unscheduleUpdateForTarget(probe);
  probe->release();
}

TEST_F(CCActionManagerTest, AnActionRunningAlreadyIsRefusedElsewhere) {
  CCSprite* first = CCSprite::create();
  CCSprite* second = CCSprite::create();
  scene()->addChild(first);
  scene()->addChild(second);
  CCFadeOut* fade = CCFadeOut::create(1.0f);
  first->runAction(fade);
  testing_support::LogCapture log;
  second->runAction(fade);
  EXPECT_EQ(log.count("[CCActionManager]"), 1u);
  EXPECT_EQ(second->numberOfRunningActions(), 0u);
  EXPECT_EQ(first->runAction(nullptr), nullptr);
  EXPECT_EQ(log.count("[CCNode] runAction"), 1u);
  tick(2);
  EXPECT_LT(first->getOpacity(), 255);
  EXPECT_EQ(second->getOpacity(), 255);
}

TEST_F(CCActionManagerTest, TheDirectorsResetStopsEveryActionAndTheNextTickStillStepsNewOnes) {
  CCSprite* loose = CCSprite::create();
  CCFadeOut* fade = CCFadeOut::create(1.0f);
  fade->retain();
  // The sprite never enters a scene, so its action is still paused; the reset has to drop such
  // actions too.
  loose->runAction(fade);
  director()->reset();
  EXPECT_EQ(fade->getTarget(), nullptr);
  EXPECT_EQ(fade->retainCount(), 1u);
  fade->release();

  CCScene* next = CCScene::create();
  CCSprite* sprite = CCSprite::create();
  next->addChild(sprite);
  sprite->runAction(CCFadeOut::create(1.0f / 60.0f));
  director()->replaceScene(next);
  tick(2);
  EXPECT_EQ(sprite->getOpacity(), 0);
}
