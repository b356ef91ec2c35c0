/*
 * Checks the navigation button: its attributes, touch emulation, screen links and the table of
 * ways that lead to the screen named in "Back To". The flow tests build a small graph of nodes
 * tied to screens or game fields and put a button on one node's screen. A refresh then walks the
 * links upstream from that node and fills the table, and the number of entries decides which world
 * the button returns to. The models live in a shared controller, so the graph table cleans it
 * before each case and holds back the automatic refresh until the graph is complete.
 */
#include "model/catalogue/KXModelObjectButton.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/catalogue/ButtonTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// The helpers are static because nodes, screens and buttons belong to the controller, not to the
// fixture. This also lets the capture-free lambdas of the graph table call them.
class ButtonTest : public CatalogueTest {
 protected:
  // A screen-flow graph: UI nodes and scene nodes standing for screens of their keys, linked by new
  // outputs.
  static KXNodeUI* ui(const std::string& key) {
    auto* node = dynamic_cast<KXNodeUI*>(controller().createModel("KXNodeUI"));
    // The node's name differs from the screen's key on purpose. A result such as "A" can then only
    // come from the linked screen and not from the node.
    node->nameAttribute()->setValue(key + " node");
    node->setLinkedModel(KXModelScreen::screenForKey(key));
    return node;
  }
  // The counterpart of ui() for a game field. In the walk upstream such a node is what gives an
  // entry its world.
  static KXNodeScene* scene(const std::string& key) {
    auto* node = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
    node->nameAttribute()->setValue(key + " node");
    node->setLinkedModel(KXModelScreenScene::sceneForKey(key));
    return node;
  }
  static KXNodeUIStart* start() { return dynamic_cast<KXNodeUIStart*>(controller().createModel("KXNodeUIStart")); }
  // Adds a new output for each link, so one node can lead to several others. The target's id in
  // the name keeps those outputs apart, while several links may end at the same input.
  static void link(KXNode* from, KXNode* to) {
    from->addOutput("to " + std::to_string(to->id()))->connect(to->input());
  }
  static KXModelObjectButton* buttonOn(KXNode* node, const char* className = "KXModelObjectButton") {
    auto* button = dynamic_cast<KXModelObjectButton*>(controller().createModel(className));
    // The button becomes a child of the screen, not of the node. The node therefore needs its
    // linked model before this call, or a null pointer is used.
    node->linkedModel()->addChild(button);
    return button;
  }
  static KXPAttributeEnum* enumNamed(const KXModel* model, const std::string& name) {
    return attributeOfKind<KXPAttributeEnum>(model, name);
  }
  // Reports the change of "Action" but not that of "Back To". A test that wants the world choice
  // brought up to date must refresh or call attributeChanged for "Back To" itself.
  static void setBackTo(KXModelObjectButton* button, const std::string& key) {
    enumNamed(button, "Action")->setValue(KXModelObjectButton::kBackToButton);
    button->attributeChanged(enumNamed(button, "Action"));
    enumNamed(button, "Back To")->setValue(key);
  }
};

}  // namespace

// Looks at a newly created button, then at how touch emulation limits and animates its value.
TEST_F(ButtonTest, DeclaresItsAttributesInTheDocumentsOrderWithTheirDefaults) {
  KXModelObjectButton* button = dynamic_cast<KXModelObjectButton*>(controller().createModel("KXModelObjectButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->name(), "Navigation Button");
  // "Action" appears twice in a row, once as the group and once as the enum inside it, so this is
  // not a slip in the list.
  EXPECT_EQ(attributeNames(*button),
            (std::vector<std::string>{
                "Name",          "Transform",  "Position",    "Rotation",       "Scale",          "Hidden",
                "Locked",        "Opacity",    "Image",       "Image Selected", "Autohide",       "Stick To Edge",
                "Action",        "Action",     "Back To",     "Back To World",  "Sound",          "Click Sound",
                "Release Sound", "Properties", "Block Touch", "Keyboard Key",   "Touch Emulation"}));
  EXPECT_EQ(button->action(), "kNoAction");
  EXPECT_TRUE(button->blockTouch());
  EXPECT_EQ(button->keyboardKey(), -1);
  EXPECT_EQ(button->imageSelected(), nullptr);
  EXPECT_EQ(button->clickSound(), nullptr);
  // The default action goes back to no particular screen, so both targets start hidden.
  EXPECT_FALSE(enumNamed(button, "Back To")->isVisible());
  EXPECT_FALSE(enumNamed(button, "Back To World")->isVisible());
  EXPECT_FALSE(button->isTouchEmulated(0.0f, 0));
  auto* emulation = dynamic_cast<KXPAttributeFloat*>(button->attributeNamed("Touch Emulation"));
  EXPECT_FALSE(emulation->isVisible());
  emulation->setValue(5.0f);
  // The value is limited to 1 when it is set, so 5 is not kept.
  EXPECT_FLOAT_EQ(emulation->value(), 1.0f);
  // The animated part counts: a key lifts the value over the threshold at its time only.
  emulation->setValue(0.0f);
  // A key is given as value, time and a number. These two go from 0 at time 0 to 0.6 at time 1,
  // both under number 1.
  emulation->addKeyframe(0.0f, 0.0f, 1);
  emulation->addKeyframe(0.6f, 1.0f, 1);
  // Halfway between the two keys the value is still under the threshold; at time 1 it reaches 0.6
  // and counts as a touch.
  EXPECT_FALSE(button->isTouchEmulated(0.5f, 1));
  EXPECT_TRUE(button->isTouchEmulated(1.0f, 1));
  // Same time but number 0, which has no keys, so only the plain value 0 counts.
  EXPECT_FALSE(button->isTouchEmulated(1.0f, 0));
}

// The link decides whether a screen-flow node offers an output for the button, as the last test of
// the fixture checks.
TEST_F(ButtonTest, OnlyTheActionsThatFollowTheFlowHaveAScreenLink) {
  KXModelObjectButton* button = dynamic_cast<KXModelObjectButton*>(controller().createModel("KXModelObjectButton"));
  // kNoAction and an empty action are different cases: the first still follows the flow, the
  // second does not. The back and exit actions have no link because their target is not an output
  // of the node.
  const struct {
    const char* action;
    bool link;
  } cases[] = {{"kNoAction", true},
               {"kStartButton", true},
               {"kStartCheckpointButton", true},
               {"kPauseButton", true},
               {"kBackButton", false},
               {"kBackToButton", false},
               {"kExitButton", false},
               {"", false},
               {"kInputControllerActionButton", false}};
  for (const auto& test : cases) {
    // Sets the value without attributeChanged, so the answer must be read from the current action
    // and not from a state stored at the last change.
    enumNamed(button, "Action")->setValue(test.action);
    EXPECT_EQ(button->hasScreenLink(), test.link) << test.action;
  }
}

// The button stands on screen "B"; "Back To" names the screen "A" upstream unless said otherwise.
TEST_F(ButtonTest, TheBackToTableFollowsTheFlowUpstream) {
  // One graph with the expected table size and the target that follows from it. The graph is built
  // by a function, so nothing is created before the controller has been cleaned for that case.
  struct Case {
    const char* graph;
    std::function<KXNode*()> build;  // returns the node of the button's screen
    // May also name a game field. What the key stands for is decided by whether the table has
    // entries for it.
    const char* backToKey;
    unsigned int entries;  // for the "Back To" key
    const char* backTo;
    const char* world;
  };
  const Case cases[] = {
      {"a menu reached from the start only",
       [] {
         // The way from the start counts as an entry although no game field lies on it, so the
         // world stays empty.
         KXNodeUI* a = ui("A");
         KXNodeUI* b = ui("B");
         link(start(), a);
         link(a, b);
         return b;
       },
       "A", 1, "A", ""},
      {"a menu reached from two game fields",
       [] {
         // Two fields reach "A", so the graph alone cannot tell which one to return to, and the
         // key chosen in "Back To World" is used.
         KXNodeUI* a = ui("A");
         KXNodeUI* b = ui("B");
         link(scene("World 1"), a);
         link(scene("World 2"), a);
         link(a, b);
         return b;
       },
       "A", 2, "A", "Chosen"},
      {"the same game field through two menus",
       [] {
         // Entries count ways and not different fields: "World 1" is found once through U1 and
         // once through U2, which makes two.
         KXNodeScene* world = scene("World 1");
         KXNodeUI* first = ui("U1");
         KXNodeUI* second = ui("U2");
         KXNodeUI* a = ui("A");
         KXNodeUI* b = ui("B");
         link(world, first);
         link(world, second);
         link(first, a);
         link(second, a);
         link(a, b);
         return b;
       },
       "A", 2, "A", "Chosen"},
      // Both branches of a diamond find the game field above it, whichever is walked second.
      {"a diamond of menus under one game field",
       [] {
         KXNodeUI* top = ui("U1");
         KXNodeUI* left = ui("U2");
         KXNodeUI* right = ui("U3");
         KXNodeUI* a = ui("A");
         KXNodeUI* b = ui("B");
         link(scene("World 1"), top);
         link(top, left);
         link(top, right);
         link(left, a);
         link(right, a);
         link(a, b);
         return b;
       },
       "A", 2, "A", "Chosen"},
      {"a cycle between the two menus",
       [] {
         // Going upstream from "B" leads to "A" and from there to "B" again. The walk has to
         // notice this to end, and the way back must not add a second entry.
         KXNodeUI* a = ui("A");
         KXNodeUI* b = ui("B");
         link(start(), a);
         link(a, b);
         link(b, a);
         return b;
       },
       "A", 1, "A", ""},
      {"a cycle through a game field",
       [] {
         // "World 1" and "A" lead to each other. The field is found once, and a single entry gives
         // its world directly, so "Chosen" is not used.
         KXNodeUI* a = ui("A");
         KXNodeUI* b = ui("B");
         KXNodeScene* world = scene("World 1");
         link(world, a);
         link(a, world);
         link(a, b);
         return b;
       },
       "A", 1, "A", "World 1"},
      {"a game field named directly",
       [] {
         // No menu lies between, so the table has no entry for the key. The button then returns
         // straight to the field and names no screen.
         KXNodeUI* b = ui("B");
         link(scene("World 1"), b);
         return b;
       },
       "World 1", 0, "", "World 1"},
      {"a node with no way in", [] { return ui("B"); }, "A", 0, "", "A"},
  };
  for (const Case& test : cases) {
    // The cases reuse the same keys, so leftovers from the previous graph would add ways to this
    // one.
    controller().clean();
    // Keeps the table from being rebuilt on each new node and link, while the graph is only half
    // built.
    controller().setAutoRefresh(false, false);
    KXNode* node = test.build();
    KXModelObjectButton* button = buttonOn(node);
    setBackTo(button, test.backToKey);
    // No field has this key. When it comes back as the world, it was taken from the attribute and
    // not from the graph.
    enumNamed(button, "Back To World")->setValue("Chosen");
    // Switching the refresh on again rebuilds the tables, so no separate refresh call is needed
    // before the checks.
    controller().setAutoRefresh(true, true);
    // The three checks follow one rule. Without entries the key itself is the world and there is
    // no screen. With one entry the screen is the key and the world is the field found, if there
    // is one. With two or more the world is the one chosen in "Back To World".
    EXPECT_EQ(button->backToEntries(test.backToKey).size(), test.entries) << test.graph;
    EXPECT_EQ(button->backTo(), test.backTo) << test.graph;
    EXPECT_EQ(button->backToWorld(), test.world) << test.graph;
    // Several entries show the world choice; its key and "Back To" stay as they were.
    EXPECT_EQ(enumNamed(button, "Back To World")->isVisible(), test.entries >= 2) << test.graph;
    EXPECT_EQ(enumNamed(button, "Back To")->value(), test.backToKey) << test.graph;
    EXPECT_EQ(enumNamed(button, "Back To World")->value(), "Chosen") << test.graph;
  }
}

// The graph has two fields leading to "A" and then to "B", with a plain button and a power-up
// button on the same screen "B".
TEST_F(ButtonTest, ARebuildKeepsTheChosenKeysAndSkipsButtonKinds) {
  KXNodeUI* a = ui("A");
  KXNodeUI* b = ui("B");
  KXNodeScene* world = scene("World 1");
  link(world, a);
  link(scene("World 2"), a);
  link(a, b);
  KXModelObjectButton* plain = buttonOn(b);
  KXModelObjectButton* powerup = buttonOn(b, "KXModelObjectButtonPowerup");
  // The first key matches nothing in the graph and the second is empty. Rebuilding the choices
  // must replace neither by a listed one, and the table is filled whichever key is chosen.
  for (const char* kept : {"Somewhere", ""}) {
    enumNamed(plain, "Back To")->setValue(kept);
    KXNodeUI::refreshAll();
    EXPECT_EQ(enumNamed(plain, "Back To")->value(), kept);
    EXPECT_EQ(plain->backToEntries("A").size(), 2u);
  }
  // Only buttons of the plain class are rebuilt.
  EXPECT_EQ(powerup->backToEntryCount(), 0u);
  // While the refresh is off nothing is rebuilt.
  controller().setAutoRefresh(false, false);
  link(scene("World 3"), a);
  KXNodeUI::refreshAll();
  // The third field is linked, but even an explicit refresh is ignored while the switch is off, so
  // the old count of two remains.
  EXPECT_EQ(plain->backToEntries("A").size(), 2u);
  controller().setAutoRefresh(true, true);
  // The refresh that was held back is made up for when the switch is turned on: three entries
  // without another call.
  EXPECT_EQ(plain->backToEntries("A").size(), 3u);
  // Entries are the field nodes themselves, and the field that was linked first comes first.
  EXPECT_EQ(plain->backToEntries("A").front(), world);

  // "Back To World" shows only while "Back To" does, and hides again with another action.
  setBackTo(plain, "A");
  // setBackTo leaves the new "Back To" key unreported. This call lets the button see that "A" has
  // three entries and show the world choice.
  plain->attributeChanged(enumNamed(plain, "Back To"));
  EXPECT_TRUE(enumNamed(plain, "Back To World")->isVisible());
  enumNamed(plain, "Action")->setValue("kBackButton");
  plain->attributeChanged(enumNamed(plain, "Action"));
  EXPECT_FALSE(enumNamed(plain, "Back To")->isVisible());
  EXPECT_FALSE(enumNamed(plain, "Back To World")->isVisible());

  // A clone keeps the table; only a plain button's table is copied.
  auto* copy = dynamic_cast<KXModelObjectButton*>(plain->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isClass("KXModelObjectButton"));
  // Both tables hold the same node pointers; cloning the button does not clone the nodes.
  EXPECT_EQ(copy->backToEntries("A"), plain->backToEntries("A"));
  // Called directly, the rebuild works for this class too. The limit to plain buttons lies in the
  // shared refresh, and this gives the power-up button a table that a copy could wrongly take
  // over.
  powerup->rebuildBackToLists(b);
  ASSERT_EQ(powerup->backToEntryCount(), 3u);
  auto* other = dynamic_cast<KXModelObjectButton*>(controller().createModel("KXModelObjectButtonPowerup"));
  other->copyFrom(powerup);
  // Source and target have the same class and the table is still left out, so the rule depends on
  // being a plain button and not on matching classes.
  EXPECT_EQ(other->backToEntryCount(), 0u);
}

// Covers values that differ from the defaults and links to other models, one of which points to a
// model of the wrong kind.
TEST_F(ButtonTest, ADocumentButtonReadsItsLinksAndWritesBackTheSame) {
  load({dict({{"className", str("KXModelObjectButton")},
              {"id", str("1")},
              {"Action", dict({{"selectedStringValue", str("kBackToButton")}})},
              {"Back To", dict({{"selectedStringValue", str("Menu")}})},
              {"Block Touch", dict({{"value", str("0")}})},
              {"Keyboard Key", dict({{"value", str("57")}})},
              {"Touch Emulation", dict({{"value", str("0.75")}, {"visible", str("0")}})}}),
        dict({{"className", str("KXModelSpriteContainer")}, {"id", str("2")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("3")}})},
       {dict({{"id", str("1")},
              {"Image Selected", dict({{"value", str("2")}})},
              {"Click Sound", dict({{"value", str("3")}})},
              {"Release Sound", dict({{"value", str("2")}})}})});
  // The ids in the document are the ids in the controller, so models can be fetched by number
  // after loading.
  const KXModelObjectButton* button = model<KXModelObjectButton>(1);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->action(), "kBackToButton");
  EXPECT_FALSE(button->blockTouch());
  EXPECT_EQ(button->keyboardKey(), 57);
  // There are no keys here, so the plain value 0.75 decides, and it is above the threshold. Hiding
  // the attribute has no effect on this.
  EXPECT_TRUE(button->isTouchEmulated(0.0f, 0));
  EXPECT_EQ(button->imageSelected(), controller().modelById(2));
  EXPECT_EQ(button->clickSound(), controller().modelById(3));
  // A container is no sound.
  EXPECT_EQ(button->releaseSound(), nullptr);
  expectRoundTrip();
}

// A node's outputs carry the names of the buttons on its screen, so the test looks them up by
// name. The four buttons cover both answers for the plain kind and one other kind each way.
TEST_F(ButtonTest, AScreenFlowNodeGivesTheLinkingButtonsOfItsScreenTheirOutputs) {
  const auto button = [](const char* className, const char* id, const char* name, const char* action) {
    return dict({{"className", str(className)},
                 {"id", str(id)},
                 {"Name", dict({{"value", str(name)}})},
                 {"Action", dict({{"selectedStringValue", str(action)}})}});
  };
  // Off during the load, so the outputs checked below do not come from an automatic refresh.
  controller().setAutoRefresh(false, true);
  load({dict({{"className", str("KXModelScreen")}, {"id", str("1")}, {"key", str("Menu")}}),
        dict({{"className", str("KXNodeUI")}, {"id", str("2")}}),
        button("KXModelObjectButton", "3", "Play", "kNoAction"),
        button("KXModelObjectButton", "4", "Back", "kBackButton"),
        button("KXModelObjectLockButton", "5", "World 2", "kBackButton"),
        button("KXModelObjectButtonSwitch", "6", "Switch", "kNoAction")},
       {dict({{"id", str("1")}, {"children", array({str("3"), str("4"), str("5"), str("6")})}}),
        dict({{"id", str("2")}, {"modelId", str("1")}})});
  const KXNodeUI* node = model<KXNodeUI>(2);
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->output("Play"), nullptr);
  // Going back needs no output, since kBackButton has no screen link.
  EXPECT_EQ(node->output("Back"), nullptr);
  // The lock button gets its output although its action is also kBackButton: for this kind the
  // action does not decide.
  EXPECT_NE(node->output("World 2"), nullptr);
  // The reverse case: kNoAction gives a plain button an output, but the switch button has none
  // with it.
  EXPECT_EQ(node->output("Switch"), nullptr);
  // Restores the normal state before the document is written and compared.
  controller().setAutoRefresh(true, true);
  expectRoundTrip();
}
