// Lock buttons and the unlockers that open them.

#include "model/catalogue/KXModelObjectLockButton.h"

#include <gtest/gtest.h>

#include <climits>

#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/catalogue/ButtonTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// Makes lock buttons, unlockers and sections through the controller, so that they are registered
// and can find one another. The unlockers reach the game through one static host, which a test
// sets for itself.
class LockButtonTest : public CatalogueTest {
 protected:
  void TearDown() override {
    // The host is shared by the whole class and points at a local object of the test that set it,
    // so it must be cleared before the next test runs.
    KXModelObjectUnlocker::setHost(nullptr);
    CatalogueTest::TearDown();
  }
  // An empty destination or scene means "leave the default". The choice is then skipped
  // altogether, since even choosing an empty key would set off the rules tied to a change.
  static KXModelObjectLockButton* lockButton(const char* name = "Lock Button", const char* destination = "",
                                             const char* scene = "") {
    auto* button = dynamic_cast<KXModelObjectLockButton*>(controller().createModel("KXModelObjectLockButton"));
    button->nameAttribute()->setValue(name);
    if (*destination != '\0') choose(button, "Destination", destination);
    if (*scene != '\0') choose(button, "Scene", scene);
    return button;
  }
  static KXModelObjectUnlocker* unlocker(const char* type, const char* object) {
    auto* made = dynamic_cast<KXModelObjectUnlocker*>(controller().createModel("KXModelObjectUnlocker"));
    choose(made, "Unlock Type", type);
    choose(made, "Object", object);
    return made;
  }
  // Stores the key and then notifies the model, so that the rules tied to a change run. Where a
  // test calls setValue() by itself, it stores a value without giving this notice.
  static void choose(KXModel* model, const char* name, const std::string& key) {
    // The kind is part of the lookup because a name can occur twice: a lock button has two
    // attributes called "Action" and two called "Unlock".
    KXPAttributeEnum* choice = attributeOfKind<KXPAttributeEnum>(model, name);
    choice->setValue(key);
    model->attributeChanged(choice);
  }
  // The parent screen id ties the section to a world, and it is what decides which world's scenes
  // the section is offered with.
  static KXModelLevelSection* section(const char* name, int screenId) {
    auto* made = dynamic_cast<KXModelLevelSection*>(controller().createModel("KXModelLevelSection"));
    made->nameAttribute()->setValue(name);
    made->setParentScreenId(screenId);
    return made;
  }
  // Choices that point to a model hold its id as decimal text, so "World" and "Scene" are compared
  // with this.
  static std::string key(const KXModel* model) { return std::to_string(model->id()); }
};

}  // namespace

TEST_F(LockButtonTest, DeclaresItsAttributesInTheDocumentsOrder) {
  KXModelObjectLockButton* button = lockButton();
  EXPECT_EQ(button->name(), "Lock Button");
  // Compares names, order and repeats at once, so an attribute that is added, dropped or moved
  // fails here.
  EXPECT_EQ(
      attributeNames(*button),
      (std::vector<std::string>{
          "Name",       "Transform",        "Position",      "Rotation",       "Scale",        "Hidden",
          "Locked",     "Opacity",          "Image",         "Image Selected", "Locked Image", "Locked Image Selected",
          "Autohide",   "Stick To Edge",    "Action",        "Action",         "Unlock",       "Unlock",
          "Price",      "Store Identifier", "Destination",   "World",          "Scene",        "Auto Follow",
          "Auto Lock",  "Back To",          "Back To World", "Sound",          "Click Sound",  "Release Sound",
          "Properties", "Block Touch",      "Keyboard Key",  "Touch Emulation"}));
  EXPECT_EQ(button->action(), "kNoAction");
  EXPECT_EQ(button->unlockMethod(), "kDefaultUnlock");
  EXPECT_EQ(button->destination(), "kNodesDestination");
  EXPECT_FALSE(button->autoFollow());
  EXPECT_FALSE(button->autoLock());
  // Every action leads on in the screen flow.
  choose(button, "Action", "kBackButton");
  EXPECT_TRUE(button->hasScreenLink());
  KXModel* copy = button->clone();
  EXPECT_TRUE(copy->isClass("KXModelObjectLockButton"));
  // The copy has the action chosen above and not the kNoAction that a new button starts with.
  EXPECT_EQ(dynamic_cast<KXModelObjectLockButton*>(copy)->action(), "kBackButton");
}

TEST_F(LockButtonTest, InspectorRulesFollowTheDestinationAndTheUnlockMethod) {
  KXModelObjectLockButton* button = lockButton();
  choose(button, "Destination", "kSceneDestination");
  EXPECT_TRUE(button->attributeNamed("World")->isVisible());
  EXPECT_TRUE(button->attributeNamed("Scene")->isVisible());
  // Picking a scene destination changes only what is shown; the action stays as it was.
  EXPECT_EQ(button->action(), "kNoAction");
  choose(button, "Destination", "kNextSceneDestination");
  EXPECT_FALSE(button->attributeNamed("World")->isVisible());
  // The next scene needs no world to be picked, so "World" is hidden. The same choice also
  // overwrites the action, which goes from kNoAction to kRestartButton without being chosen.
  EXPECT_EQ(button->action(), "kRestartButton");
  // Going back to another destination leaves the restart.
  choose(button, "Destination", "kNodesDestination");
  EXPECT_EQ(button->action(), "kRestartButton");

  // The price goes with in-game currency and the store identifier with an in-app purchase. A
  // method the button does not know is treated like a purchase, and the default method needs
  // neither. The default stands last, so it has to hide the identifier that the row before left
  // visible.
  const struct {
    const char* method;
    bool price, store;
  } cases[] = {{"kInGameCurrency", true, false},
               {"kInAppPurchase", false, true},
               {"kUnknown", false, true},
               {"kDefaultUnlock", false, false}};
  for (const auto& test : cases) {
    choose(button, "Unlock", test.method);
    EXPECT_EQ(button->attributeNamed("Price")->isVisible(), test.price) << test.method;
    EXPECT_EQ(button->attributeNamed("Store Identifier")->isVisible(), test.store) << test.method;
  }
}

TEST_F(LockButtonTest, UpdatesFillAnEmptyWorldAndSceneAndKeepStoredOnes) {
  // A scene node without a screen offers nothing.
  controller().createModel("KXNodeScene");
  KXNodeScene* first = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
  KXModelScreenScene* world1 = KXModelScreenScene::sceneForKey("World 1");
  // The linked screen turns the node into a world that a button can offer; the world's key is the
  // id of this screen and not that of the node.
  first->setLinkedModel(world1);
  KXNodeScene* second = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
  KXModelScreenScene* world2 = KXModelScreenScene::sceneForKey("World 2");
  second->setLinkedModel(world2);
  // Made before "Opening" but placed in world 2, so the first section of world 1 is not simply the
  // first section there is.
  KXModelLevelSection* elsewhere = section("Other world", static_cast<int>(world2->id()));
  KXModelLevelSection* opening = section("Opening", static_cast<int>(world1->id()));
  section("Later", static_cast<int>(world1->id()));

  KXModelObjectLockButton* empty = lockButton();
  KXModelObjectLockButton* stored = lockButton();
  // Stored without a notice, because a change of world would fill the empty "Scene" before the
  // test puts its own value there.
  attributeOfKind<KXPAttributeEnum>(stored, "World")->setValue(key(world2));
  attributeOfKind<KXPAttributeEnum>(stored, "Scene")->setValue("77");
  testing_support::LogCapture log;
  empty->update(0.1f);
  stored->update(0.1f);
  EXPECT_EQ(empty->world(), key(world1));
  // One update fills both attributes. The world has to come first, as the scene is the first
  // section of that world.
  EXPECT_EQ(empty->scene(), key(opening));
  EXPECT_EQ(stored->world(), key(world2));
  EXPECT_EQ(stored->scene(), "77");
  // Both buttons rebuild their lists, also the one whose values are kept, and each rebuild names
  // world 1 once.
  EXPECT_EQ(log.count("[KXModelObjectLockButton] - update- rebuilding world and checkpoint list"), 2u);
  EXPECT_EQ(log.count("world with ID: " + key(world1)), 2u);

  // A new world fills an empty "Scene" with its first section; a world of no sections leaves it.
  KXModelObjectLockButton* picked = lockButton();
  choose(picked, "World", key(world2));
  EXPECT_EQ(picked->scene(), key(elsewhere));
  KXModelObjectLockButton* nowhere = lockButton();
  // Text that is not a number matches no world, so there are no sections to choose from and the
  // scene stays empty.
  choose(nowhere, "World", "not a number");
  EXPECT_EQ(nowhere->scene(), "");
}

TEST_F(LockButtonTest, UnlockersOpenLockButtonsByNameOrBySection) {
  RecordingUnlockerHost host;
  // Two buttons lead to section 5, to show that every match is opened. "Menus" also stores scene 5
  // but has another destination, so a search by section must pass it over.
  lockButton("Level 1", "kSceneDestination", "5");
  lockButton("Level 2", "kSceneDestination", "105");
  lockButton("Zero", "kSceneDestination", "0");
  lockButton("Menus", "kNodesDestination", "5");
  lockButton("Level 1 again", "kSceneDestination", "5");
  struct Case {
    const char* type;
    const char* object;
    int selected;
    std::vector<std::string> unlocked;
  };
  // With section 5 selected, kUnlockCurrent opens the buttons whose scene is 5, and kUnlockNext
  // those whose scene is 105, as the next section's id is 100 higher. Any other object is taken as
  // a button name and handed to the host as it stands, which is why "Gate" is reported although no
  // button has that name. An empty object or the character type opens nothing.
  const Case cases[] = {
      {"kButtonUnlock", "Gate", 5, {"Gate"}},
      {"kButtonUnlock", "kUnlockCurrent", 5, {"Level 1", "Level 1 again"}},
      {"kButtonUnlock", "kUnlockNext", 5, {"Level 2"}},
      // No section selected: the one after section 0 is 0.
      {"kButtonUnlock", "kUnlockNext", 0, {"Zero"}},
      {"kButtonUnlock", "", 5, {}},
      {"kCharacterUnlock", "Gate", 5, {}},
  };
  for (const Case& test : cases) {
    KXModelObjectUnlocker* made = unlocker(test.type, test.object);
    host.unlockedNames.clear();
    host.selectedSection = test.selected;
    // The host is in place only around the one call, so that making the unlocker cannot add to the
    // record.
    KXModelObjectUnlocker::setHost(&host);
    made->unlockButton();
    EXPECT_EQ(host.unlockedNames, test.unlocked) << test.object << " " << test.selected;
    KXModelObjectUnlocker::setHost(nullptr);
    // Without a host there is nobody to tell, and the call must simply return.
    made->unlockButton();
  }
  // Opening buttons never asks the host to save, unlike opening characters.
  EXPECT_EQ(host.saves, 0);
}

TEST_F(LockButtonTest, UnlockersOpenCharactersByNameAndAlwaysSave) {
  RecordingUnlockerHost host;
  KXModelObjectUnlocker::setHost(&host);
  // Character assets are listed by class name: plain models stand in for them.
  for (const char* name : {"Hero", "Sidekick", "Hero"}) {
    KXModel* asset = new KXModel("KXModelAssetCharacter", name);
    controller().addModel(asset, -1);
  }
  // Disables the second "Hero", which must be unlocked all the same.
  controller().modelsOfClass("KXModelAssetCharacter").back()->setDisabled(true);
  unlocker("kCharacterUnlock", "Hero")->unlockCharacter();
  // Characters are reported by their position in the asset list: the heroes stand at 0 and 2, and
  // "Sidekick" at 1 is passed over. Two matches lead to a single save.
  EXPECT_EQ(host.unlockedCharacters, (std::vector<int>{0, 2}));
  EXPECT_EQ(host.saves, 1);
  unlocker("kCharacterUnlock", "Nobody")->unlockCharacter();
  EXPECT_EQ(host.unlockedCharacters.size(), 2u);
  // A name that matches no character adds nothing to the list, but the save still takes place.
  EXPECT_EQ(host.saves, 2);
  unlocker("kButtonUnlock", "Hero")->unlockCharacter();
  unlocker("kCharacterUnlock", "")->unlockCharacter();
  // The wrong unlock type and an empty object both end the call before the save, so the count
  // stays at 2.
  EXPECT_EQ(host.saves, 2);
}

TEST_F(LockButtonTest, AnUnlockerIsAnInvisibleMarkerWhoseListsKeepItsObject) {
  KXModelObjectUnlocker* made = unlocker("kButtonUnlock", "");
  EXPECT_EQ(made->name(), "Unlock");
  EXPECT_EQ(made->displaySprites(), nullptr);
  // There are no sprites to take a size from, so the marker has a fixed one of 60 by 60.
  EXPECT_TRUE(made->contentSize().equals(CCSize(60.0f, 60.0f)));
  // A marker has no use for rotation, scale and opacity, so they are neither shown in the
  // inspector nor written to the document.
  for (KXPAttribute* attribute : std::initializer_list<KXPAttribute*>{made->rotationAttribute(), made->scaleAttribute(),
                                                                      made->opacityAttribute()}) {
    EXPECT_FALSE(attribute->isVisible()) << attribute->name();
    EXPECT_FALSE(attribute->isSaved()) << attribute->name();
  }
  // The list refreshes run on a new lock button, a renamed one and a model update; none changes the
  // stored object, empty or not.
  for (const char* kept : {"", "Level 1", "kUnlockNext"}) {
    // No button in this test is called "Level 1", so the refreshed list cannot offer it, and the
    // stored object has to stay even so. It is set without a notice, which leaves the refreshes
    // below as the only thing that could change it.
    attributeOfKind<KXPAttributeEnum>(made, "Object")->setValue(kept);
    KXModelObjectLockButton* button = lockButton();
    button->nameAttribute()->setValue("Renamed");
    button->attributeChanged(button->nameAttribute());
    button->update(0.0f);
    KXModelObjectUnlocker::refreshAllCharacterLists();
    EXPECT_EQ(made->object(), kept);
  }
  EXPECT_TRUE(made->clone()->isClass("KXModelObjectUnlocker"));
}

TEST_F(LockButtonTest, ADocumentWithLockButtonsAndUnlockersWritesBackTheSame) {
  // The name has spaces, a colon, a semicolon and a percent sign, and the unlocker's object
  // repeats it exactly. Both have to come through loading and saving without being split or
  // escaped.
  load({dict({{"className", str("KXModelObjectLockButton")},
              {"id", str("1")},
              {"Name", dict({{"value", str("Level: 2; %")}})},
              {"Unlock", dict({{"selectedStringValue", str("kInGameCurrency")}})},
              {"Price", dict({{"value", str("1e30")}})},
              {"Destination", dict({{"selectedStringValue", str("kSceneDestination")}})},
              {"World", dict({{"selectedStringValue", str("3")}})},
              {"Scene", dict({{"selectedStringValue", str("4")}})},
              {"Auto Lock", dict({{"value", str("1")}})}}),
        dict({{"className", str("KXModelObjectUnlocker")},
              {"id", str("2")},
              {"Unlock Type", dict({{"selectedStringValue", str("kButtonUnlock")}})},
              {"Object", dict({{"selectedStringValue", str("Level: 2; %")}})}})});
  const auto* button = model<KXModelObjectLockButton>(1);
  ASSERT_NE(button, nullptr);
  // 1e30 is far beyond what an int can hold, so the price stops at INT_MAX instead of overflowing.
  EXPECT_EQ(button->price(), INT_MAX);
  // The document has no models 3 and 4. Links to a world and a scene that cannot be found are kept
  // as stored and not cleared or replaced.
  EXPECT_EQ(button->world(), "3");
  EXPECT_EQ(button->scene(), "4");
  EXPECT_TRUE(button->autoLock());
  RecordingUnlockerHost host;
  KXModelObjectUnlocker::setHost(&host);
  model<KXModelObjectUnlocker>(2)->unlockButton();
  // The object holds the button's name and not its id, so the host receives the text exactly as it
  // was loaded.
  EXPECT_EQ(host.unlockedNames, std::vector<std::string>{"Level: 2; %"});
  expectRoundTrip();
}
