/*
 * Checks a single sprite: finding its frame by a name built from its id, reading its place and
 * sizes from text, cloning, and leaving an atlas when removed. The frame name ties the sprite to
 * its picture, so a changed id means another frame. Place in the atlas is set by packing, which
 * runs again when a sprite is removed, so the positions of the remaining sprites can change.
 */
#include "model/catalogue/KXModelSprite.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class SpriteTest : public CatalogueEngineTest {};

}  // namespace

TEST_F(SpriteTest, FindsItsFrameByIdAndMakesACentredNode) {
  KXModelSprite* sprite = spriteWithFrame(CCSize(4.0f, 4.0f));
  EXPECT_EQ(sprite->frameName(), "KXModelSprite_ID" + std::to_string(sprite->id()));
  CCSprite* node = sprite->createSprite();
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
  EXPECT_EQ(node->retainCount(), 1u);  // autoreleased

  testing_support::LogCapture log;
  KXModelSprite* missing = spriteWithFrame(CCSize(4.0f, 4.0f), false);
  EXPECT_EQ(missing->spriteFrame(), nullptr);
  EXPECT_EQ(missing->createSprite(), nullptr);
  // The frame is looked up twice above, by spriteFrame and by createSprite, so the check asks for
  // at least one line and not an exact number.
  EXPECT_GE(log.count(missing->frameName()), 1u);
}

TEST_F(SpriteTest, ReadsAndWritesItsPlaceAndSizes) {
  // Sprite 6 has a size with one bad number, "{nan,4}". The whole size then reads as zero, so the
  // valid 4 is not kept. It has no other place or size keys.
  load({dict({{"className", str("KXModelSprite")},
              {"id", str("5")},
              {"pos", str("{12.00,34.00}")},
              {"offset", str("{1.50,-2.00}")},
              {"size", str("{30.00,40.00}")},
              {"sourceSize", str("{32.00,44.00}")},
              {"sourceRect", str("{{1.00,2.00},{30.00,40.00}}")}}),
        dict({{"className", str("KXModelSprite")}, {"id", str("6")}, {"size", str("{nan,4}")}})});
  const KXModelSprite* sprite = model<KXModelSprite>(5);
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->pos().equals(CCPoint(12.0f, 34.0f)));
  EXPECT_TRUE(sprite->offset().equals(CCPoint(1.5f, -2.0f)));
  EXPECT_TRUE(sprite->size().equals(CCSize(30.0f, 40.0f)));
  EXPECT_TRUE(sprite->sourceSize().equals(CCSize(32.0f, 44.0f)));
  EXPECT_TRUE(sprite->sourceRect().equals(CCRect(1.0f, 2.0f, 30.0f, 40.0f)));
  // Missing keys read as zero; text that is not a finite number does too.
  EXPECT_TRUE(model<KXModelSprite>(6)->size().equals(CCSizeZero));
  EXPECT_TRUE(model<KXModelSprite>(6)->pos().equals(CCPointZero));
  expectRoundTrip();
}

TEST_F(SpriteTest, ACopyKeepsThePlaceAndSizesButNotTheName) {
  KXModelSprite* sprite = spriteWithFrame(CCSize(8.0f, 9.0f));
  sprite->nameAttribute()->setValue("Hero");
  sprite->setPos(CCPoint(3.0f, 4.0f));
  KXModelSprite* copy = dynamic_cast<KXModelSprite*>(sprite->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(controller().isRegistered(copy));
  // The frame name is built from the id, so the copy looks for a frame of its own and not the
  // source's.
  EXPECT_NE(copy->id(), sprite->id());
  EXPECT_EQ(copy->name(), "");
  EXPECT_TRUE(copy->pos().equals(CCPoint(3.0f, 4.0f)));
  EXPECT_TRUE(copy->sourceSize().equals(sprite->sourceSize()));
}

TEST_F(SpriteTest, RemovingASpriteTakesItOutOfItsAtlasWhichPacksAgain) {
  KXModelAtlas* atlas = dynamic_cast<KXModelAtlas*>(controller().createModel("KXModelAtlas"));
  atlas->widthAttribute()->setValue(128.0f);
  atlas->heightAttribute()->setValue(128.0f);
  KXModelSprite* tall = spriteWithFrame(CCSize(40.0f, 50.0f));
  KXModelSprite* shortOne = spriteWithFrame(CCSize(40.0f, 30.0f));
  atlas->addSprite(tall);
  atlas->addSprite(shortOne);
  atlas->pack();
  // The taller sprite is placed first at the origin, and the shorter one goes directly to its
  // right at x = 40; together they take 80 of the 128 units of width.
  EXPECT_TRUE(shortOne->pos().equals(CCPoint(40.0f, 0.0f)));
  KXModelSpriteContainer* container = containerWithSprites(0);
  container->addSprite(shortOne);
  EXPECT_EQ(KXModelSprite::containerOf(shortOne), container);
  // Being in an atlas does not count as being in a container, so the tall sprite has none.
  EXPECT_EQ(KXModelSprite::containerOf(tall), nullptr);

  tall->remove();
  EXPECT_FALSE(atlas->containsSprite(tall));
  EXPECT_FALSE(controller().isRegistered(tall));
  // No call to pack stands between the removal and this check: remove itself causes the packing
  // that moves the remaining sprite from x = 40 to the origin.
  EXPECT_TRUE(shortOne->pos().equals(CCPointZero));
}
