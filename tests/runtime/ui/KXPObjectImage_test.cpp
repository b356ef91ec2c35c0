/*
 * Drives image nodes through explicit time steps and checks the position, opacity, fade and frame
 * they show. Two clocks are involved: update() moves an image's own time and applies the model's
 * keyframes, while step() ticks the engine, which runs actions such as the frame animation and the
 * fade. A test that depends on actions therefore first adds the image to the running scene.
 */
#include "runtime/ui/KXPObjectImage.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace runtime_testing;

namespace {

constexpr float kFrame = 1.0f / 30.0f;  // seconds a container frame shows at speed 1

class ImageTest : public RuntimeTest {
 protected:
  // An image model showing a container of count frames, not stuck to the screen edge.
  static KXModelObjectImage* imageModel(int count) {
    KXModelObjectImage* model = made<KXModelObjectImage>();
    model->setStickToEdge(false);
    // With a count of 0 the model keeps no container at all, which is the case the first test
    // needs.
    if (count > 0) model->imageAttribute()->setSpriteContainer(containerWithSprites(count));
    return model;
  }
  // The sprite is the image's first child; an image without a container has no children and gives
  // null.
  static CCSprite* sprite(KXPObjectImage* image) {
    return image->getChildrenCount() == 0 ? nullptr : dynamic_cast<CCSprite*>(image->getChildren()->objectAtIndex(0));
  }
  // Compares against the model's own container, so the image must have a sprite: the result of
  // sprite() is used without a null check.
  static bool shows(KXPObjectImage* image, int frame) {
    return sprite(image)->isFrameDisplayed(image->model()->displaySprites()->spriteFrameAt(frame));
  }
};

}  // namespace

TEST_F(ImageTest, AnImageWithoutContainerShowsNothingButFollowsItsKeyframes) {
  testing_support::LogCapture log;
  KXModelObjectImage* model = imageModel(0);
  model->setPosition(CCPoint(100.0f, 50.0f));
  // Keyed positions are offsets from the model's position, not replacements. At time 1 on track 1
  // the image stands at (100 + 10, 50 + 20) = (110, 70).
  model->addPositionKey(CCPoint(0.0f, 0.0f), 0.0f, 1);
  model->addPositionKey(CCPoint(10.0f, 20.0f), 1.0f, 1);
  model->setRotation(30.0f);

  KXPObjectImage* image = KXPObjectImage::create(model);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getChildrenCount(), 0u);
  EXPECT_TRUE(image->getPosition().equals(CCPoint(100.0f, 50.0f)));
  EXPECT_FLOAT_EQ(image->getRotation(), 30.0f);
  EXPECT_EQ(image->getUserData(), model);
  EXPECT_TRUE(image->getContentSize().equals(CCSize(100.0f, 100.0f)));

  image->setTrack(1);
  image->update(1.0f);
  EXPECT_TRUE(image->getPosition().equals(CCPoint(110.0f, 70.0f)));
  // Restarting, choosing a frame and updating must all cope with the absent sprite, and none of
  // them may log the missing container a second time.
  image->restart();
  image->showFrame(2);
  image->update(0.5f);
  EXPECT_EQ(log.count("no sprite container"), 1u) << log.text();
  EXPECT_EQ(KXPObjectImage::create(nullptr), nullptr);
}

TEST_F(ImageTest, OpacityIsTheKeyframedValueTimesTheFadeFactorClampedToAByte) {
  // The model's opacity is 1 plus the keyed part at time 1.
  const struct {
    float keyed;
    float factor;
    int expected;
  } rows[] = {{0.0f, 1.0f, 255}, {0.0f, 0.5f, 127}, {-0.75f, 1.0f, 63},
              {1.0f, 1.0f, 255}, {-2.0f, 1.0f, 0},  {-0.5f, 3.0f, 255}};
  for (const auto& row : rows) {
    KXModelObjectImage* model = imageModel(1);
    keyOpacity(model, row.keyed);
    KXPObjectImage* image = KXPObjectImage::create(model);
    image->setFadeFactor(row.factor);
    image->update(1.0f);
    EXPECT_EQ(sprite(image)->getOpacity(), row.expected) << row.keyed << " x " << row.factor;
  }
}

TEST_F(ImageTest, AutohideFadesOnceOnTheFirstVisibleUpdateAndTheFadeOutlastsKeyframesAndRestarts) {
  // Autohide is left unset here, so even 100 seconds start no fade.
  KXModelObjectImage* never = imageModel(1);
  keyOpacity(never, -0.5f);
  KXPObjectImage* steady = KXPObjectImage::create(never);
  steady->update(100.0f);
  EXPECT_FALSE(steady->isFaded());

  KXModelObjectImage* model = imageModel(1);
  setFloat(model, "Autohide", 3.0f);
  KXPObjectImage* image = KXPObjectImage::create(model);
  runningScene()->addChild(image);
  image->update(2.9f);
  EXPECT_FALSE(image->isFaded());
  image->setVisible(false);
  // Time goes on while the image is hidden: 2.9 + 0.2 = 3.1 passes the limit of 3, so once it is
  // visible an update of 0 seconds is enough to start the fade.
  image->update(0.2f);
  EXPECT_FALSE(image->isFaded()) << "a hidden image does not start its fade";
  image->setVisible(true);
  image->update(0.0f);
  EXPECT_TRUE(image->isFaded());

  step(0.0f);  // the first tick of a new action only starts it
  step(1.0f);
  const int halfWay = sprite(image)->getOpacity();
  EXPECT_GT(halfWay, 0);
  EXPECT_LT(halfWay, 255);
  // If the factor still applied, the opacity would become 255 x 0.1, cut to 25.
  image->setFadeFactor(0.1f);
  image->update(0.0f);
  EXPECT_EQ(sprite(image)->getOpacity(), halfWay) << "the keyframes no longer drive a faded image";
  step(1.5f);
  EXPECT_EQ(sprite(image)->getOpacity(), 0);
  image->restart();
  image->update(0.0f);
  EXPECT_EQ(sprite(image)->getOpacity(), 0) << "restart leaves a faded image faded";
}

TEST_F(ImageTest, FramesPauseResumeStopAndRestartFromTheKeptAnimation) {
  KXModelObjectImage* model = imageModel(3);
  KXPObjectImage* image = KXPObjectImage::create(model);
  runningScene()->addChild(image);
  ASSERT_NE(sprite(image)->getActionByTag(KXModelSpriteContainer::kFrameAnimationTag), nullptr);

  step(0.0f);  // the first tick of a new action only starts it
  // One and a half frames land in the middle of frame 1, away from a frame boundary where rounding
  // could decide the result.
  step(kFrame * 1.5f);
  EXPECT_TRUE(shows(image, 1));
  image->pause();
  step(kFrame);
  EXPECT_TRUE(shows(image, 1)) << "paused";
  // The paused step does not count: 1.5 frames before the pause and 1 after it make 2.5, which is
  // inside frame 2.
  image->resume();
  step(kFrame);
  EXPECT_TRUE(shows(image, 2));

  // Restarting a running animation starts it over.
  image->update(0.7f);
  image->restart();
  // A restart resets both clocks, the image's own time and the animation time kept in the model.
  EXPECT_EQ(image->time(), 0.0f);
  EXPECT_EQ(model->animationTime(), 0.0f);
  step(0.0f);
  step(kFrame * 0.5f);
  EXPECT_TRUE(shows(image, 0));

  // Stopped frames stay; a restart runs the kept animation again.
  image->stopFrames();
  // Stopping removes the action from the sprite, so two more frame lengths leave frame 0 on show.
  EXPECT_EQ(sprite(image)->getActionByTag(KXModelSpriteContainer::kFrameAnimationTag), nullptr);
  step(kFrame * 2.0f);
  EXPECT_TRUE(shows(image, 0));
  image->restart();
  step(0.0f);
  step(kFrame * 1.5f);
  EXPECT_TRUE(shows(image, 1));
}

TEST_F(ImageTest, ShowFrameClampsNegativeIndexesAndWrapsPastTheEnd) {
  KXPObjectImage* image = KXPObjectImage::create(imageModel(3));
  // With three frames, index 3 wraps to 0 and 4 to 1, while -1 becomes 0 instead of wrapping to
  // the last frame.
  const struct {
    int index;
    int shown;
  } rows[] = {{-1, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}};
  for (const auto& row : rows) {
    image->showFrame(row.index);
    EXPECT_TRUE(shows(image, row.shown)) << row.index;
  }
}
