// Lights, trails, flags and paths.

#include "model/catalogue/KXModelObjectAssetPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelObjectAssetFlag.h"
#include "model/catalogue/KXModelObjectAssetLight.h"
#include "model/catalogue/KXModelObjectAssetTrail.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/catalogue/AssetTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace asset_testing;

namespace {

// Shared by the light, trail, flag and path tests. Its helper looks at what a path would save
// without going through the document text.
class EffectObjectTest : public CatalogueTest {
 protected:
  // Gives the saved points as text in their saved order. A missing "points" key and an empty array
  // both come back as an empty list.
  static std::vector<std::string> savedPoints(const KXModel& path) {
    std::vector<std::string> texts;
    const CCArray* saved = dynamic_cast<const CCArray*>(path.saveAttributes()->objectForKey("points"));
    if (saved == nullptr) return texts;
    // Only the array itself is checked by its cast; its elements are taken to be strings, the form
    // in which a path saves its points.
    for (const CCObject* text : *saved) texts.push_back(static_cast<const CCString*>(text)->m_sString);
    return texts;
  }
};

}  // namespace

TEST_F(EffectObjectTest, LightsTrailsAndFlagsOwnASmallBoxWhilePathsHaveNoShape) {
  struct Row {
    const char* className;
    const char* name;
    bool hasShape;
    CCSize contentSize;
  };
  const Row rows[] = {
      {"KXModelObjectAssetLight", "Light", true, CCSize(60.0f, 60.0f)},
      {"KXModelObjectAssetTrail", "Trail", true, CCSize(60.0f, 60.0f)},
      {"KXModelObjectAssetFlag", "Flag", true, CCSize(60.0f, 60.0f)},
      {"KXModelObjectAssetPath", "Path", false, CCSize(30.0f, 30.0f)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.className);
    KXModelObjectAsset* made = dynamic_cast<KXModelObjectAsset*>(controller().createModel(row.className));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), row.className);
    EXPECT_EQ(made->name(), row.name);
    // The path reports shape type 1 as well, although it has no shape, so the type alone does not
    // tell whether collisionShape() is null.
    EXPECT_EQ(made->shapeType(), 1);
    EXPECT_TRUE(made->contentSize().equals(row.contentSize));
    const KXModelPolygon* shape = made->collisionShape();
    if (!row.hasShape) {
      EXPECT_EQ(shape, nullptr);
      continue;
    }
    ASSERT_NE(shape, nullptr);
    // The corners are compared index by index, so their order counts too: from (-5, -5) along the
    // bottom edge, then up and back.
    const std::vector<CCPoint> box = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    ASSERT_EQ(shape->points().size(), box.size());
    for (size_t i = 0; i < box.size(); ++i) EXPECT_TRUE(shape->points()[i].equals(box[i])) << i;
    EXPECT_FALSE(controller().isRegistered(shape));
  }
}

TEST_F(EffectObjectTest, EachKindStartsWithItsDefaults) {
  // Built directly and not through the controller, so these values come from the constructors
  // alone.
  KXModelObjectAssetLight light;
  EXPECT_EQ(light.radius(), 25.0f);
  // A light's channels run to 255, while the colour stops of particle emitters run to 1.
  EXPECT_EQ(light.color().r, 255.0f);
  EXPECT_EQ(light.color().a, 255.0f);
  EXPECT_FALSE(light.castShadow());

  // Trail and flag share the wave strip base, so one table can check both through base pointers.
  struct Strip {
    const char* name;
    KXModelObjectAssetWaveStrip* strip;
    float startWidth, endWidth, speed, length, waveHeight, waveLength;
  };
  KXModelObjectAssetTrail trail;
  KXModelObjectAssetFlag flag;
  // The numbers follow the order of the fields above. A trail narrows from 15 to 5 and has wave
  // height 0, while a flag keeps its width of 50 and waves with height 100.
  const Strip strips[] = {{"trail", &trail, 15, 5, 50, 300, 0, 50}, {"flag", &flag, 50, 50, 100, 200, 100, 100}};
  for (const Strip& row : strips) {
    EXPECT_EQ(row.strip->startWidth(), row.startWidth) << row.name;
    EXPECT_EQ(row.strip->endWidth(), row.endWidth) << row.name;
    EXPECT_EQ(row.strip->speed(), row.speed) << row.name;
    EXPECT_EQ(row.strip->length(), row.length) << row.name;
    EXPECT_EQ(row.strip->waveHeight(), row.waveHeight) << row.name;
    EXPECT_EQ(row.strip->waveLength(), row.waveLength) << row.name;
    EXPECT_TRUE(row.strip->textureAttribute()->needsTexture()) << row.name;
    EXPECT_EQ(row.strip->texture(), nullptr) << row.name;
  }

  KXModelObjectAssetPath path;
  EXPECT_EQ(path.searchRadius(), 50.0f);
  EXPECT_EQ(path.speed(), 50.0f);
  EXPECT_EQ(path.attractionForce(), 50.0f);
  EXPECT_TRUE(path.keepVelocity());
  EXPECT_FALSE(path.imageDirection());
  EXPECT_EQ(path.playMode(), "kPlayModeSingle");
  EXPECT_EQ(path.affectedAsset(), "kAll");
  // This is the id text chosen in the path's own enumeration, with "-1" standing for all assets.
  // It is not the asset link inherited from the base class.
  EXPECT_EQ(path.asset(), "-1");
  EXPECT_EQ(path.imageTransition(), "kRotate");
  EXPECT_TRUE(path.points().empty());
  for (const char* hidden : {"Image Transition", "Rotation", "Scale", "Opacity"}) {
    EXPECT_FALSE(path.attributeNamed(hidden)->isVisible()) << hidden;
  }
  // Being hidden and being unsaved are separate properties. "Image Transition" is hidden above but
  // left out of this list.
  for (const char* unsaved : {"Rotation", "Scale", "Opacity"}) EXPECT_FALSE(path.attributeNamed(unsaved)->isSaved());
  KXPAttributeFloat* attraction = dynamic_cast<KXPAttributeFloat*>(path.attributeNamed("Attraction Force"));
  // The force is held between 0 and 100: 150 ends at 100 and -5 at 0. The value is corrected and
  // not refused, since the second call does not leave the 100 of the first.
  attraction->setValue(150.0f);
  EXPECT_EQ(path.attractionForce(), 100.0f);
  attraction->setValue(-5.0f);
  EXPECT_EQ(path.attractionForce(), 0.0f);
}

TEST_F(EffectObjectTest, APathReadsItsPointsAndWritesThemBackInTheSameForm) {
  // The coordinates are written with three decimals because a path saves them that way, so the
  // saved text can be compared with this one exactly.
  const std::string pathEntry =
      entry("KXModelObjectAssetPath", 1, {{"points", array({str("{10.000,0.000}"), str("{20.000,5.500}")})}});
  load({pathEntry});
  KXModelObjectAssetPath* path = model<KXModelObjectAssetPath>(1);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->points().size(), 2u);
  EXPECT_TRUE(path->points()[0].equals(CCPoint(10.0f, 0.0f)));
  EXPECT_TRUE(path->points()[1].equals(CCPoint(20.0f, 5.5f)));
  EXPECT_EQ(savedPoints(*path), (std::vector<std::string>{"{10.000,0.000}", "{20.000,5.500}"}));
  expectRoundTrip();

  path = model<KXModelObjectAssetPath>(1);
  ASSERT_NE(path, nullptr);
  const KXModelObjectAssetPath* copy = dynamic_cast<KXModelObjectAssetPath*>(path->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->points().size(), 2u);
  // Reading is appending: the same entry read again doubles the path.
  path->loadAttributes(parse(pathEntry));
  // Two points were there and two more were read, which makes four. Whoever reloads a path in
  // place has to expect the old points to remain.
  EXPECT_EQ(path->points().size(), 4u);

  // The capture has to exist before the load, as the message is logged while the points are read.
  testing_support::LogCapture log;
  controller().clean();
  load({entry("KXModelObjectAssetPath", 2, {{"points", array({str("{nan,0}"), str("{1,2}")})}})});
  ASSERT_NE(model<KXModelObjectAssetPath>(2), nullptr);
  // A bad point costs only itself: "{nan,0}" is dropped and "{1,2}" after it is still read.
  EXPECT_EQ(model<KXModelObjectAssetPath>(2)->points().size(), 1u);
  EXPECT_EQ(log.count("a point of \"points\" is not a pair of finite numbers; skipped"), 1u);
}

TEST_F(EffectObjectTest, ThePathsAssetEnumerationAndTheInheritedAssetLinkEachKeepTheirOwnValue) {
  // Two different attributes are called "Asset". The entry fills the enumeration with the text
  // "12", and the link fills the inherited reference to obstacle 12.
  load({entry("KXModelObjectAssetPath", 1,
              {{"Asset", dict({{"selectedStringValue", str("12")}, {"visible", str("0")}})},
               {"Affected Asset", selected("kAssets")}}),
        entry("KXModelAssetObstacle", 12)},
       {links(1, {{"Asset", link(12)}})});
  KXModelObjectAssetPath* path = model<KXModelObjectAssetPath>(1);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->asset(), "12");
  // The qualified call is needed because the path's own asset() hides the inherited one. The first
  // returns an id as text, the second the linked model.
  EXPECT_EQ(path->KXModelObjectAsset::asset(), controller().modelById(12));
  EXPECT_EQ(path->affectedAsset(), "kAssets");
  expectRoundTrip();

  // An empty selection becomes "All" at the next update; a selection stays.
  path = model<KXModelObjectAssetPath>(1);
  // The first update shows that a chosen id survives; only the empty one set below is replaced by
  // "-1".
  path->update(0.1f);
  EXPECT_EQ(path->asset(), "12");
  // The enumeration is fetched by its place, second from the end, because the inherited link has
  // the same name. Attributes added at the end of a path would shift this index.
  dynamic_cast<KXPAttributeEnum*>(path->attributeAt(path->attributeCount() - 2))->setValue("");
  path->update(0.1f);
  EXPECT_EQ(path->asset(), "-1");
}

TEST_F(EffectObjectTest, APathShowsItsImageTransitionOnlyForAnImageDirectedPingPong) {
  struct Row {
    const char* imageDirection;
    const char* playMode;
    bool shown;
  };
  // Both conditions are needed, so the second and third rows each break just one of them.
  const Row rows[] = {
      {"1", "kPlayModePingPong", true}, {"1", "kPlayModeLoop", false}, {"0", "kPlayModePingPong", false}};
  for (const Row& row : rows) {
    // Each row loads its path under id 1 again, so the previous one has to go first.
    controller().clean();
    load({entry("KXModelObjectAssetPath", 1,
                {{"Image Direction", value(row.imageDirection)}, {"Play Mode", selected(row.playMode)}})});
    const KXModelObjectAssetPath* path = model<KXModelObjectAssetPath>(1);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->attributeNamed("Image Transition")->isVisible(), row.shown) << row.playMode;
  }

  // The same rule for any changed attribute, and "Asset" shown exactly while assets are affected.
  KXModelObjectAssetPath path;
  KXPAttributeEnum* affected = dynamic_cast<KXPAttributeEnum*>(path.attributeNamed("Affected Asset"));
  KXPAttributeEnum* mode = dynamic_cast<KXPAttributeEnum*>(path.attributeNamed("Play Mode"));
  dynamic_cast<KXPAttributeBoolean*>(path.attributeNamed("Image Direction"))->setValue(true);
  mode->setValue(KXModelObjectAssetPath::kPlayModePingPong);
  affected->setValue(KXModelObjectAssetPath::kAssets);
  // One notification follows three changed values. It names the play mode, yet "Asset" is checked
  // after it as well, so each notification has to bring both visibility rules up to date.
  path.attributeChanged(mode);
  EXPECT_TRUE(path.attributeNamed("Image Transition")->isVisible());
  const KXPAttribute* assetEnum = path.attributeAt(path.attributeCount() - 2);
  EXPECT_TRUE(assetEnum->isVisible());
  affected->setValue(KXModelObjectAssetPath::kCharacter);
  path.attributeChanged(affected);
  EXPECT_FALSE(assetEnum->isVisible());
}

TEST_F(EffectObjectTest, LightsTrailsAndFlagsReadTheirValuesAndCopyAsTheirOwnClass) {
  KXModelSpriteContainer* container = new KXModelSpriteContainer("");
  controller().addModel(container, -1);
  // The id is read back after the container was added, and goes into the trail's link as text. The
  // container must be registered before the load for that link to find it.
  const std::string containerId = std::to_string(container->id());
  load({entry("KXModelObjectAssetLight", 11,
              {{"Radius", value("12")},
               {"Cast Shadow", value("1")},
               {"Color", dict({{"r", str("255")}, {"g", str("128")}, {"b", str("0")}, {"a", str("200")}})}}),
        entry("KXModelObjectAssetTrail", 12, {{"Length", value("120")}, {"Wave Height", value("6")}}),
        entry("KXModelObjectAssetFlag", 13, {{"Start Width", value("30")}})},
       {links(12, {{"Texture", dict({{"value", str(containerId)}})}})});
  const KXModelObjectAssetLight* light = model<KXModelObjectAssetLight>(11);
  const KXModelObjectAssetTrail* trail = model<KXModelObjectAssetTrail>(12);
  const KXModelObjectAssetFlag* flag = model<KXModelObjectAssetFlag>(13);
  ASSERT_NE(light, nullptr);
  ASSERT_NE(trail, nullptr);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(light->radius(), 12.0f);
  EXPECT_TRUE(light->castShadow());
  // The channel is kept on the scale of the document: 128 stays 128 and is not divided by 255.
  EXPECT_EQ(light->color().g, 128.0f);
  EXPECT_EQ(light->color().a, 200.0f);
  EXPECT_EQ(trail->length(), 120.0f);
  EXPECT_EQ(trail->waveHeight(), 6.0f);
  EXPECT_EQ(trail->texture(), container);
  // The trail's texture is a stand-alone one.
  EXPECT_TRUE(container->effectsEnabled());
  EXPECT_EQ(flag->startWidth(), 30.0f);
  expectRoundTrip();

  // Cloning through the base pointer must still give the concrete class, and each copy must have a
  // collision box of its own. A path could not join this loop: both of its shapes would be null
  // and the last check would fail.
  for (unsigned int id : {11u, 12u, 13u}) {
    const KXModelObjectAsset* original = model<KXModelObjectAsset>(id);
    ASSERT_NE(original, nullptr);
    const KXModelObjectAsset* copy = dynamic_cast<KXModelObjectAsset*>(original->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->className(), original->className());
    EXPECT_NE(copy->collisionShape(), original->collisionShape());
  }
  // The copy takes over the loaded radius of 12; a light with its defaults would have 25.
  EXPECT_EQ(dynamic_cast<KXModelObjectAssetLight*>(model<KXModelObjectAssetLight>(11)->clone())->radius(), 12.0f);
}
