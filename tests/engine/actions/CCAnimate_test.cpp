#include "engine/actions/CCAnimate.h"

#include <gtest/gtest.h>

#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCRepeatForever.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {
class CCAnimateTest : public testing_support::ActionTest {};
}  // namespace

TEST_F(CCAnimateTest, FrameIShowsFromITimesTheDelayAndTheLastStays) {
  const std::vector<CCSpriteFrame*> shown = frames(3);
  CCSprite* sprite = CCSprite::create();
  scene()->addChild(sprite);
  // Six ticks of 1/60 s per frame.
  sprite->runAction(CCAnimate::create(animation(shown, 0.1f)));
  std::vector<int> sequence;
  for (int i = 0; i < 20; ++i) {
    tick();
    sequence.push_back(shownFrame(sprite, shown));
  }
  EXPECT_EQ(sequence, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
  // Done at 0.3 s, the 19th tick.
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(CCAnimateTest, RepeatForeverCarriesTheTimePastEachRunIntoTheNext) {
  const std::vector<CCSpriteFrame*> shown = frames(2);
  CCSprite* sprite = CCSprite::create();
  scene()->addChild(sprite);
  CCRepeatForever* forever = CCRepeatForever::create(CCAnimate::create(animation(shown, 0.05f)));
  forever->setTag(76);
  sprite->runAction(forever);
  // Elapsed 0, .03, .06, .09, .12, .15, .18, .21: within each 0.1 s run 0, .03, .06, .09, .02, .05, .08, .01.
  std::vector<int> sequence;
  for (int i = 0; i < 8; ++i) {
    tick(1, 0.03f);
    sequence.push_back(shownFrame(sprite, shown));
  }
  EXPECT_EQ(sequence, (std::vector<int>{0, 0, 1, 1, 0, 1, 1, 0}));
  EXPECT_EQ(sprite->getActionByTag(76), forever);
  // A long tick skips whole runs and lands where the time says: 0.21 + 1.0 is 0.01 into a run.
  tick(1, 1.0f);
  EXPECT_EQ(shownFrame(sprite, shown), 0);
  tick(1, 0.05f);
  EXPECT_EQ(shownFrame(sprite, shown), 1);

  // Kept, stopped and run again, it starts over from its first frame.
  forever->retain();
  sprite->stopAllActions();
  sprite->runAction(forever);
  tick(1, 0.03f);
  EXPECT_EQ(shownFrame(sprite, shown), 0);
  tick(1, 0.03f);
  EXPECT_EQ(shownFrame(sprite, shown), 0);
  tick(1, 0.03f);
  EXPECT_EQ(shownFrame(sprite, shown), 1);
  forever->release();
}

TEST_F(CCAnimateTest, RepeatOnceEndsOnTheLastFrameAndRepeatTwiceRunsTwoPasses) {
  const std::vector<CCSpriteFrame*> shown = frames(2);
  CCSprite* once = CCSprite::create();
  CCSprite* twice = CCSprite::create();
  scene()->addChild(once);
  scene()->addChild(twice);
  // One frame per tick.
  once->runAction(CCRepeat::create(CCAnimate::create(animation(shown, 1.0f / 60.0f)), 1));
  twice->runAction(CCRepeat::create(CCAnimate::create(animation(shown, 1.0f / 60.0f)), 2));
  std::vector<int> first;
  std::vector<int> second;
  for (int i = 0; i < 6; ++i) {
    tick();
    first.push_back(shownFrame(once, shown));
    second.push_back(shownFrame(twice, shown));
  }
  EXPECT_EQ(first, (std::vector<int>{0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(second, (std::vector<int>{0, 1, 0, 1, 1, 1}));
  EXPECT_EQ(once->numberOfRunningActions(), 0u);
  EXPECT_EQ(twice->numberOfRunningActions(), 0u);
}

TEST_F(CCAnimateTest, AnimationsWithoutTimeOrFramesOrSpritesDoNoHarm) {
  const std::vector<CCSpriteFrame*> shown = frames(3);
  // No delay: the last frame at once, and forever only once per tick.
  CCSprite* instant = CCSprite::create();
  scene()->addChild(instant);
  instant->runAction(CCRepeatForever::create(CCAnimate::create(animation(shown, 0.0f))));
  tick(3);
  EXPECT_EQ(shownFrame(instant, shown), 2);
  EXPECT_EQ(instant->numberOfRunningActions(), 1u);

  // No frames: nothing shown, done after its zero duration.
  CCSprite* empty = CCSprite::create();
  scene()->addChild(empty);
  empty->runAction(CCAnimate::create(animation({}, 0.1f)));
  tick();
  EXPECT_EQ(empty->numberOfRunningActions(), 0u);

  // Not a sprite: nothing happens to it.
  CCNode* plain = CCNode::create();
  scene()->addChild(plain);
  plain->runAction(CCAnimate::create(animation(shown, 0.01f)));
  tick(3);

  testing_support::LogCapture log;
  EXPECT_EQ(CCAnimate::create(nullptr), nullptr);
  EXPECT_EQ(log.count("[CCAnimate]"), 1u);
}
