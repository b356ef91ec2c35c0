/*
 * Covers what all assets have in common, using the obstacle as the concrete class and the asset
 * object as its placement. An asset owns a name, a shape, components and links to sounds and
 * animations, and a placed object reaches these through its asset link and adds its own scale. The
 * tests either load text entries or build models with new and register them, and some do both,
 * linking loaded entries to models made beforehand. Registration, class listing and saved class
 * names are checked separately because they can differ from the C++ type. A table at the end ties
 * factory names to listed classes and default names.
 */
#include "model/catalogue/KXModelAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelObjectAsset.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeAsset.h"
#include "model/core/KXPAttributeShape.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class AssetTest : public CatalogueEngineTest {
 protected:
  static std::string id(const KXModel* model) { return std::to_string(model->id()); }
  // Writes a link the way an attribute stores it, as a dictionary whose value is the target's id.
  // It works from a live model because ids are handed out at registration and are not known in
  // advance.
  static std::string link(const KXModel* model) { return dict({{"value", str(id(model))}}); }
};

// A minimal component for tests that need one to add, list or clone. Its clone has to return a
// new, registered model, since an asset's clone fills its component list with what this returns.
class TestComponent : public KXModelComponent {
 public:
  TestComponent() : KXModelComponent("KXModelComponentDamage") {}
  KXModel* clone() const override {
    TestComponent* copy = new TestComponent();
    KXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(this);
    return copy;
  }
};

// A missing shape gives an empty list, so a wrong result fails the size check and does not crash
// the test.
std::vector<CCPoint> pointsOf(const KXModelPolygon* shape) {
  return shape != nullptr ? shape->points() : std::vector<CCPoint>();
}

}  // namespace

TEST_F(AssetTest, AnAssetObjectWithoutAnAssetHasNoPicturesComponentsShapeOrSound) {
  KXModelObjectAsset* placed = dynamic_cast<KXModelObjectAsset*>(controller().createModel("KXModelObjectAsset"));
  ASSERT_NE(placed, nullptr);
  // Asset objects of no kind of their own are listed with the plain objects.
  EXPECT_EQ(placed->className(), "KXModelObject");
  EXPECT_EQ(controller().modelsOfClass("KXModelObject").size(), 1u);
  EXPECT_EQ(placed->name(), "Untitled");
  EXPECT_EQ(placed->asset(), nullptr);
  EXPECT_EQ(placed->displaySprites(), nullptr);
  EXPECT_TRUE(placed->assetComponents().empty());
  EXPECT_EQ(placed->collisionShape(), nullptr);
  // Type 0 is the answer when there is no shape to ask, while a new obstacle's empty polygon
  // already answers 1.
  EXPECT_EQ(placed->shapeType(), 0);
  EXPECT_FALSE(placed->hasValidCollisionShape());
  EXPECT_EQ(placed->idleSound(), nullptr);
  EXPECT_TRUE(placed->contentSize().equals(CCSize(100.0f, 100.0f)));
}

// Where the format makes a plain object of a "KXModelObjectAsset" entry, the catalogue makes an asset
// object, so that a placed asset keeps its "Asset" link and the runtime can place it as an asset
// object. It is still listed, saved and copied as a "KXModelObject".
TEST_F(AssetTest, TheAssetObjectRowMakesAnAssetObjectListedAsAPlainObjectOnPurpose) {
  // The obstacle is made before the load so that the entry can link to its id; load adds to the
  // models that already exist.
  KXModelAssetObstacle* obstacle =
      dynamic_cast<KXModelAssetObstacle*>(controller().createModel("KXModelAssetObstacle"));
  ASSERT_NE(obstacle, nullptr);
  load({dict({{"className", str("KXModelObjectAsset")}, {"id", str("40")}})},
       {dict({{"id", str("40")}, {"Asset", link(obstacle)}})});
  KXModelObjectAsset* placed = model<KXModelObjectAsset>(40);
  ASSERT_NE(placed, nullptr);
  // The link survives only because the row makes an asset object. That C++ type cannot be read
  // from className(), which answers with the plain object's name.
  EXPECT_EQ(placed->asset(), obstacle);
  EXPECT_EQ(placed->className(), "KXModelObject");
  // The object appears once, under the plain class, and the list under its factory name stays
  // empty. Code that looks for asset objects has to go through the plain list and cast.
  EXPECT_EQ(controller().modelsOfClass("KXModelObject"), std::vector<KXModel*>{placed});
  EXPECT_TRUE(controller().modelsOfClass("KXModelObjectAsset").empty());
  // The saved entry carries the plain class name too, so the factory name it was loaded under is
  // not written back.
  EXPECT_STREQ(placed->saveAttributes()->valueForKey("className")->getCString(), "KXModelObject");

  KXModelObjectAsset* copy = dynamic_cast<KXModelObjectAsset*>(placed->clone());
  // The cast proves that the clone is still an asset object, although both report the plain class
  // name.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->className(), "KXModelObject");
  EXPECT_EQ(copy->asset(), obstacle);
}

TEST_F(AssetTest, AFreshObstacleIsNamedObstacleAndHoldsAnEmptyUnregisteredPolygon) {
  KXModelAssetObstacle* obstacle =
      dynamic_cast<KXModelAssetObstacle*>(controller().createModel("KXModelAssetObstacle"));
  ASSERT_NE(obstacle, nullptr);
  EXPECT_EQ(obstacle->name(), "Obstacle");
  ASSERT_NE(obstacle->collisionShape(), nullptr);
  EXPECT_TRUE(obstacle->collisionShape()->isClass("KXModelPolygon"));
  EXPECT_TRUE(obstacle->collisionShape()->isEmpty());
  // The shape belongs to its obstacle alone and is not listed by the controller, so it cannot be
  // found by id there.
  EXPECT_FALSE(controller().isRegistered(obstacle->collisionShape()));
  EXPECT_EQ(obstacle->shapeType(), 1);
  // Having a shape is not enough: this polygon has no points and is invalid even at full scale.
  EXPECT_FALSE(obstacle->hasValidCollisionShape(1.0f, 1.0f));
  EXPECT_EQ(obstacle->displaySprites(), nullptr);
  EXPECT_EQ(obstacle->idleAnimation(), nullptr);
  EXPECT_EQ(obstacle->idleSound(), nullptr);
  // Assets are abstract in the document.
  EXPECT_FALSE(controller().hasFactory("KXModelAsset"));
}

TEST_F(AssetTest, AnObstacleGivenSpritesAtRunTimeFitsItsShapeToThem) {
  // Corners are compared by position, so their order is part of the expectation, starting from the
  // corner where both coordinates are lowest.
  struct Case {
    const char* name;
    int sprites;  // -1: no container at all
    std::vector<CCPoint> corners;
  };
  // Half of the frame's size goes to each side of the origin: a 10 x 20 sprite gives x from -5 to
  // 5 and y from -10 to 10.
  const Case cases[] = {
      {"no container: a 10 x 10 box", -1, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
      // Sprite 0 is 10 x 20.
      {"a container: its current frame", 2, {{-5, -10}, {5, -10}, {5, 10}, {-5, 10}}},
      {"a frame without a size: the polygon default", 0, {{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KXModelAssetObstacle* obstacle = new KXModelAssetObstacle("Obstacle");
    controller().addModel(obstacle, -1);
    // Zero sprites still makes a real container, which is a different case from no container: it
    // yields an animation and the larger default polygon.
    KXModelSpriteContainer* container = c.sprites < 0 ? nullptr : containerWithSprites(c.sprites);
    obstacle->setIdleSpriteContainer(container);
    const std::vector<CCPoint> corners = pointsOf(obstacle->collisionShape());
    // The sizes must match before the loop indexes both lists, so a mismatch ends the test here.
    ASSERT_EQ(corners.size(), c.corners.size());
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_TRUE(corners[i].equals(c.corners[i])) << i;
    if (container == nullptr) {
      EXPECT_EQ(obstacle->idleAnimation(), nullptr);
      EXPECT_EQ(obstacle->displaySprites(), nullptr);
    } else {
      ASSERT_NE(obstacle->idleAnimation(), nullptr);
      // The container becomes one image child however many sprites it has, even with none.
      EXPECT_EQ(obstacle->idleAnimation()->childCount(), 1u);
      EXPECT_EQ(obstacle->displaySprites(), container);
    }
  }
}

TEST_F(AssetTest, TheSameAssetCanBeValidInOnePlacementAndNotAtAZeroScale) {
  KXModelAssetObstacle* obstacle = new KXModelAssetObstacle("Obstacle");
  controller().addModel(obstacle, -1);
  // Passing null gives the obstacle the 10 x 10 box, so the shape itself is valid and only the
  // placement's scale can make a difference below.
  obstacle->setIdleSpriteContainer(nullptr);
  KXModelObjectAsset* normal = new KXModelObjectAsset("KXModelObject");
  controller().addModel(normal, -1);
  normal->setAsset(obstacle);
  KXModelObjectAsset* flat = new KXModelObjectAsset("KXModelObject");
  controller().addModel(flat, -1);
  flat->setAsset(obstacle);
  // The scale belongs to the placed object. At zero the box collapses for this placement, while
  // the other one, using the same shape, keeps its size.
  flat->setScale(CCPointZero);

  EXPECT_TRUE(normal->hasValidCollisionShape());
  EXPECT_FALSE(flat->hasValidCollisionShape());
  // Both placements use the asset's own polygon; it is not copied for each of them.
  EXPECT_EQ(normal->collisionShape(), obstacle->collisionShape());
  EXPECT_EQ(normal->shapeType(), 1);
  // The scale at time 0 of the open track counts, keyframes included.
  flat->addScaleKey(CCPoint(1.0f, 1.0f), 0.0f, 0);
  EXPECT_TRUE(flat->hasValidCollisionShape());
}

TEST_F(AssetTest, AssetComponentsAreACopyOfTheAssetsListInOrder) {
  KXModelAssetObstacle* obstacle = new KXModelAssetObstacle("Obstacle");
  controller().addModel(obstacle, -1);
  TestComponent* first = new TestComponent();
  TestComponent* second = new TestComponent();
  controller().addModel(first, -1);
  controller().addModel(second, -1);
  obstacle->addComponent(first);
  // The order of these two calls is the order that assetComponents must return.
  obstacle->addComponent(second);
  KXModelObjectAsset* placed = new KXModelObjectAsset("KXModelObject");
  controller().addModel(placed, -1);
  placed->setAsset(obstacle);

  std::vector<KXModelComponent*> components = placed->assetComponents();
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0], first);
  EXPECT_EQ(components[1], second);
  // Clearing the returned vector must not touch the asset, which still has both components.
  components.clear();
  EXPECT_EQ(obstacle->components().size(), 2u);
}

TEST_F(AssetTest, AnAssetLinkToAModelThatIsNoAssetIsDroppedWithALogLine) {
  KXModelSound* sound = new KXModelSound("");
  controller().addModel(sound, -1);
  // The capture starts before load because the first of the two expected lines is logged while
  // links are read; the second comes from setAsset.
  testing_support::LogCapture log;
  load({dict({{"className", str("KXModelObjectAsset")}, {"id", str("40")}})},
       {dict({{"id", str("40")}, {"Asset", link(sound)}})});
  KXModelObjectAsset* placed = model<KXModelObjectAsset>(40);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->asset(), nullptr);

  placed->setAsset(sound);
  EXPECT_EQ(placed->asset(), nullptr);
  // The attribute itself is emptied, so the wrong model is not merely hidden by the asset()
  // getter.
  EXPECT_EQ(placed->assetAttribute()->model(), nullptr);
  EXPECT_EQ(log.count("is not an asset; unlinked"), 2u);
}

TEST_F(AssetTest, ObstaclesReadTheirLinksAndShapeAndCopyAsTheirOwnClass) {
  // The sound and the animation are registered first because the links in the loaded text need
  // their ids.
  KXModelSound* sound = new KXModelSound("");
  controller().addModel(sound, -1);
  KXModelAnimation* animation = new KXModelAnimation();
  controller().addModel(animation, -1);
  load({dict({{"className", str("KXModelAssetObstacle")},
              {"id", str("50")},
              {"Name", dict({{"value", str("Crate")}})},
              {"Collision Shape", dict({{"shapeType", str("2")}, {"points", array({str("{0,0}"), str("{12,0}")})}})}})},
       {dict({{"id", str("50")},
              {"Idle Animation", link(animation)},
              {"Idle Sound", link(sound)},
              {"WakeUp Sound", link(sound)}})});
  KXModelAssetObstacle* obstacle = model<KXModelAssetObstacle>(50);
  ASSERT_NE(obstacle, nullptr);
  EXPECT_EQ(obstacle->name(), "Crate");
  EXPECT_EQ(obstacle->idleAnimation(), animation);
  EXPECT_EQ(obstacle->idleSound(), sound);
  // One sound may fill several slots, and the death sound, which was not linked, stays null.
  EXPECT_EQ(obstacle->wakeUpSound(), sound);
  EXPECT_EQ(obstacle->deathSound(), nullptr);
  EXPECT_EQ(obstacle->shapeType(), 2);
  // Two points are enough for a shape of type 2 to be valid.
  EXPECT_TRUE(obstacle->hasValidCollisionShape(1.0f, 1.0f));
  expectRoundTrip();

  // The obstacle is looked up again by id after the round trip, and the older pointer is not used
  // any further.
  obstacle = model<KXModelAssetObstacle>(50);
  ASSERT_NE(obstacle, nullptr);
  TestComponent* component = new TestComponent();
  controller().addModel(component, -1);
  obstacle->addComponent(component);
  KXModelAssetObstacle* copy = dynamic_cast<KXModelAssetObstacle*>(obstacle->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(controller().isRegistered(copy));
  EXPECT_EQ(copy->name(), "Crate");
  // The sound is shared between original and copy, in contrast to the shape and components checked
  // next.
  EXPECT_EQ(copy->idleSound(), obstacle->idleSound());
  // The copy has its own shape and its own components.
  ASSERT_NE(copy->collisionShape(), nullptr);
  EXPECT_NE(copy->collisionShape(), obstacle->collisionShape());
  EXPECT_EQ(copy->collisionShape()->points().size(), 2u);
  ASSERT_EQ(copy->components().size(), 1u);
  // The entry in the copy's list was made by TestComponent::clone, so it has to be another object
  // than the one added above.
  EXPECT_NE(copy->components()[0], component);
}

TEST_F(AssetTest, EveryAssetClassHasItsRowAndItsFactoryName) {
  // className is the key given to the factory, listedAs the class the made model reports, and name
  // its default name.
  struct Row {
    const char* className;
    const char* listedAs;
    const char* name;
  };
  // KXModelObjectAsset is the only row whose listed class differs from its factory key. A new
  // asset class needs a row here with its own default name.
  const Row rows[] = {
      {"KXModelComponentCharacterGameplaySettings", "KXModelComponentCharacterGameplaySettings", ""},
      {"KXModelComponentCharacterIcon", "KXModelComponentCharacterIcon", ""},
      {"KXModelAssetCharacter", "KXModelAssetCharacter", "Untitled"},
      {"KXModelAssetObstacle", "KXModelAssetObstacle", "Obstacle"},
      {"KXModelAssetPowerup", "KXModelAssetPowerup", "Powerup"},
      {"KXModelObjectAsset", "KXModelObject", "Untitled"},
      {"KXModelObjectAssetCharacter", "KXModelObjectAssetCharacter", "Untitled"},
      {"KXModelObjectAssetFlag", "KXModelObjectAssetFlag", "Flag"},
      {"KXModelObjectAssetGatekeeper", "KXModelObjectAssetGatekeeper", "Gatekeeper"},
      {"KXModelObjectAssetLight", "KXModelObjectAssetLight", "Light"},
      {"KXModelObjectAssetLogic", "KXModelObjectAssetLogic", "Transform"},
      {"KXModelObjectAssetMirror", "KXModelObjectAssetMirror", "Mirror"},
      {"KXModelObjectAssetPath", "KXModelObjectAssetPath", "Path"},
      {"KXModelObjectAssetPowerup", "KXModelObjectAssetPowerup", "Untitled"},
      {"KXModelObjectAssetScreenJump", "KXModelObjectAssetScreenJump", "Menu Jump"},
      {"KXModelObjectAssetTeleport", "KXModelObjectAssetTeleport", "Portal"},
      {"KXModelObjectAssetTrail", "KXModelObjectAssetTrail", "Trail"},
      {"KXModelObjectAssetUnit", "KXModelObjectAssetUnit", "Untitled"},
  };
  for (const Row& row : rows) {
    KXModel* made = controller().createModel(row.className);
    // A missing factory entry ends the test at once, since the checks after it use the model.
    ASSERT_NE(made, nullptr) << row.className;
    EXPECT_EQ(made->className(), row.listedAs);
    EXPECT_EQ(made->name(), row.name) << row.className;
    EXPECT_TRUE(controller().isRegistered(made)) << row.className;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It picks KXModelObjectAsset and the classes named after it, and leaves out the assets and
    // components, which are not placed objects.
    if (std::string(row.className).rfind("KXModelObjectAsset", 0) == 0) {
      EXPECT_NE(dynamic_cast<KXModelObjectAsset*>(made), nullptr) << row.className;
    }
  }
}
