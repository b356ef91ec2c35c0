// The catalogue as the program has it: its rows of the factory table, and a document that links its
// classes to each other read, written and read again.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectInstance.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeShape.h"
#include "tests/model/catalogue/ButtonTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// Adds nothing to CatalogueTest; a class of its own gives the tests below their own suite name.
class CatalogueDocumentTest : public CatalogueTest {};

// Builds the id list of a connections entry: every number becomes a string element, so ids({8, 9,
// 19}) is an array of the texts 8, 9 and 19.
std::string ids(std::initializer_list<unsigned int> values) {
  std::vector<std::string> texts;
  for (const unsigned int value : values) texts.push_back(str(std::to_string(value)));
  return array(texts);
}

}  // namespace

// Creates one model per row and compares what it reports about itself, then checks which classes
// the factory must refuse and in what order it lists its names.
TEST_F(CatalogueDocumentTest, EveryClassHasItsRowAndItsFactoryName) {
  struct Row {
    const char* className;
    // What className() answers, which can differ from the name asked for: a KXModelObjectAsset
    // reports itself as KXModelObject.
    const char* listedAs;
    const char* name;
  };
  const Row rows[] = {
      {"KXModelAnimation", "KXModelAnimation", ""},
      {"KXModelAtlas", "KXModelAtlas", ""},
      {"KXModelFont", "KXModelFont", "Default Font"},
      {"KXModelLevelSection", "KXModelLevelSection", "Untitled"},
      {"KXModelScreen", "KXModelScreen", "Untitled"},
      {"KXModelScreenScene", "KXModelScreenScene", "Untitled"},
      {"KXModelSound", "KXModelSound", ""},
      {"KXModelSprite", "KXModelSprite", ""},
      {"KXModelSpriteContainer", "KXModelSpriteContainer", ""},
      {"KXNodeScene", "KXNodeScene", ""},
      {"KXNodeUI", "KXNodeUI", "KXNodeUI"},
      {"KXNodeUIStart", "KXNodeUIStart", ""},
      {"KXModelObject", "KXModelObject", "Untitled"},
      {"KXModelObjectAsset", "KXModelObject", "Untitled"},
      {"KXModelObjectBackground", "KXModelObjectBackground", "Untitled"},
      {"KXModelObjectGroup", "KXModelObjectGroup", "Untitled"},
      {"KXModelObjectImage", "KXModelObjectImage", "Untitled"},
      {"KXModelObjectInstance", "KXModelObjectInstance", "Untitled"},
      {"KXModelObjectLabel", "KXModelObjectLabel", "Untitled"},
      {"KXModelObjectLoadingBar", "KXModelObjectLoadingBar", "Loading Bar"},
  };
  for (const Row& row : rows) {
    KXModel* made = controller().createModel(row.className);
    ASSERT_NE(made, nullptr) << row.className;
    EXPECT_EQ(made->className(), row.listedAs);
    EXPECT_EQ(made->name(), row.name) << row.className;
    // createModel() registers the model as well as building it, so no separate addModel() is
    // needed.
    EXPECT_TRUE(controller().isRegistered(made));
  }
  // Shapes have no row: their attributes own them.
  EXPECT_FALSE(controller().hasFactory("KXModelPolygon"));
  EXPECT_FALSE(controller().hasFactory("KXModelCircle"));
  // KXNode is the type through which the node classes are reached, as model<KXNode>(5) does below
  // for a KXNodeUIStart, but it cannot be created by name.
  EXPECT_FALSE(controller().hasFactory("KXNode"));
  const std::vector<std::string> names = controller().factoryNames();
  const std::vector<std::string>& order = KXModelController::classOrder();
  // Compares the places of neighbouring names in classOrder(). The comparison is strict, so a name
  // listed twice fails just as a swapped pair does.
  for (size_t i = 1; i < names.size(); ++i) {
    EXPECT_LT(std::find(order.begin(), order.end(), names[i - 1]), std::find(order.begin(), order.end(), names[i]));
  }
}

TEST_F(CatalogueDocumentTest, ALinkedDocumentReadsWritesAndReadsBackTheSame) {
  // The first list holds the models with their own values, the second the links between them,
  // matched by id. Keeping links apart lets an entry point at any model whatever their order:
  // screen 2 names children 8, 9 and 19, which stand after it in the first list.
  load({entry("KXModelGeneralSettings", 1),
        entry("KXModelScreen", 2, {{"key", str("Menu")}, {"closeFrames", str("15")}}),
        entry("KXModelScreenScene", 3, {{"key", str("World 1")}, {"objectFrameRect", str("{{0.2,0.1},{0.6,0.8}}")}}),
        entry("KXModelLevelSection", 4, {{"parentScreenId", str("3")}, {"solo", str("1")}}),
        entry("KXNodeUIStart", 5),
        entry("KXNodeUI", 6),
        entry("KXNodeScene", 7),
        entry("KXModelObjectImage", 8, {{"zDepth", str("2")}, {"Position", dict({{"value", str("{10.000,20.000}")}})}}),
        entry("KXModelObjectLabel", 9, {{"Text", dict({{"value", str("Score")}})}}),
        entry("KXModelFont", 10),
        entry("KXModelSound", 11, {{"fileFormat", str("ogg")}}),
        entry("KXModelSpriteContainer", 12),
        entry("KXModelSprite", 13, {{"size", str("{8.00,8.00}")}}),
        entry("KXModelAtlas", 14),
        entry("KXModelAnimation", 15, {{"looped", str("0")}}),
        entry("KXModelObjectGroup", 16),
        entry("KXModelObjectInstance", 17),
        entry("KXModelObjectBackground", 18),
        entry("KXModelObjectLoadingBar", 19),
        entry("KXModelLinker", 20),
        entry("KXModelObject", 21,
              {{"Collision",
                dict({{"shapeType", str("1")}, {"points", array({str("{0,0}"), str("{5,0}"), str("{5,5}")})}})}})},
       {links(2, {{"children", ids({8, 9, 19})}, {"Music", dict({{"value", str("11")}})}}),
        links(3, {{"children", ids({18})}}), links(4, {{"children", ids({21, 16, 17})}, {"childLinkers", ids({20})}}),
        links(5, {{"modelId", str("2")},
                  {"Load", dict({{"connectedModelId", str("6")}, {"attributeName", str("Load")}})}}),
        links(6, {{"modelId", str("2")}}),
        links(7,
              {{"modelId", str("3")}, {"UI", dict({{"connectedModelId", str("6")}, {"attributeName", str("Load")}})}}),
        links(8, {{"Image", dict({{"value", str("12")}})}}), links(9, {}), links(12, {{"sprites", ids({13})}}),
        links(14, {{"sprites", ids({13})}}), links(15, {{"children", ids({8})}}),
        links(16, {{"objects", ids({21, 17})}}), links(17, {{"reference", str("8")}}),
        links(20, {{"objectA", str("21")}, {"objectB", str("17")}})});
  // Image 8, label 9 and loading bar 19; the sound linked as music is not counted as a child.
  EXPECT_EQ(model<KXModelScreen>(2)->childCount(), 3u);
  EXPECT_EQ(static_cast<KXModel*>(model<KXModelScreen>(2)->music()), controller().modelById(11));
  // The link is stored as the target's id and an attribute name, here 6 and "Load", and is
  // resolved to the input of node 6 itself.
  EXPECT_EQ(model<KXNode>(5)->output("Load")->linkedInput(), model<KXNode>(6)->input());
  // The links of label 9 name no font, yet font() answers the font of the document, model 10.
  EXPECT_EQ(static_cast<KXModel*>(model<KXModelObjectLabel>(9)->font()), controller().modelById(10));
  // Instance 17 has no image of its own. It refers to object 8, whose "Image" is container 12, and
  // the sprites to display are found through that chain.
  EXPECT_EQ(static_cast<KXModel*>(model<KXModelObjectInstance>(17)->displaySprites()), controller().modelById(12));
  EXPECT_EQ(static_cast<KXModel*>(model<KXModelAnimation>(15)->childAt(0)), controller().modelById(8));
  // Shapes are kept inline: registered nowhere.
  EXPECT_TRUE(controller().modelsOfClass("KXModelPolygon").empty());
  expectRoundTrip();
  // Models are looked up by id again after the round trip instead of through pointers taken before
  // it. The child count and the link from node 7 show that links were written out and resolved
  // anew, not just the plain values.
  EXPECT_EQ(model<KXModelScreen>(2)->childCount(), 3u);
  EXPECT_EQ(model<KXNode>(7)->output("UI")->linkedInput(), model<KXNode>(6)->input());
}

// Loads a one-model document per row. A key outside the choices must survive loading unchanged, so
// that saving does not lose it, and must be logged once; the second table holds keys that have to
// pass without a word.
TEST_F(CatalogueDocumentTest, AKeyAnEnumerationDoesNotKnowIsReportedOnceAndKept) {
  struct Row {
    const char* className;
    const char* attribute;
    const char* key;
  };
  // Some keys miss a valid form by one step. A swipe control has the numbers 0 to 3, so
  // kSwipe-Pad-4 is unknown; a button has only 0, so kButton-Jump-1 is; and kSwitch- carries
  // neither a name nor a number.
  const Row rows[] = {
      {"KXModelScreen", "Ad Interstitial", "kIronSource"},
      {"KXModelScreenScene", "Ad Banner", "kUnityAds"},
      {"KXModelObjectGroup", "Sort Direction", "gAxisZ"},
      {"KXModelObjectGroup", "Sort Order", "gSortRandom"},
      {"KXModelObjectLabel", "Action", "kTimerVector"},
      {"KXModelObjectLabel", "Score Type", "kScoreGems"},
      {"KXModelObjectLabel", "Amount", "kScoreWorst"},
      {"KXModelObjectLabel", "Alignment", "kCCTextAlignmentJustified"},
      {"KXModelObjectButtonControl", "Action", "kFromANewerEditor"},
      {"KXModelObjectButtonSoundControl", "Action", "kFromANewerEditor"},
      {"KXModelObjectButtonPowerup", "Layering", "kFromANewerEditor"},
      {"KXModelObjectButtonPurchase", "Purchase Method", "kFromANewerEditor"},
      {"KXModelObjectLockButton", "Destination", "kFromANewerEditor"},
      {"KXModelObjectLockButton", "Unlock", "kFromANewerEditor"},
      {"KXModelObjectUnlocker", "Unlock Type", "kFromANewerEditor"},
      {"KXModelObjectManipulator", "Control Style", "kFromANewerEditor"},
      {"KXModelObjectAccelerometer", "Active Axes", "kFromANewerEditor"},
      {"KXModelObjectEventObserver", "Event Type", "kFromANewerEditor"},
      {"KXModelObjectEventObserver", "Function", "kFromANewerEditor"},
      {"KXModelAssetPowerup", "Powerup Type", "kPowerupShield"},
      {"KXModelAssetPowerup", "Animation Placement", "kPowerupCameraConstraint"},
      {"KXModelAssetPowerup", "Animation Behaviour", "kBlendBehaviour"},
      {"KXModelObjectAssetParticlesEmitter", "Position Type", "kCCPositionTypeLocal"},
      {"KXModelAssetCharacter", "Purchase Method", "kSubscription"},
      {"KXModelAssetCharacter", "Ad Network", "kAdMob"},
      {"KXModelObjectAssetUnit", "Object Type", "kBossObjectType"},
      {"KXModelObjectAssetUnit", "Movement Type", "kMovementBezier"},
      {"KXModelObjectAssetUnit", "Collision Type", "kSensorCollision"},
      {"KXModelObjectAssetUnit", "Destroy Type", "kDestroyTimeout"},
      {"KXModelObjectAssetLogic", "Affect operation", "kSubtract"},
      {"KXModelObjectAssetScreenJump", "Function", "kNextCheckpointJump"},
      {"KXModelComponentMove", "Mathematical Operation", "kDivide"},
      {"KXModelComponentMotor", "Event", "kEventLongPress"},
      {"KXModelComponentSlide", "Event", "kSwipe-Pad-4"},
      {"KXModelComponentMove", "Event", "kButton-Jump-1"},
      {"KXModelComponentIsoJump", "Event", "kSwitch-"},
      {"KXModelComponentSpawner", "Spawn Action", "kBurstSpawning"},
      {"KXModelComponentWakeup", "Wake Up", "kDistanceBasedSleep"},
      {"KXModelComponentWakeup", "Sleep", "kCollisionBasedWakeup"},
      {"KXModelObjectAssetPath", "Play Mode", "kPlayModeRandom"},
      {"KXModelObjectAssetPath", "Affected Asset", "kEnemies"},
      {"KXModelObjectAssetPath", "Image Transition", "kFade"},
  };
  for (const Row& row : rows) {
    // Every row loads its model under id 1, so the one from the row before has to be gone first.
    controller().clean();
    // A new capture for each row starts the counts at zero. It is opened after clean(), which
    // writes a log line of its own, and before load(), where the report is made.
    testing_support::LogCapture log;
    load({entry(row.className, 1, {{row.attribute, selected(row.key)}})});
    const KXModel* loaded = controller().modelById(1);
    ASSERT_NE(loaded, nullptr) << row.className;
    // The unknown key stays the attribute's value; it is not replaced by a default or by the first
    // choice.
    EXPECT_EQ(attributeOfKind<KXPAttributeEnum>(loaded, row.attribute)->value(), row.key) << row.className;
    // For the first row the text is: [KXModelScreen] - KXModelScreen 1: "Ad Interstitial" holds
    // "kIronSource", which is none of its choices; kept. Any change to the wording in the model
    // code has to be repeated here.
    EXPECT_EQ(log.count(std::string("[") + row.className + "] - " + row.className + " 1: \"" + row.attribute +
                        "\" holds \"" + row.key + "\", which is none of its choices; kept"),
              1u)
        << row.className << " " << row.attribute;
    // Counts the bare phrase as well, so a second report about another attribute of the same
    // model, which the full text above would not match, fails the row.
    EXPECT_EQ(log.count("none of its choices"), 1u) << row.className << " " << row.attribute;
  }

  // Keys that are no item but are known: the loading screen's counter label, a plain button's action,
  // which names a screen's own handler, and the trigger vocabulary of every component "Event" (control
  // names included, '-' and all). Lists that the document fills (fonts, worlds, asset ids) are no
  // fixed choices.
  const Row known[] = {
      {"KXModelObjectLabel", "Action", "kLoadingCounter"},
      {"KXModelObjectButton", "Action", "kStartButton"},
      {"KXModelComponentMove", "Event", "kSwipe-Pad-3"},
      {"KXModelComponentIsoJump", "Event", "kButton-Jump-0"},
      {"KXModelComponentMotor", "Event", "kSwitch-Gears-1"},
      {"KXModelComponentSlide", "Event", "kButton-Left-Hand-0"},
      {"KXModelComponentSlide", "Event", "kEventCollision"},
      {"KXModelComponentMove", "Event", "kEventStart"},
      {"KXModelObjectLabel", "Font", "77"},
      {"KXModelObjectLabel", "World", "kWorld7"},
      {"KXModelComponentMotor", "Affected asset", "12"},
      {"KXModelObjectAssetLogic", "Affected asset", "12"},
      {"KXModelObjectAssetPath", "Asset", "12"},
      {"KXModelScreen", "Background Scene", "World 1"},
  };
  // The document holds nothing but the one model, so no control named Jump or Gears and no model
  // 12 or 77 exists. The keys must therefore be accepted by their form, or because the list is
  // filled by the document, and not because something matching was found.
  for (const Row& row : known) {
    controller().clean();
    testing_support::LogCapture log;
    load({entry(row.className, 1, {{row.attribute, selected(row.key)}})});
    EXPECT_EQ(attributeOfKind<KXPAttributeEnum>(controller().modelById(1), row.attribute)->value(), row.key)
        << row.className << " " << row.attribute;
    // Zero reports is the point of this table; the value check above would pass for an unknown key
    // too, since those are kept as well.
    EXPECT_EQ(log.count("none of its choices"), 0u) << row.className << " " << row.attribute;
  }
}
