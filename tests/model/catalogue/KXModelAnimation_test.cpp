/*
 * Checks how animation models load from stored entries, copy, remove and get built from sprites.
 * Test data is property-list text: the first list given to load holds the models' own values, the
 * second the links between them by id. The tests then fetch models by id and use the controller's
 * registry to see which models a clone, a removal or a replacement added or took out. The last
 * test loads no text and drives an animation attribute directly.
 */
#include "model/catalogue/KXModelAnimation.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class AnimationTest : public CatalogueEngineTest {
 protected:
  static std::string object(unsigned int id, int zDepth) {
    return dict({{"className", str("KXModelObjectImage")},
                 {"id", str(std::to_string(id))},
                 {"zDepth", str(std::to_string(zDepth))}});
  }
};

}  // namespace

TEST_F(AnimationTest, ReadsItsFlagsAndKeepsItsChildrenInDepthOrder) {
  load({dict({{"className", str("KXModelAnimation")}, {"id", str("1")}}),
        dict({{"className", str("KXModelAnimation")},
              {"id", str("2")},
              {"looped", str("0")},
              {"duration", str("1.5")},
              {"animationSpeed", str("2")}}),
        dict({{"className", str("KXModelAnimation")}, {"id", str("3")}, {"looped", str("")}}), object(10, 5),
        object(11, 1), object(12, 3), object(13, 3), dict({{"className", str("KXModelSound")}, {"id", str("14")}})},
       {dict({{"id", str("1")},
              {"children", array({str("10"), str("14"), str("11"), str("12"), str("99"), str("13")})}})});
  const KXModelAnimation* animation = model<KXModelAnimation>(1);
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->isLooped());
  EXPECT_EQ(animation->animationSpeed(), 0.0f);  // missing reads as 0
  // Six ids are linked, but 14 is a sound and 99 has no entry, so four children stay. Sorted by
  // zDepth they are 11 (1), 12 (3), 13 (3) and 10 (5).
  ASSERT_EQ(animation->childCount(), 4u);
  EXPECT_EQ(animation->childAt(0)->id(), 11u);
  EXPECT_EQ(animation->childAt(1)->id(), 12u);  // equal depths keep their order
  EXPECT_EQ(animation->childAt(2)->id(), 13u);
  EXPECT_EQ(animation->childAt(3)->id(), 10u);
  EXPECT_EQ(animation->childAt(4), nullptr);
  EXPECT_FALSE(model<KXModelAnimation>(2)->isLooped());
  EXPECT_EQ(model<KXModelAnimation>(2)->duration(), 1.5f);
  EXPECT_EQ(model<KXModelAnimation>(2)->animationSpeed(), 2.0f);
  EXPECT_TRUE(model<KXModelAnimation>(3)->isLooped());
  expectRoundTrip();
}

TEST_F(AnimationTest, ACopyClonesTheChildrenAndRemovingTakesThemOut) {
  load({dict({{"className", str("KXModelAnimation")}, {"id", str("1")}, {"looped", str("0")}, {"duration", str("2")}}),
        object(10, 2), object(11, 1)},
       {dict({{"id", str("1")}, {"children", array({str("10"), str("11")})}})});
  KXModelAnimation* animation = model<KXModelAnimation>(1);
  KXModelAnimation* copy = dynamic_cast<KXModelAnimation*>(animation->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(controller().isRegistered(copy));
  EXPECT_FALSE(copy->isLooped());
  EXPECT_EQ(copy->duration(), 2.0f);
  ASSERT_EQ(copy->childCount(), 2u);
  // The copy's first child is a clone of 11: the same depth, 1, but a model of its own.
  EXPECT_NE(copy->childAt(0), animation->childAt(0));
  EXPECT_EQ(copy->childAt(0)->zDepth(), 1);
  EXPECT_TRUE(controller().isRegistered(copy->childAt(1)));

  // The update reaches every child.
  copy->update(0.5f);
  // The pointer is taken before remove() so that the child can still be looked up in the registry
  // afterwards.
  KXModelObject* child = copy->childAt(0);
  copy->remove();
  EXPECT_FALSE(controller().isRegistered(copy));
  EXPECT_FALSE(controller().isRegistered(child));
  // Removing the copy must leave the original's children registered, which works because the two
  // animations share none.
  EXPECT_TRUE(controller().isRegistered(animation->childAt(0)));

  // The capture has to start before addChild, which logs the refusal of the sound and leaves the
  // count at 2.
  testing_support::LogCapture log;
  animation->addChild(controller().createModel("KXModelSound"));
  EXPECT_EQ(animation->childCount(), 2u);
  EXPECT_EQ(log.count("is not a placed object"), 1u);
}

TEST_F(AnimationTest, AnAnimationAttributeBuildsItselfFromASpriteContainer) {
  KXModelObjectImage owner;
  KXPAttributeAnimation* attribute = owner.addAttributeOfKind<KXPAttributeAnimation>("Animation");
  KXModelSpriteContainer* container = containerWithSprites(12);
  attribute->setSpriteContainer(container);
  KXModelAnimation* animation = dynamic_cast<KXModelAnimation*>(attribute->animation());
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(controller().isRegistered(animation));
  ASSERT_EQ(animation->childCount(), 1u);
  // Twelve sprites in 0.4 seconds come to 1/30 of a second for a sprite.
  EXPECT_FLOAT_EQ(animation->duration(), 0.4f);
  const KXModelObjectImage* image = dynamic_cast<KXModelObjectImage*>(animation->childAt(0));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->image(), container);
  EXPECT_TRUE(image->position(0.0f, 0).equals(CCPointZero));
  EXPECT_EQ(attribute->spriteContainer(), container);

  // Building again replaces the image, which leaves the registry.
  const KXModelObjectImage* first = image;
  attribute->setSpriteContainer(nullptr);
  // The animation fetched earlier is the one that gets emptied, so its pointer shows the result
  // without another lookup.
  EXPECT_EQ(animation->childCount(), 0u);
  EXPECT_FALSE(controller().isRegistered(first));
  EXPECT_EQ(attribute->spriteContainer(), nullptr);
}
