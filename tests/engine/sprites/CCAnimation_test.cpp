/*
 * Checks how an animation built from an array of frames filters that array, and how its duration
 * follows from the frames it keeps and the delay.
 */
#include "engine/sprites/CCAnimation.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {
class CCAnimationTest : public testing_support::HeadlessEngine {};
}  // namespace

TEST_F(CCAnimationTest, KeepsTheFramesInOrderAndLastsCountTimesDelay) {
  CCArray* frames = CCArray::create();
  CCSpriteFrame* first = CCSpriteFrame::createWithTexture(nullptr, CCRect(0, 0, 1, 1));
  CCSpriteFrame* second = CCSpriteFrame::createWithTexture(nullptr, CCRect(1, 0, 1, 1));
  frames->addObject(first);
  frames->addObject(CCString::create("not a frame"));
  frames->addObject(second);
  testing_support::LogCapture capture;
  CCAnimation* animation = CCAnimation::createWithSpriteFrames(frames, 1.0f / 30.0f);
  // The string between the two frames is dropped with one tagged log line, so the frames become
  // neighbours at indexes 0 and 1.
  EXPECT_EQ(capture.count("[CCAnimation]"), 1u);
  ASSERT_EQ(animation->getFrames()->count(), 2u);
  EXPECT_EQ(animation->getFrames()->objectAtIndex(0), first);
  EXPECT_EQ(animation->getFrames()->objectAtIndex(1), second);
  // Only kept frames count: 2 times 1/30, not 3 times.
  EXPECT_FLOAT_EQ(animation->getDuration(), 2.0f / 30.0f);

  // A delay that is not a duration is read as 0.
  EXPECT_EQ(CCAnimation::createWithSpriteFrames(frames, -1.0f)->getDuration(), 0.0f);
  // A null array still gives an animation, with an empty frame list.
  EXPECT_EQ(CCAnimation::createWithSpriteFrames(nullptr, 0.1f)->getFrames()->count(), 0u);
}
