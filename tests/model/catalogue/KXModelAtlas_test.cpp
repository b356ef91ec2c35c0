/*
 * Checks how an atlas bounds its size, places its sprites and survives being saved and read again.
 * The fixture makes atlases and sprites through the controller's factory, and pack() writes each
 * sprite's place into the sprite itself, where the tests read it. Ids matter to the outcome,
 * because sprites of equal height are placed with the highest id first. The size and padding have
 * to be set before pack(), which works from them.
 */
#include "model/catalogue/KXModelAtlas.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class AtlasTest : public CatalogueTest {
 protected:
  KXModelAtlas* atlas(float width, float height, float padding) {
    KXModelAtlas* made = dynamic_cast<KXModelAtlas*>(controller().createModel("KXModelAtlas"));
    made->widthAttribute()->setValue(width);
    made->heightAttribute()->setValue(height);
    made->paddingAttribute()->setValue(padding);
    return made;
  }
  KXModelSprite* sprite(KXModelAtlas* into, float width, float height) {
    KXModelSprite* made = dynamic_cast<KXModelSprite*>(controller().createModel("KXModelSprite"));
    made->setSize(CCSize(width, height));
    // Starts at a place no test expects, so a (0, 0) found after pack() is not this starting value
    // left over.
    made->setPos(CCPoint(-1.0f, -1.0f));
    into->addSprite(made);
    return made;
  }
};

}  // namespace

TEST_F(AtlasTest, ANewAtlasHoldsZeroUntilASizeIsSetThenClampsTo128Through4096) {
  KXModelAtlas* made = dynamic_cast<KXModelAtlas*>(controller().createModel("KXModelAtlas"));
  // Zero lies below the range that setValue() enforces: a new atlas keeps it until the first set,
  // when 10 becomes 128 and 10000 becomes 4096.
  EXPECT_EQ(made->widthAttribute()->value(), 0.0f);
  made->widthAttribute()->setValue(10.0f);
  made->heightAttribute()->setValue(10000.0f);
  EXPECT_EQ(made->widthAttribute()->value(), 128.0f);
  EXPECT_EQ(made->heightAttribute()->value(), 4096.0f);
  EXPECT_EQ(made->framesFile(), "data/atlases/atlas_ID" + std::to_string(made->id()) + ".plist");
}

TEST_F(AtlasTest, PacksTallestFirstIntoRowsThatSplitRightThenBelow) {
  KXModelAtlas* into = atlas(128.0f, 128.0f, 0.0f);
  KXModelSprite* tallA = sprite(into, 40.0f, 50.0f);
  KXModelSprite* tallB = sprite(into, 40.0f, 50.0f);
  KXModelSprite* shortA = sprite(into, 40.0f, 30.0f);
  KXModelSprite* shortB = sprite(into, 40.0f, 30.0f);
  KXModelSprite* wide = sprite(into, 200.0f, 10.0f);
  into->pack();
  // Equal heights go in descending id order.
  EXPECT_TRUE(tallB->pos().equals(CCPoint(0.0f, 0.0f)));
  EXPECT_TRUE(tallA->pos().equals(CCPoint(40.0f, 0.0f)));
  // Still in the first row, since 40 + 40 + 40 = 120 fits into 128.
  EXPECT_TRUE(shortB->pos().equals(CCPoint(80.0f, 0.0f)));
  // Only 8 of the 128 are left beside the first three, so this sprite opens a row at y = 50, the
  // height of the tallest one above it.
  EXPECT_TRUE(shortA->pos().equals(CCPoint(0.0f, 50.0f)));
  // Wider than the atlas: it stays at (0, 0).
  EXPECT_TRUE(wide->pos().equals(CCPointZero));

  // Padding widens every request: two 60-wide sprites with padding 10 no longer share a row.
  KXModelAtlas* padded = atlas(128.0f, 128.0f, 10.0f);
  KXModelSprite* first = sprite(padded, 60.0f, 20.0f);
  KXModelSprite* second = sprite(padded, 60.0f, 20.0f);
  padded->pack();
  // Each request is 70 by 30. Two need 140 of the 128, although the bare 120 would fit, and the
  // next row starts at 20 + 10 = 30.
  EXPECT_TRUE(second->pos().equals(CCPoint(0.0f, 0.0f)));
  EXPECT_TRUE(first->pos().equals(CCPoint(0.0f, 30.0f)));
}

TEST_F(AtlasTest, ListsOnlySpriteModelsAndRoundTrips) {
  load({dict({{"className", str("KXModelAtlas")}, {"id", str("1")}, {"width", dict({{"value", str("512")}})}}),
        dict({{"className", str("KXModelAtlas")}, {"id", str("2")}}),
        dict({{"className", str("KXModelSprite")}, {"id", str("3")}}),
        dict({{"className", str("KXModelFont")}, {"id", str("4")}})},
       {dict({{"id", str("1")}, {"sprites", array({str("3"), str("4"), str("77")})}})});
  ASSERT_NE(model<KXModelAtlas>(1), nullptr);
  // Of the three linked ids, 4 is a font and 77 belongs to no model, which leaves sprite 3.
  EXPECT_EQ(model<KXModelAtlas>(1)->sprites()->count(), 1u);
  EXPECT_EQ(model<KXModelAtlas>(1)->widthAttribute()->value(), 512.0f);
  EXPECT_EQ(model<KXModelAtlas>(2)->sprites()->count(), 0u);
  expectRoundTrip();
}
