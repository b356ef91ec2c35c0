/*
 * Checks how screen-flow nodes come by their outputs, keep their screens and pass on refreshes. A
 * typical case puts small test objects on a screen, ties the screen to a node with setLinkedModel
 * and calls syncActions, which turns the objects it finds there into outputs. The names of those
 * outputs, and their order, are then compared with an expected list, and loading and cloning are
 * judged by the same list and by the links between nodes. The screen must be set before the sync,
 * because a node without one gains nothing from it. Nodes, screens and objects meet in one shared
 * controller.
 */
#include "model/catalogue/KXNode.h"

#include <gtest/gtest.h>

#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXScreenFlowButton.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// Buttons as the second part of the catalogue builds them: a screen link when the action says so.
class Button : public KXModelObjectImage, public KXScreenFlowButton {
 public:
  // The image base takes just the class name here, so the object's own name goes in through its
  // name attribute. Outputs are named after it.
  Button(const char* className, const char* name, bool screenLink)
      : KXModelObjectImage(className), m_screenLink(screenLink) {
    nameAttribute()->setValue(name);
  }
  bool hasScreenLink() const override { return m_screenLink; }
  // Keeps the node it was last handed, so a test can tell whether a refresh reached this button
  // and from which node. It stays null until then.
  void rebuildBackToLists(KXNode* node) override { m_node = node; }
  // Copying a node copies its screen with the objects on it, so these objects must be able to copy
  // themselves. The copy starts with an empty name and a null m_node, but keeps the answer about
  // the screen link.
  KXModel* clone() const override { return registerCopy(new Button(className().c_str(), "", m_screenLink)); }
  bool m_screenLink;
  KXNode* m_node = nullptr;
};

// Fixture with the two helpers the cases share: one fills screens, the other reads a node's
// outputs back.
class NodeTest : public CatalogueTest {
 protected:
  // Makes an object, registers it with the controller and puts it on the screen. The arguments are
  // taken by value so that string literals arrive as const char*, which is what the constructors
  // expect.
  template <class Object, class... Arguments>
  static Object* placed(KXModelScreen* screen, Arguments... arguments) {
    Object* object = new Object(arguments...);
    controller().addModel(object, -1);
    screen->addChild(object);
    return object;
  }
  // Collects output names in attribute order, so comparing the result with a list checks the order
  // as well as the names. Attributes that are no actions, and actions that are inputs, are passed
  // over.
  static std::vector<std::string> outputs(const KXNode& node) {
    std::vector<std::string> names;
    for (int i = 0; i < node.attributeCount(); ++i) {
      const auto* action = dynamic_cast<const KXPAttributeAction*>(node.attributeAt(i));
      if (action != nullptr && action->isOutput()) names.push_back(action->name());
    }
    return names;
  }
};

// A model object that can bear whatever class name a test needs but does not implement
// KXScreenFlowButton. That separates what a sync decides by class name from what it asks the
// button itself.
class NamedObject : public KXModelObject {
 public:
  NamedObject(const char* className, const char* name) : KXModelObject(className, name) {}
  KXModel* clone() const override { return registerCopy(new NamedObject(className().c_str(), "")); }
};

}  // namespace

TEST_F(NodeTest, EachKindNamesItsInputAndMakesItsOutputs) {
  KXNodeScene scene("");
  EXPECT_EQ(scene.input()->name(), "Load");
  EXPECT_EQ(outputs(scene), std::vector<std::string>{"UI"});
  KXNodeUI ui(KXNodeUI::kClassName, "");
  EXPECT_EQ(ui.input()->name(), "Load");
  EXPECT_TRUE(outputs(ui).empty());
  KXNodeUIStart start("");
  // A start node has an input like the other kinds, but it is disabled and named with dashes, so
  // flow can leave the node and not enter it.
  EXPECT_EQ(start.input()->name(), "---");
  EXPECT_FALSE(start.input()->isEnabled());
  EXPECT_EQ(outputs(start), std::vector<std::string>{"Load"});
  // The disabled input takes no link.
  scene.output("UI")->connect(start.input());
  EXPECT_EQ(scene.output("UI")->linkedInput(), nullptr);
  start.output("Load")->connect(scene.input());
  EXPECT_EQ(start.output("Load")->linkedInput(), scene.input());
  // Both ends of this link are locals of the test, so it is undone while the two nodes still
  // exist.
  start.output("Load")->unlink();
  // A node from makeModel is named after its class, unlike the ones built above with an empty
  // name. The test gives up its reference with release.
  KXModel* made = controller().makeModel("KXNodeUI");
  EXPECT_EQ(made->name(), "KXNodeUI");
  made->release();
}

TEST_F(NodeTest, SyncAddsOneOutputPerLinkingObjectNameAndNeverRemovesOne) {
  KXModelScreen* menu = KXModelScreen::screenForKey("Menu");
  placed<Button>(menu, "KXModelObjectButton", "Play", true);
  placed<Button>(menu, "KXModelObjectButton", "Play", true);
  placed<Button>(menu, "KXModelObjectButton", "Back", false);
  placed<Button>(menu, "KXModelObjectLockButton", "World 2", true);
  placed<Button>(menu, "KXModelObjectButtonSwitch", "Sound", true);
  placed<NamedObject>(menu, "KXModelObjectEventObserver", "Timer");
  placed<NamedObject>(menu, "KXModelObjectAssetScreenJump", "Exit Door");
  // A plain object of a button class without the button's answers leads nowhere.
  placed<NamedObject>(menu, "KXModelObjectButton", "Plain");
  KXNodeScene* node = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
  node->syncActions();
  // Without a linked screen there is nothing to read, so the node keeps just the output it was
  // built with.
  EXPECT_EQ(outputs(*node), std::vector<std::string>{"UI"});
  node->setLinkedModel(menu);
  node->syncActions();
  node->syncActions();
  // The two Play buttons share one output, and the second sync adds nothing. Back has no screen
  // link, and Sound gets no output although it answers true, because of its class. Timer was
  // placed before Exit Door yet comes after it, so the order does not simply follow the screen's
  // children.
  EXPECT_EQ(outputs(*node), (std::vector<std::string>{"UI", "Play", "World 2", "Exit Door", "Timer"}));
}

TEST_F(NodeTest, ReadsItsScreenAndRecreatesOutputsOnlyWhenTheCountDiffers) {
  // Has to exist before the load, since the line about the wrong model type is written while
  // loading.
  testing_support::LogCapture log;
  const std::string link =
      dict({{"connectedModelId", str("3")}, {"attributeName", str("Load")}, {"isAction", str("true")}});
  load({dict({{"className", str("KXNodeScene")}, {"id", str("1")}}),
        dict({{"className", str("KXNodeScene")}, {"id", str("2")}}),
        dict({{"className", str("KXNodeUI")}, {"id", str("3")}}),
        dict({{"className", str("KXModelScreen")}, {"id", str("4")}, {"key", str("Menu")}}),
        dict({{"className", str("KXModelSprite")}, {"id", str("5")}})},
       {dict({{"id", str("1")},
              {"modelId", str("4")},
              {"attributesCount", str("6")},
              {"Pause", link},
              {"Shop", link},
              {"Nothing", dict({{"isAction", str("")}})},
              {"UI", dict({{"connectedModelId", str("3")}, {"attributeName", str("Load")}})}}),
        dict({{"id", str("2")}, {"modelId", str("5")}, {"attributesCount", str("4")}, {"Pause", link}}),
        dict({{"id", str("4")}, {"children", array({})}})});
  const KXNodeScene* node = model<KXNodeScene>(1);
  ASSERT_NE(node, nullptr);
  // Model 4 is a screen, so the id stored under modelId becomes the linked model.
  EXPECT_EQ(node->linkedModel(), controller().modelById(4));
  // Recreated in the reverse of the file's order, from dictionaries that say they are actions.
  EXPECT_EQ(outputs(*node), (std::vector<std::string>{"UI", "Shop", "Pause"}));
  const KXNodeUI* ui = model<KXNodeUI>(3);
  EXPECT_EQ(node->output("UI")->linkedInput(), ui->input());
  EXPECT_EQ(node->output("Shop")->linkedInput(), ui->input());
  // The three links are those of UI, Shop and Pause on node 1. The Pause entry of node 2 adds
  // none, because that output is not recreated.
  EXPECT_EQ(ui->input()->links().size(), 3u);
  // The same count as the node has: nothing recreated. A sprite is no screen: no link, a log line.
  const KXNodeScene* other = model<KXNodeScene>(2);
  // Node 2 stores a count of 4, which matches the node as built, so its Pause entry is left alone.
  // Node 1 stores 6 and therefore gets its extra outputs.
  EXPECT_EQ(outputs(*other), std::vector<std::string>{"UI"});
  EXPECT_EQ(other->linkedModel(), nullptr);
  EXPECT_EQ(log.count("\"modelId\" names id 5, which is KXModelSprite"), 1u);
  expectRoundTrip();
}

// The buttons record the node they are handed, which shows where a refresh went. With the refresh
// off, even a direct refreshAll leaves them untouched.
TEST_F(NodeTest, TheUiRefreshReachesPlainUiNodesScreensOnlyWhileTheRefreshIsOn) {
  KXModelScreen* menu = KXModelScreen::screenForKey("Menu");
  KXModelScreen* start = KXModelScreen::screenForKey("KXPScreenStart");
  Button* menuButton = placed<Button>(menu, "KXModelObjectButton", "Play", true);
  Button* startButton = placed<Button>(start, "KXModelObjectButton", "Go", true);
  KXNodeUI* ui = dynamic_cast<KXNodeUI*>(controller().createModel("KXNodeUI"));
  KXNodeUIStart* first = dynamic_cast<KXNodeUIStart*>(controller().createModel("KXNodeUIStart"));
  ui->setLinkedModel(menu);
  first->setLinkedModel(start);
  controller().setAutoRefresh(false, false);
  KXNodeUI::refreshAll();
  EXPECT_EQ(menuButton->m_node, nullptr);
  // Turning the refresh on runs one at once: there is no refreshAll between this call and the
  // check below.
  controller().setAutoRefresh(true, true);
  EXPECT_EQ(menuButton->m_node, ui);
  // This button's screen belongs to a KXNodeUIStart, which the refresh does not serve.
  EXPECT_EQ(startButton->m_node, nullptr);

  // A link made between two nodes refreshes too.
  menuButton->m_node = nullptr;
  KXNodeScene* scene = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
  scene->output("UI")->connect(ui->input());
  EXPECT_EQ(menuButton->m_node, ui);
}

// The node is named "Second world" while its scene has the key "World 2". The label must still
// answer with the key after its list is rebuilt, not with the node's name or a default.
TEST_F(NodeTest, LabelsKeepTheirChosenWorldThroughTheirListRefresh) {
  KXModelObjectLabel* label = dynamic_cast<KXModelObjectLabel*>(controller().createModel("KXModelObjectLabel"));
  auto* world = dynamic_cast<KXPAttributeEnum*>(label->attributeNamed("World"));
  world->setValue("World 2");
  KXNodeScene* node = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
  node->setLinkedModel(KXModelScreenScene::sceneForKey("World 2"));
  node->nameAttribute()->setValue("Second world");
  node->attributeChanged(node->nameAttribute());
  KXModelObjectLabel::refreshAll();
  EXPECT_EQ(label->world(), "World 2");
}

TEST_F(NodeTest, ACopyCopiesTheScreenAndFollowsTheSourcesAttributeOrder) {
  KXModelScreen* menu = KXModelScreen::screenForKey("Menu");
  placed<Button>(menu, "KXModelObjectButton", "Play", true);
  placed<NamedObject>(menu, "KXModelObjectEventObserver", "Timer");
  KXNodeUI* source = dynamic_cast<KXNodeUI*>(controller().createModel("KXNodeUI"));
  // The observer's output before the button's: a sync alone would put them the other way round.
  source->addOutput("Timer");
  source->setLinkedModel(menu);
  // Timer is already there, so the sync adds Play behind it and leaves the existing output in its
  // place.
  source->syncActions();
  KXNodeScene* target = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
  source->output("Play")->connect(target->input());
  source->nameAttribute()->setValue("Main menu");

  KXNodeUI* copy = dynamic_cast<KXNodeUI*>(source->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isClass("KXNodeUI"));
  EXPECT_EQ(copy->name(), "Main menu");
  ASSERT_NE(copy->linkedModel(), nullptr);
  // The copy gets a screen of its own, with copies of both objects, so changing one node's screen
  // leaves the other's alone.
  EXPECT_NE(copy->linkedModel(), menu);
  EXPECT_EQ(copy->linkedModel()->childCount(), 2u);
  EXPECT_EQ(outputs(*copy), (std::vector<std::string>{"Timer", "Play"}));
  // Both outputs end at the same input.
  EXPECT_EQ(copy->output("Play")->linkedInput(), target->input());
  // One link comes from the source's Play and one from the copy's: cloning adds a link and does
  // not move the existing one.
  EXPECT_EQ(target->input()->links().size(), 2u);

  // A source without a screen: only the values.
  KXNodeScene* bare = dynamic_cast<KXNodeScene*>(controller().createModel("KXNodeScene"));
  KXNodeScene* bareCopy = dynamic_cast<KXNodeScene*>(bare->clone());
  EXPECT_EQ(bareCopy->linkedModel(), nullptr);
  EXPECT_EQ(bareCopy->name(), "");

  // Removing a node takes its screen out too.
  copy->remove();
  EXPECT_FALSE(controller().isRegistered(copy->linkedModel()));
  // The source still uses this screen, so removing the copy must not unregister it.
  EXPECT_TRUE(controller().isRegistered(menu));
}
