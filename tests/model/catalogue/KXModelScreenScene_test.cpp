/*
 * Tests the game field scene: how loading moves older speed and threshold values into components,
 * and how the scene reads its object frame, finds children through its sections, picks keys and
 * clones itself. Its getters ask a matching component first and fall back to the scene's own
 * hidden attribute. load takes the model entries first and the link entries second, where the
 * links attach children and components by id. Two small component classes defined here are
 * registered with the controller around each test, because the move needs their factories to
 * create components.
 */
#include "model/catalogue/KXModelScreenScene.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// The two component classes the scene keeps, with the attributes it reads, as the second part of the
// catalogue declares them.
class ForcedMovement : public KXModelComponent {
 public:
  // The attribute names double as keys in the parsed entries, so the spelling has to match there,
  // "Froce Min" included. The defaults 3 and 10 differ from the 0 and 0 of a current scene, which
  // lets a test tell values written by the move from untouched defaults.
  ForcedMovement() : KXModelComponent("KXModelComponentForcedMovement") {
    addAttributeOfKind<KXPAttributeFloat>("Froce Min")->setDefaultValue(3.0f);
    addAttributeOfKind<KXPAttributeFloat>("Force Max")->setDefaultValue(10.0f);
    addAttributeOfKind<KXPAttributeFloat>("Force Increase")->setDefaultValue(0.1f);
  }
  KXModel* clone() const override { return registeredCopy(new ForcedMovement(), *this); }
  // Serves the clone methods of both component classes. The copy joins the controller first and
  // takes over the source's values afterwards; the returned pointer is the one passed in.
  static KXModel* registeredCopy(KXModel* copy, const KXModel& source) {
    KXModelController::sharedInstance()->addModel(copy, -1);
    copy->copyFrom(&source);
    return copy;
  }
};

class DeletionThreshold : public KXModelComponent {
 public:
  DeletionThreshold() : KXModelComponent("KXModelComponentDeletionThreshold") {
    addAttributeOfKind<KXPAttributeFloat>("Back Deletion Threshold")->setDefaultValue(300.0f);
    addAttributeOfKind<KXPAttributeFloat>("Sides Deletion Threshold")->setDefaultValue(550.0f);
  }
  KXModel* clone() const override { return ForcedMovement::registeredCopy(new DeletionThreshold(), *this); }
};

class SceneTest : public CatalogueTest {
 protected:
  // The factories go in after the base set-up and come out before the base tear-down. The
  // controller is a shared instance, so a factory left behind could change what later tests load.
  void SetUp() override {
    CatalogueTest::SetUp();
    controller().registerFactory("KXModelComponentForcedMovement", [] { return new ForcedMovement(); });
    controller().registerFactory("KXModelComponentDeletionThreshold", [] { return new DeletionThreshold(); });
  }
  void TearDown() override {
    // A test may have removed a factory itself, as the one without the component classes does, so
    // removing a name that is no longer registered has to be accepted.
    controller().removeFactory("KXModelComponentForcedMovement");
    controller().removeFactory("KXModelComponentDeletionThreshold");
    CatalogueTest::TearDown();
  }
  // Builds a scene entry in which each extra key holds a dictionary with a "value", the form a
  // float attribute is stored in. The closing tag is cut off, the pairs are appended and the tag
  // is put back, so this relies on dict ending its text with exactly that tag.
  static std::string scene(unsigned int id, std::initializer_list<std::pair<std::string, std::string>> floats) {
    std::string entry = dict({{"className", str("KXModelScreenScene")}, {"id", str(std::to_string(id))}});
    entry.resize(entry.size() - std::string("</dict>").size());
    for (const auto& [name, value] : floats) entry += "<key>" + name + "</key>" + dict({{"value", str(value)}});
    return entry + "</dict>";
  }
  // A link entry with an empty child list and no "components" key, so any component found on such
  // a scene was made while loading.
  static std::string noLinks(unsigned int id) {
    return dict({{"id", str(std::to_string(id))}, {"children", array({})}});
  }
};

}  // namespace

TEST_F(SceneTest, OlderThresholdsAndSpeedsMoveIntoComponentsOnlyWhenTheyDifferFromTheDefaults) {
  // Scene 1 stores no older values, scene 2 one threshold that is 1 off its default, scene 3 only
  // speeds, and scene 4 both kinds while it already owns component 40.
  load({scene(1, {}), scene(2, {{"Sides Deletion Threshold", "551"}}),
        scene(3, {{"Game Speed Max", "0"}, {"Speed Increase", "0.1"}}),
        scene(4, {{"Game Speed Min", "7"}, {"Back Deletion Threshold", "100"}}),
        dict({{"className", str("KXModelComponentForcedMovement")},
              {"id", str("40")},
              {"Froce Min", dict({{"value", str("4")}})}})},
       {noLinks(1), noLinks(2), noLinks(3),
        dict({{"id", str("4")}, {"children", array({})}, {"components", array({str("40")})}})});
  const KXModelScreenScene* plain = model<KXModelScreenScene>(1);
  EXPECT_TRUE(plain->components().empty());
  EXPECT_EQ(plain->backDeletionThreshold(), 300.0f);
  EXPECT_EQ(plain->gameSpeedMin(), 0.0f);

  const KXModelScreenScene* sides = model<KXModelScreenScene>(2);
  ASSERT_NE(sides->deletionThresholdComponent(), nullptr);
  EXPECT_TRUE(controller().isRegistered(sides->deletionThresholdComponent()));
  EXPECT_EQ(sides->forcedMovementComponent(), nullptr);
  // The entry stores no back threshold, so that one still reads 300 beside the moved 551.
  EXPECT_EQ(sides->backDeletionThreshold(), 300.0f);
  EXPECT_EQ(sides->sidesDeletionThreshold(), 551.0f);

  const KXModelScreenScene* speeds = model<KXModelScreenScene>(3);
  ASSERT_NE(speeds->forcedMovementComponent(), nullptr);
  // The component class starts at 3 and 10, so reading 0 and 0 shows that the scene's values
  // replaced those defaults, including the minimum, which the entry does not mention.
  EXPECT_EQ(speeds->gameSpeedMin(), 0.0f);
  EXPECT_EQ(speeds->gameSpeedMax(), 0.0f);
  EXPECT_FLOAT_EQ(speeds->speedIncrease(), 0.1f);

  // A scene with its own component keeps it and answers from it, whatever its hidden values say;
  // its thresholds differ, so it gains a deletion threshold.
  KXModelScreenScene* kept = model<KXModelScreenScene>(4);
  EXPECT_EQ(kept->forcedMovementComponent(), controller().modelById(40));
  // The 4 comes from component 40 and hides the 7 stored on the scene.
  EXPECT_EQ(kept->gameSpeedMin(), 4.0f);
  // These are component 40 and the new deletion threshold. The stored 7 does not lead to a second
  // forced movement.
  EXPECT_EQ(kept->components().size(), 2u);
  EXPECT_EQ(kept->backDeletionThreshold(), 100.0f);
  for (const char* legacy :
       {"Game Speed Min", "Game Speed Max", "Speed Increase", "Back Deletion Threshold", "Sides Deletion Threshold"}) {
    EXPECT_FALSE(kept->attributeNamed(legacy)->isVisible()) << legacy;
  }
  expectRoundTrip();
  // Looked up again by id instead of reusing the pointer, so the checks below work on the model
  // the controller holds after the round trip.
  kept = model<KXModelScreenScene>(4);
  // Without the component the scene's own value answers again.
  kept->removeComponent(kept->forcedMovementComponent());
  EXPECT_EQ(kept->forcedMovementComponent(), nullptr);
  // The 7 lasted through loading and the round trip although the component masked it.
  EXPECT_EQ(kept->gameSpeedMin(), 7.0f);
}

TEST_F(SceneTest, WithoutTheComponentClassesTheValuesStayOnTheScene) {
  // This has to come before load, because the values are moved while loading. With the factory
  // gone no component can be made, so the stored 120 must still be readable from the scene.
  controller().removeFactory("KXModelComponentDeletionThreshold");
  testing_support::LogCapture log;
  load({scene(1, {{"Back Deletion Threshold", "120"}})}, {noLinks(1)});
  EXPECT_EQ(model<KXModelScreenScene>(1)->backDeletionThreshold(), 120.0f);
  EXPECT_EQ(log.count("no KXModelComponentDeletionThreshold to keep its older values in"), 1u);
}

TEST_F(SceneTest, ReadsTheObjectFrameAndEdgeStates) {
  load({dict({{"className", str("KXModelScreenScene")},
              {"id", str("1")},
              {"objectFrameRect", str("{{0.1,0.2},{0.5,0.6}}")},
              {"objectFrameEdgeState_0", str("1")},
              {"objectFrameEdgeState_3", str("2")},
              {"objectFrameEdgeState_1", str("")}}),
        dict({{"className", str("KXModelScreenScene")}, {"id", str("2")}, {"objectFrameRect", str("")}})},
       {noLinks(1), noLinks(2)});
  const KXModelScreenScene* framed = model<KXModelScreenScene>(1);
  // The text gives the origin first and then the size: (0.1, 0.2), then 0.5 wide and 0.6 high.
  EXPECT_TRUE(framed->objectFrameRect().equals(CCRect(0.1f, 0.2f, 0.5f, 0.6f)));
  EXPECT_EQ(framed->edgeState(0), 1);
  EXPECT_EQ(framed->edgeState(1), 0);
  EXPECT_EQ(framed->edgeState(3), 2);
  // The edges are numbered 0 to 3. Indexes 4 and -1 read as 0 instead of reaching past the stored
  // states.
  EXPECT_EQ(framed->edgeState(4), 0);
  EXPECT_EQ(framed->edgeState(-1), 0);
  EXPECT_TRUE(model<KXModelScreenScene>(2)->objectFrameRect().equals(CCRect(0.0f, 0.0f, 1.0f, 1.0f)));
  // The ad and music attributes are not stored for a game field; "Background Scene" is.
  EXPECT_FALSE(framed->attributeNamed("Ad Banner")->isSaved());
  EXPECT_FALSE(framed->attributeNamed("Music")->isSaved());
  EXPECT_TRUE(framed->attributeNamed("Background Scene")->isSaved());
  expectRoundTrip();
}

TEST_F(SceneTest, ChildrenOfAClassComeFromEnabledSectionsFirst) {
  // A section names its scene through parentScreenId and is not listed among the scene's children.
  // Scene 1 therefore has sections 10, 12 and 13 as well as image 20 as a direct child, while
  // section 11 with image 22 belongs to scene 2.
  load({scene(1, {}), scene(2, {}),
        dict({{"className", str("KXModelLevelSection")}, {"id", str("10")}, {"parentScreenId", str("1")}}),
        dict({{"className", str("KXModelLevelSection")}, {"id", str("11")}, {"parentScreenId", str("2")}}),
        dict({{"className", str("KXModelLevelSection")}, {"id", str("12")}, {"parentScreenId", str("1")}}),
        dict({{"className", str("KXModelLevelSection")}, {"id", str("13")}, {"parentScreenId", str("1")}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("20")}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("21")}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("22")}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("23")}}),
        dict({{"className", str("KXModelObject")}, {"id", str("24")}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("25")}})},
       {dict({{"id", str("1")}, {"children", array({str("20")})}}), noLinks(2),
        dict({{"id", str("10")}, {"children", array({str("21"), str("24")})}}),
        dict({{"id", str("11")}, {"children", array({str("22")})}}),
        dict({{"id", str("12")}, {"children", array({str("23")})}}),
        dict({{"id", str("13")}, {"children", array({str("25")})}})});
  // Disabled after loading and before the query, which takes image 23 out of the result.
  model<KXModelLevelSection>(12)->setDisabled(true);
  CCArray* images = model<KXModelScreenScene>(1)->childrenOfClass("KXModelObjectImage");
  // Image 22 is under the other scene, 23 is in the disabled section and 24 is a plain
  // KXModelObject, not the class asked for. That leaves 21, 25 and 20.
  ASSERT_EQ(images->count(), 3u);
  EXPECT_EQ(images->objectAtIndex(0), controller().modelById(21));
  EXPECT_EQ(images->objectAtIndex(1), controller().modelById(25));
  // The direct child comes last although its id is the lowest: the sections are walked first, 10
  // and then 13.
  EXPECT_EQ(images->objectAtIndex(2), controller().modelById(20));
}

TEST_F(SceneTest, FirstEditorDocumentsGiveTheHiddenSpeedsOtherDefaults) {
  KXModelGeneralSettings* settings =
      dynamic_cast<KXModelGeneralSettings*>(controller().createModel("KXModelGeneralSettings"));
  // Each scene is built after the version it should follow has been loaded. Version 1.4.2 gives 3,
  // 10 and 0.1, the same numbers the forced movement component starts with.
  settings->loadAttributes(parse(dict({{"id", str("1")}, {"_qdVersion", str("1.4.2")}})));
  KXModelScreenScene older("Untitled");
  EXPECT_EQ(older.gameSpeedMin(), 3.0f);
  EXPECT_EQ(older.gameSpeedMax(), 10.0f);
  EXPECT_FLOAT_EQ(older.speedIncrease(), 0.1f);
  // The same settings model is loaded again with a later version, after which a new scene has 0
  // for both speeds.
  settings->loadAttributes(parse(dict({{"id", str("1")}, {"_qdVersion", str("2.0.0")}})));
  KXModelScreenScene newer("Untitled");
  EXPECT_EQ(newer.gameSpeedMin(), 0.0f);
  EXPECT_EQ(newer.gameSpeedMax(), 0.0f);
}

TEST_F(SceneTest, ScenesByKeyAndACopyWithItsSectionsAndComponents) {
  KXModelScreenScene* first = KXModelScreenScene::sceneForKey("");
  EXPECT_EQ(first->key(), "KXPScreenScene 1");
  // Asking for a key that is in use hands back the same scene instead of making another.
  EXPECT_EQ(KXModelScreenScene::sceneForKey("KXPScreenScene 1"), first);
  // Plain screens' keys do not count.
  KXModelScreen::screenForKey("KXPScreenScene 2");
  EXPECT_EQ(KXModelScreenScene::uniqueKey(), "KXPScreenScene 2");

  // The stored 10 differs from the default 300, so loading gives scene 5 a deletion threshold
  // component, which the clone then has to copy.
  load({scene(5, {{"Back Deletion Threshold", "10"}}),
        dict({{"className", str("KXModelLevelSection")}, {"id", str("6")}, {"parentScreenId", str("5")}}),
        dict({{"className", str("KXModelLevelSection")}, {"id", str("7")}, {"parentScreenId", str("5")}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("8")}})},
       {noLinks(5), dict({{"id", str("6")}, {"children", array({str("8")})}}), dict({{"id", str("7")}})});
  KXModelScreenScene* source = model<KXModelScreenScene>(5);
  // Set before cloning, so that the copy is made while one section is enabled and the other is
  // not.
  model<KXModelLevelSection>(7)->setDisabled(true);
  KXModelScreenScene* copy = dynamic_cast<KXModelScreenScene*>(source->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->key(), "KXPScreenScene 2");
  ASSERT_NE(copy->deletionThresholdComponent(), nullptr);
  // With one component shared by both scenes, an edit to the copy would change the source too. The
  // copy therefore has its own, with the 10 carried over.
  EXPECT_NE(copy->deletionThresholdComponent(), source->deletionThresholdComponent());
  EXPECT_EQ(copy->backDeletionThreshold(), 10.0f);
  // Both sections are copied, the disabled one too, and point at the copy.
  const std::vector<KXModel*> sections = controller().modelsOfClass("KXModelLevelSection");
  // Two sections from the entries and two made by the clone.
  ASSERT_EQ(sections.size(), 4u);
  int copies = 0;
  for (const KXModel* section : sections) {
    // parentScreenId is compared as an int, so the copy's id is cast to int to avoid mixing signed
    // and unsigned values.
    if (dynamic_cast<const KXModelLevelSection*>(section)->parentScreenId() == static_cast<int>(copy->id())) ++copies;
  }
  EXPECT_EQ(copies, 2);
}
