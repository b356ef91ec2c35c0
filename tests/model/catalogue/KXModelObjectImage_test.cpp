/*
 * Checks images and backgrounds with sprite containers behind them: default values, the animation
 * clock an image passes on to its container, and loading and copying. The container reaches an
 * image either through its image attribute or through an id in the links that load() reads second.
 * The content size follows the frame shown at the container's clock, so the time is set and
 * update() called before sizes are compared.
 */
#include "model/catalogue/KXModelObjectImage.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/model/catalogue/SpriteFixtures.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class ImageTest : public CatalogueEngineTest {};

}  // namespace

TEST_F(ImageTest, AnImageSticksToTheEdgeByDefaultAndItsUpdateDrivesTheContainerClock) {
  KXModelObjectImage* image = dynamic_cast<KXModelObjectImage*>(controller().createModel("KXModelObjectImage"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->name(), "Untitled");
  EXPECT_TRUE(image->stickToEdge());
  EXPECT_EQ(image->autohide(), 0.0f);
  EXPECT_EQ(image->displaySprites(), nullptr);
  // Without a container there is no frame to measure, and the size falls back to 100 by 100.
  EXPECT_TRUE(image->contentSize().equals(CCSize(100.0f, 100.0f)));

  KXModelSpriteContainer* container = containerWithSprites(3);
  container->setAnimationSpeed(2.0f);
  image->imageAttribute()->setSpriteContainer(container);
  EXPECT_EQ(image->displaySprites(), container);
  image->setAnimationTime(1.5f);
  image->update(0.1f);
  // The container's clock is the image's time multiplied by the container's speed: 1.5 * 2.0 =
  // 3.0. The 0.1 handed to update() has no part in it, or the result would be 3.2.
  EXPECT_EQ(container->animationTime(), 3.0f);
  // The content size is the source size of the frame shown at the container's clock: 3 s is frame 0.
  EXPECT_TRUE(image->contentSize().equals(container->spriteAt(0)->sourceSize()));
  // At speed 2 this puts the container at 0.05 s, where frame 1 is showing. The step of 0 shows
  // that update() passes the time on even when none has gone by.
  image->setAnimationTime(0.025f);
  image->update(0.0f);
  EXPECT_TRUE(image->contentSize().equals(container->spriteAt(1)->sourceSize()));

  image->setStickToEdge(false);
  EXPECT_FALSE(image->stickToEdge());
}

TEST_F(ImageTest, ImagesAndBackgroundsCopyAsTheirOwnClassAndRoundTrip) {
  // Made before the load, since both links below refer to the container by its id.
  KXModelSpriteContainer* container = containerWithSprites(1);
  load({dict({{"className", str("KXModelObjectImage")},
              {"id", str("20")},
              {"zDepth", str("4")},
              {"Autohide", dict({{"value", str("2.5")}})},
              {"Stick To Edge", dict({{"value", str("0")}})}}),
        dict({{"className", str("KXModelObjectBackground")},
              {"id", str("21")},
              {"Speed", dict({{"value", str("0.5")}})},
              {"Tiling Offset", dict({{"value", str("12")}})},
              {"Fixed Rotation", dict({{"value", str("1")}})}})},
       {dict({{"id", str("20")}, {"Image", dict({{"value", str(std::to_string(container->id()))}})}}),
        dict({{"id", str("21")}, {"Image", dict({{"value", str(std::to_string(container->id()))}})}})});
  const KXModelObjectImage* image = model<KXModelObjectImage>(20);
  const KXModelObjectBackground* background = model<KXModelObjectBackground>(21);
  ASSERT_NE(image, nullptr);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(image->autohide(), 2.5f);
  EXPECT_FALSE(image->stickToEdge());
  EXPECT_EQ(image->image(), container);
  EXPECT_EQ(background->displaySprites(), container);
  EXPECT_EQ(background->speed(), 0.5f);
  EXPECT_EQ(background->tilingOffset(), 12.0f);
  EXPECT_TRUE(background->fixedRotation());

  const KXModelObjectImage* imageCopy = dynamic_cast<KXModelObjectImage*>(image->clone());
  ASSERT_NE(imageCopy, nullptr);
  EXPECT_TRUE(imageCopy->isClass("KXModelObjectImage"));
  EXPECT_EQ(imageCopy->zDepth(), 4);
  // The copy points at the very same container as the original, not at a duplicate of it.
  EXPECT_EQ(imageCopy->image(), container);
  const KXModelObjectBackground* backgroundCopy = dynamic_cast<KXModelObjectBackground*>(background->clone());
  ASSERT_NE(backgroundCopy, nullptr);
  EXPECT_EQ(backgroundCopy->speed(), 0.5f);
  expectRoundTrip();
}
