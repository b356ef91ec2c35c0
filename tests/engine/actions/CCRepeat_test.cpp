/*
 * Checks how CCRepeat and CCRepeatForever map elapsed time onto runs of an inner fade, by ticking
 * the director and reading the sprite's opacity. As the first tick is time 0, the tick counts are
 * one more than the steps wanted.
 */
#include "engine/actions/CCRepeat.h"

#include <gtest/gtest.h>

#include "engine/actions/CCFadeOut.h"
#include "engine/actions/CCFadeTo.h"
#include "engine/actions/CCRepeatForever.h"
#include "tests/engine/actions/ActionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {
class CCRepeatTest : public testing_support::ActionTest {};
}  // namespace

TEST_F(CCRepeatTest, ARepeatedFadeLastsTimesItsDurationAndEachRunStartsAfresh) {
  CCSprite* sprite = CCSprite::create();
  scene()->addChild(sprite);
  CCRepeat* repeat = CCRepeat::create(CCFadeOut::create(0.5f), 3);
  EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
  sprite->runAction(repeat);
  tick(16);  // 0.25 s into the first run
  EXPECT_EQ(sprite->getOpacity(), 127);
  tick(30);  // 0.25 s into the second run
  // 45 steps are 0.75 s, which is 0.25 s past the first run of 0.5 s.
  EXPECT_EQ(sprite->getOpacity(), 127);
  tick(45);  // the end of the third run, exactly at 1.5 s
  // At exactly 1.5 s the end of the third run counts; the start of a fourth would read 255.
  EXPECT_EQ(sprite->getOpacity(), 0);
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(CCRepeatTest, ZeroTimesOrAnInnerActionOfNoDurationFinishesAtOnce) {
  CCSprite* never = CCSprite::create();
  CCSprite* instant = CCSprite::create();
  scene()->addChild(never);
  scene()->addChild(instant);
  never->runAction(CCRepeat::create(CCFadeOut::create(1.0f), 0));
  // A billion runs of nothing cost one.
  instant->runAction(CCRepeat::create(CCFadeTo::create(0.0f, 40), 1000000000u));
  tick();
  EXPECT_EQ(never->getOpacity(), 255);
  EXPECT_EQ(instant->getOpacity(), 40);
  EXPECT_EQ(never->numberOfRunningActions(), 0u);
  EXPECT_EQ(instant->numberOfRunningActions(), 0u);
}

TEST_F(CCRepeatTest, RepeatForeverNeverEndsAndStopsWithItsTarget) {
  CCSprite* sprite = CCSprite::create();
  scene()->addChild(sprite);
  CCRepeatForever* forever = CCRepeatForever::create(CCFadeOut::create(0.1f));
  forever->retain();
  sprite->runAction(forever);
  // 600 steps of 1/60 s are 100 runs of 0.1 s. If rounding left the time just short of that
  // boundary, the opacity would be near 0, not 255.
  tick(601);
  EXPECT_FALSE(forever->isDone());
  EXPECT_EQ(sprite->getOpacity(), 255);  // exactly at the start of a run
  tick(3);
  EXPECT_EQ(sprite->getOpacity(), 127);
  sprite->removeFromParentAndCleanup(true);
  EXPECT_EQ(forever->getTarget(), nullptr);
  EXPECT_EQ(forever->retainCount(), 1u);
  forever->release();
}

TEST_F(CCRepeatTest, MissingInnerActionsAreRefused) {
  testing_support::LogCapture log;
  EXPECT_EQ(CCRepeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(CCRepeatForever::create(nullptr), nullptr);
  // The bracket is left open on purpose in the pattern, so that it matches the log lines of both
  // classes.
  EXPECT_EQ(log.count("[CCRepeat"), 2u);
}
