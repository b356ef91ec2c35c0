/*
 * Checks how a container of sprites turns a clock into a frame, loads its list and timing, builds
 * a still or animated display node, finds an effect texture and clones or removes itself. The
 * frame rate of 30 per second links these parts: it gives the current frame, the default duration
 * and the delay of the animation. Containers mostly come from the fixture helper
 * containerWithSprites, and their sprites' frame names also serve as the names of the image files
 * for the texture test.
 */
#include "model/catalogue/KXModelSpriteContainer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/CCAnimate.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCRepeatForever.h"
#include "engine/base/CCArray.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCAnimation.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/engine/support/TestImages.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class SpriteContainerTest : public CatalogueEngineTest {};

}  // namespace

TEST_F(SpriteContainerTest, TheClockPicksTheFrameAtThirtyPerSecondAndIndexesWrap) {
  KXModelSpriteContainer* container = containerWithSprites(3);
  struct Case {
    float clock;  // seconds
    int frame;
  };
  // The frame is the clock times 30, cut to a whole number and wrapped over the three sprites:
  // 0.05 s gives 1.5, so frame 1, and 0.1 s gives 3, so frame 0. A clock of -0.05 s gives -1.5,
  // cut to -1, which wraps to 2. The value 1e30 does not fit an int; frame 1 is what stopping at
  // 2147483647 gives, as that leaves 1 when divided by 3. NAN falls back to frame 0.
  const Case cases[] = {{0.0f, 0}, {0.05f, 1}, {0.07f, 2}, {0.1f, 0}, {1.0f, 0}, {-0.05f, 2}, {1e30f, 1}, {NAN, 0}};
  for (const Case& test : cases) {
    container->setAnimationTime(test.clock);
    EXPECT_EQ(container->currentFrameIndex(), test.frame) << test.clock;
    EXPECT_TRUE(container->currentFrameSize().equals(container->spriteAt(test.frame)->size())) << test.clock;
  }
  container->setAnimationTime(0.05f);
  EXPECT_TRUE(container->currentFrameSourceSize().equals(CCSize(13.0f, 23.0f)));
  // The speed must be set before the scaled time, which is multiplied by it: 1.5 times 2 is 3.
  container->setAnimationSpeed(2.0f);
  container->setAnimationTimeScaled(1.5f);
  EXPECT_EQ(container->animationTime(), 3.0f);

  // spriteFrameAt wraps in both directions, so with three sprites -3 lands on 0 and 7 on 1.
  // spriteAt does not wrap and gives null outside 0 to 2.
  EXPECT_EQ(container->spriteFrameAt(-3), container->spriteAt(0)->spriteFrame());
  EXPECT_EQ(container->spriteFrameAt(7), container->spriteAt(1)->spriteFrame());
  EXPECT_EQ(container->spriteAt(3), nullptr);
  EXPECT_EQ(container->spriteAt(-1), nullptr);

  // With no sprites there is nothing to wrap over, so the index is -1, the frame null and the size
  // zero.
  KXModelSpriteContainer* empty = containerWithSprites(0);
  EXPECT_EQ(empty->spriteFrameAt(0), nullptr);
  EXPECT_TRUE(empty->currentFrameSize().equals(CCSizeZero));
  EXPECT_EQ(empty->currentFrameIndex(), -1);
}

TEST_F(SpriteContainerTest, ReadsSpeedAndDurationAndListsOnlySprites) {
  // A speed of 0 in the file is read as 1. The sprite list of container 10 repeats ids 1 and 2 on
  // purpose: each mention is a frame of its own, so repeats are kept.
  load({dict({{"className", str("KXModelSpriteContainer")}, {"id", str("10")}, {"animationSpeed", str("0")}}),
        dict({{"className", str("KXModelSpriteContainer")},
              {"id", str("11")},
              {"duration", str("2.5")},
              {"animationSpeed", str("1.5")}}),
        dict({{"className", str("KXModelSprite")}, {"id", str("1")}}),
        dict({{"className", str("KXModelSprite")}, {"id", str("2")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("3")}})},
       {dict({{"id", str("10")},
              {"sprites", array({str("1"), str("3"), str("99"), str("2"), str("1"), str("2"), str("1")})}}),
        dict({{"id", str("11")}, {"sprites", array({str("2")})}})});
  const KXModelSpriteContainer* container = model<KXModelSpriteContainer>(10);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->animationSpeed(), 1.0f);
  // A sound and an id that names nothing are skipped: five sprites, so 5 / 30 s.
  EXPECT_EQ(container->spriteCount(), 5u);
  EXPECT_FLOAT_EQ(container->duration(), 5.0f / 30.0f);
  // This container has one sprite, which would make 1 / 30 s, so a duration given in the file wins
  // over the count.
  EXPECT_EQ(model<KXModelSpriteContainer>(11)->duration(), 2.5f);
  EXPECT_EQ(model<KXModelSpriteContainer>(11)->animationSpeed(), 1.5f);
  expectRoundTrip();
}

TEST_F(SpriteContainerTest, TheDisplayNodeIsTheFirstFrameOrNothingWithALogLine) {
  testing_support::LogCapture log;
  EXPECT_EQ(containerWithSprites(0)->createNode(1.0f, true), nullptr);
  EXPECT_EQ(log.count("null sprite or sprites count"), 1u);

  KXModelSpriteContainer* missing = containerWithSprites(0);
  // The second argument leaves the sprite without a frame, so the container is not empty but still
  // has nothing to draw. The log text differs from that of the empty container.
  missing->addSprite(spriteWithFrame(CCSize(4.0f, 4.0f), false));
  EXPECT_EQ(missing->createNode(1.0f, true), nullptr);
  EXPECT_EQ(log.count("null sprite model"), 1u);

  KXModelSpriteContainer* still = containerWithSprites(1);
  CCSprite* node = still->createNode(1.0f, true);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->retainCount(), 1u);  // autoreleased
  EXPECT_EQ(node->displayFrame(), still->spriteAt(0)->spriteFrame());
  // One sprite has nothing to animate, so no action runs even though looping was asked for.
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(SpriteContainerTest, MoreSpritesRunATaggedFrameAnimationAtTheSpeedsGiven) {
  KXModelSpriteContainer* container = containerWithSprites(3);
  // The argument multiplies the rate: 30 frames per second times 2 gives a delay of 1 / 60 s.
  CCSprite* looping = container->createNode(2.0f, true);
  ASSERT_NE(looping, nullptr);
  const auto* forever =
      dynamic_cast<CCRepeatForever*>(looping->getActionByTag(KXModelSpriteContainer::kFrameAnimationTag));
  ASSERT_NE(forever, nullptr);
  const auto* animate = dynamic_cast<CCAnimate*>(forever->getInnerAction());
  ASSERT_NE(animate, nullptr);
  EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), 1.0f / 60.0f);
  EXPECT_EQ(animate->getAnimation()->getFrames()->count(), 3u);

  // The container's own speed counts as well: 30 times 0.5 times 1 is 15 frames per second.
  // Without looping the action is a CCRepeat instead of a CCRepeatForever.
  container->setAnimationSpeed(0.5f);
  CCSprite* once = container->createNode(1.0f, false);
  const auto* repeat = dynamic_cast<CCRepeat*>(once->getActionByTag(KXModelSpriteContainer::kFrameAnimationTag));
  ASSERT_NE(repeat, nullptr);
  EXPECT_FLOAT_EQ(dynamic_cast<CCAnimate*>(repeat->getInnerAction())->getAnimation()->getDelayPerUnit(), 1.0f / 15.0f);

  // Speeds that give no frame delay show the first frame still.
  testing_support::LogCapture log;
  // NAN compares false with every number, so a plain check for zero or less would let it through
  // to the delay.
  for (const float speed : {0.0f, -1.0f, NAN}) {
    CCSprite* held = container->createNode(speed, true);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->numberOfRunningActions(), 0u) << speed;
  }
  EXPECT_EQ(log.count("gives no frame delay"), 3u);
}

TEST_F(SpriteContainerTest, TheEffectTextureNeedsTheFlagAndPrefersTheEffectsFile) {
  testing_support::TempFolder game;
  CCFileUtils::sharedFileUtils()->setResourceRoot(game.path());
  KXModelSpriteContainer* both = containerWithSprites(1);
  KXModelSpriteContainer* imageOnly = containerWithSprites(1);
  KXModelSpriteContainer* neither = containerWithSprites(1);
  // Each picture gets its own side length, so the width of the loaded texture tells which file it
  // came from. Files are named after the first sprite's frame, which keeps the three containers
  // apart.
  const auto pngOf = [&game](const char* folder, const KXModelSpriteContainer* container, int side) {
    const std::string path =
        game.file(std::string("data/") + folder + "/" + container->spriteAt(0)->frameName() + ".png");
    game.write(std::string("data/") + folder + "/" + container->spriteAt(0)->frameName() + ".png", "");
    // A failed ASSERT_TRUE leaves just this lambda, and the test body would carry on.
    ASSERT_TRUE(testing_support::writeSolidPng(path, side, side, {255, 255, 255, 255}));
  };
  pngOf("effects", both, 2);
  pngOf("images", both, 4);
  pngOf("images", imageOnly, 8);

  EXPECT_EQ(both->effectTexture(), nullptr);  // the flag is off
  for (KXModelSpriteContainer* container : {both, imageOnly, neither}) container->setEffectsEnabled(true);
  ASSERT_NE(both->effectTexture(), nullptr);
  // Both folders hold a file for this container; a width of 2 is the one from effects, where 4
  // would be the one from images.
  EXPECT_EQ(both->effectTexture()->getPixelsWide(), 2u);
  ASSERT_NE(imageOnly->effectTexture(), nullptr);
  // With no file in effects, the 8 pixel picture from images is used.
  EXPECT_EQ(imageOnly->effectTexture()->getPixelsWide(), 8u);
  testing_support::LogCapture log;
  EXPECT_EQ(neither->effectTexture(), nullptr);
  EXPECT_EQ(log.count("holds a texture"), 1u);

  // A Sprite attribute that asks for a texture hands the container the flag when it links.
  KXModelObjectImage image;
  KXModelSpriteContainer* linked = containerWithSprites(1);
  image.imageAttribute()->setNeedsTexture(true);
  image.imageAttribute()->setSpriteContainer(linked);
  EXPECT_TRUE(linked->effectsEnabled());
}

TEST_F(SpriteContainerTest, ACopyHoldsCopiesOfTheSpritesAndRemovingTakesThemAllOut) {
  KXModelSpriteContainer* container = containerWithSprites(4);
  container->setAnimationSpeed(3.0f);
  container->setDuration(9.0f);
  container->setEffectsEnabled(true);
  KXModelSpriteContainer* copy = dynamic_cast<KXModelSpriteContainer*>(container->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(controller().isRegistered(copy));
  ASSERT_EQ(copy->spriteCount(), 4u);
  EXPECT_NE(copy->spriteAt(0), container->spriteAt(0));
  EXPECT_TRUE(copy->spriteAt(3)->size().equals(container->spriteAt(3)->size()));
  // The copy does not take over the duration of 9 but works it out from its four sprites. The
  // speed of 3 is not copied either, while the effects flag is.
  EXPECT_FLOAT_EQ(copy->duration(), 4.0f / 30.0f);
  EXPECT_EQ(copy->animationSpeed(), 1.0f);
  EXPECT_TRUE(copy->effectsEnabled());

  // Removing the copy also unregisters its sprite. The source's sprites are separate models, so
  // they have to stay registered.
  copy->remove();
  EXPECT_FALSE(controller().isRegistered(copy));
  EXPECT_FALSE(controller().isRegistered(copy->spriteAt(0)));
  EXPECT_TRUE(controller().isRegistered(container->spriteAt(0)));
}
