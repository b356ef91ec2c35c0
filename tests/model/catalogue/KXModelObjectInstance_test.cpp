/*
 * Checks that an instance answers with the sprites, content size and spawner of the object it
 * references, even when that object is itself an instance. References arrive as ids in the second
 * list given to load(), so they can name a model that stands later in the first list or one that
 * was registered beforehand. The dead ends are covered as well: a model that cannot be placed, an
 * instance of itself, a ring of two and an empty reference.
 */
#include "model/catalogue/KXModelObjectInstance.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class InstanceTest : public CatalogueEngineTest {};

// An object with a spawner, as asset objects are.
class SpawningObject : public KXModelObject {
 public:
  // Carries the class name of the plain base, so only the two overrides below set it apart from
  // any other object.
  SpawningObject() : KXModelObject("KXModelObject", "") {}
  bool hasSpawner() const override { return true; }
  // Differs from the 0 that an instance without a reference answers, so a match proves the value
  // came from here.
  float spawnInterval() const override { return 2.5f; }
};

}  // namespace

TEST_F(InstanceTest, AnswersForTheObjectItReferencesThroughChainsOfInstances) {
  KXModelObjectImage* image = dynamic_cast<KXModelObjectImage*>(controller().createModel("KXModelObjectImage"));
  KXModelSpriteContainer* container = containerWithSprites(1);
  image->imageAttribute()->setSpriteContainer(container);
  SpawningObject* spawner = new SpawningObject();
  controller().addModel(spawner, -1);
  load({dict({{"className", str("KXModelObjectInstance")}, {"id", str("50")}}),
        dict({{"className", str("KXModelObjectInstance")}, {"id", str("51")}}),
        dict({{"className", str("KXModelObjectInstance")}, {"id", str("52")}}),
        dict({{"className", str("KXModelObjectInstance")}, {"id", str("53")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("54")}})},
       {dict({{"id", str("50")}, {"reference", str(std::to_string(image->id()))}}),
        dict({{"id", str("51")}, {"reference", str("50")}}),
        dict({{"id", str("52")}, {"reference", str(std::to_string(spawner->id()))}}),
        dict({{"id", str("53")}, {"reference", str("54")}})});
  EXPECT_EQ(model<KXModelObjectInstance>(50)->reference(), image);
  // Instance 51 refers to 50 and 50 to the image, so two steps have to be followed to reach the
  // container.
  EXPECT_EQ(model<KXModelObjectInstance>(51)->displaySprites(), container);
  EXPECT_TRUE(model<KXModelObjectInstance>(51)->contentSize().equals(container->spriteAt(0)->sourceSize()));
  EXPECT_FALSE(model<KXModelObjectInstance>(51)->hasSpawner());
  EXPECT_TRUE(model<KXModelObjectInstance>(52)->hasSpawner());
  EXPECT_EQ(model<KXModelObjectInstance>(52)->spawnInterval(), 2.5f);
  // A sound is no placed object: no reference, but the id is kept.
  EXPECT_EQ(model<KXModelObjectInstance>(53)->reference(), nullptr);
  EXPECT_EQ(model<KXModelObjectInstance>(53)->referenceId(), 54);
  EXPECT_FALSE(model<KXModelObjectInstance>(53)->hasSpawner());
  EXPECT_EQ(model<KXModelObjectInstance>(53)->spawnInterval(), 0.0f);
  EXPECT_EQ(model<KXModelObjectInstance>(53)->displaySprites(), nullptr);

  // A copy resolves its reference again from the reference id.
  KXModelObjectInstance* copy = dynamic_cast<KXModelObjectInstance*>(model<KXModelObjectInstance>(52)->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->reference(), spawner);
  EXPECT_EQ(copy->referenceId(), static_cast<int>(spawner->id()));
  KXModelObjectInstance* lost = dynamic_cast<KXModelObjectInstance*>(model<KXModelObjectInstance>(53)->clone());
  // The original still holds 54, but that id never led to an object, so the copy has nothing to
  // take over and ends with -1.
  EXPECT_EQ(lost->referenceId(), -1);
}

TEST_F(InstanceTest, AnInstanceOfItselfOrARingOfInstancesShowsNothingAndSaysSoOnce) {
  load({dict({{"className", str("KXModelObjectInstance")}, {"id", str("60")}}),
        dict({{"className", str("KXModelObjectInstance")}, {"id", str("61")}}),
        dict({{"className", str("KXModelObjectInstance")}, {"id", str("62")}}),
        dict({{"className", str("KXModelObjectInstance")}, {"id", str("63")}})},
       {dict({{"id", str("60")}, {"reference", str("60")}}), dict({{"id", str("61")}, {"reference", str("62")}}),
        dict({{"id", str("62")}, {"reference", str("61")}}), dict({{"id", str("63")}, {"reference", str("")}})});
  // Capturing starts after the load, so only messages caused by the questions below are counted.
  testing_support::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(model<KXModelObjectInstance>(60)->hasSpawner());
    EXPECT_EQ(model<KXModelObjectInstance>(61)->displaySprites(), nullptr);
    // A circle has no frame to measure, so the size is the same 100 by 100 that an image without
    // sprites has.
    EXPECT_TRUE(model<KXModelObjectInstance>(62)->contentSize().equals(CCSize(100.0f, 100.0f)));
  }
  // Three rounds put nine questions to 60, 61 and 62 but leave three messages, so a circle is not
  // reported anew on each call.
  EXPECT_EQ(log.count("run in a circle"), 3u);
  EXPECT_EQ(model<KXModelObjectInstance>(63)->reference(), nullptr);
  // An empty reference reads as -1, the mark for no reference, and not as id 0.
  EXPECT_EQ(model<KXModelObjectInstance>(63)->referenceId(), -1);
  expectRoundTrip();
}
