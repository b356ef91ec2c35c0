/*
 * Walks KXPScreenNavigator through a small graph of linked screen nodes and checks the scene name,
 * the stack of UI names and the current entry after a move. The fixture builds the graph in the
 * catalogue first, then the navigator, and gives it a fake host that makes bare scenes and counts
 * them. A move changes names and stack; the host is asked for a scene at the next getScene(),
 * which keeps it cached. So the tests call getScene() after a move and read the host's counts to
 * see whether the cached scene still served. Later tests cover the state tied to these moves:
 * gameplay overrides, switch states, scores and level sections.
 */
#include "runtime/flow/KXPScreenNavigator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectButtonSwitch.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXPAttributeAction.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXScoreTables.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;

namespace {

using Stack = std::vector<std::string>;

// Lets the test read what labels read.
struct LabelSources : KXModelObjectLabel {
  using KXModelObjectLabel::pickedSectionId;
};

// Counts the updates that reach a screen. lastDt starts at -1, so an update with a dt of 0 can be
// told from no update at all.
class CountingUi : public KXPScreenUi {
 public:
  void update(float dt) override {
    ++updates;
    lastDt = dt;
  }
  int updates = 0;
  float lastDt = -1.0f;
};

// A field that may or may not have an overlay. The overlay is both a child, which keeps it alive,
// and m_overlay, which the base hands out through overlay().
class FakeField : public KXPScreenScene {
 public:
  explicit FakeField(bool withOverlay) {
    if (!withOverlay) return;
    auto* ui = new CountingUi();
    // 10000 is the z-order, which draws the overlay above children with lower values. addChild()
    // retains the overlay, so the release() after it leaves the field as the owner, and m_overlay
    // is good for as long as the child stays.
    addChild(ui, 10000);
    ui->release();
    m_overlay = ui;
  }
  // The static cast relies on the constructor's CountingUi being the overlay. For a field built
  // without one the result is null.
  CountingUi* countingOverlay() const { return static_cast<CountingUi*>(m_overlay); }
};

// Builds the scenes as the screens will: the field or the loading screen as the child with tag 0.
class FakeHost : public KXPScreenNavigator::Host {
 public:
  // The scene comes back autoreleased. Unless somebody retains it, it dies at the next pool drain,
  // which the test of the destroyed scene makes use of.
  CCScene* createGameScene() override {
    ++gameScenes;
    CCScene* scene = CCScene::create();
    auto* field = new FakeField(fieldHasOverlay);
    // The first 0 is the z-order, the second the tag that the tests look up with getChildByTag(0).
    // After release() the scene holds the field's one reference.
    scene->addChild(field, 0, 0);
    field->release();
    return scene;
  }
  CCScene* createUiScene(bool startScreen) override {
    ++uiScenes;
    // One flag per UI scene, in build order, so a test can compare the whole history of requests.
    startFlags.push_back(startScreen);
    CCScene* scene = CCScene::create();
    auto* ui = new CountingUi();
    scene->addChild(ui, 0, 0);
    ui->release();
    return scene;
  }
  // The tests compare this sum before and after getScene(), so it does not matter there which kind
  // of scene was built.
  int builds() const { return gameScenes + uiScenes; }

  // Read at the time a game scene is built: changing it affects the next field, not one that
  // already exists.
  bool fieldHasOverlay = true;
  int gameScenes = 0;
  int uiScenes = 0;
  std::vector<bool> startFlags;
};

// The flow of a small game:
//   start --Load--> Menu; Menu --Options--> Options --Credits--> Credits; Menu --Shop--> Shop;
//   Options --Menu--> Menu (a cycle); Menu --Play--> Forest; Menu --Broken (no connection);
//   Menu --Nowhere--> a node without screen; Forest --UI--> HUD, --Pause--> Pause, --End--> Cave;
//   Cave has no "UI" link; Desert's "UI" leads to the scene node Cave.
class NavigatorTest : public CatalogueEngineTest {
 protected:
  // The base fixture is set up first and torn down last, so the catalogue and the engine surround
  // the whole life of the navigator.
  void SetUp() override {
    CatalogueEngineTest::SetUp();
    // Registered first and matched by nobody: nodes without screen are skipped.
    controller().createModel(KXNodeScene::kClassName);
    controller().createModel(KXNodeUI::kClassName);
    // The screen a navigator reports as current before its first move.
    KXNode* start = node(KXNodeUIStart::kClassName, KXModelScreen::screenForKey("KXPScreenStart"));
    KXNode* menu = uiNode("Menu");
    KXNode* options = uiNode("Options");
    KXNode* credits = uiNode("Credits");
    KXNode* shop = uiNode("Shop");
    KXNode* hud = uiNode("HUD");
    KXNode* pause = uiNode("Pause");
    KXNode* forest = sceneNode("Forest");
    KXNode* cave = sceneNode("Cave");
    KXNode* desert = sceneNode("Desert");
    // Gets no linked model, unlike the nodes made by the helpers. A link to it finds a node but no
    // screen to show.
    KXNode* unlinked = dynamic_cast<KXNode*>(controller().createModel(KXNodeUI::kClassName));
    // "Load" here and "UI" below are fetched with output() without being added first; the other
    // outputs are made with addOutput().
    start->output("Load")->connect(menu->input());
    menu->addOutput("Options")->connect(options->input());
    menu->addOutput("Shop")->connect(shop->input());
    menu->addOutput("Play")->connect(forest->input());
    // An output with no connection, so the link exists by name and has no target.
    menu->addOutput("Broken");
    menu->addOutput("Nowhere")->connect(unlinked->input());
    options->addOutput("Credits")->connect(credits->input());
    options->addOutput("Menu")->connect(menu->input());
    forest->output("UI")->connect(hud->input());
    forest->addOutput("Pause")->connect(pause->input());
    forest->addOutput("End")->connect(cave->input());
    desert->output("UI")->connect(cave->input());
    // Scores outlive a single test, so they are cleared both before the navigator is made and
    // again in TearDown.
    resetScores();
    m_navigator = new KXPScreenNavigator();
    // The navigator borrows the host: m_host is a member of the fixture, and the navigator is
    // deleted in TearDown before the fixture goes.
    m_navigator->setHost(&m_host);
  }
  void TearDown() override {
    delete m_navigator;
    // One test lets the score tables take their world key from the navigator. Without this the
    // source would stay installed after the navigator is deleted and leak into the next test.
    setWorldKeySource(nullptr);
    resetScores();
    clearSwitchStates();
    KXPGameplaySettings::purgeSharedInstance();
    CatalogueEngineTest::TearDown();
  }

  // nodeClass must name a class derived from KXNode, as the result of the cast is used at once.
  // The model linked here is what a link to the node leads to.
  static KXNode* node(const char* nodeClass, KXModelScreen* screen) {
    auto* made = dynamic_cast<KXNode*>(controller().createModel(nodeClass));
    made->setLinkedModel(screen);
    return made;
  }
  // Asking for the same key again gives the same model, which is why
  // LinkTargetScreenNamesWhereALinkLeads can compare pointers.
  static KXNode* uiNode(const char* key) { return node(KXNodeUI::kClassName, KXModelScreen::screenForKey(key)); }
  static KXNode* sceneNode(const char* key) {
    return node(KXNodeScene::kClassName, KXModelScreenScene::sceneForKey(key));
  }

  KXPScreenNavigator& navigator() { return *m_navigator; }

  FakeHost m_host;
  KXPScreenNavigator* m_navigator = nullptr;
};

// One row of a table: the move to make and the state expected after it. Rows run in order on one
// navigator, so a row starts from what the row before left behind, and a row put in between shifts
// the ones that follow.
struct Step {
  const char* what;
  std::function<int(KXPScreenNavigator&)> call;
  // 1 or 0 for moves that answer yes or no, the code of switchTo() as it is, and -1 for
  // setScene(), which answers nothing.
  int result;
  const char* scene;
  Stack stack;
  const char* current;
  bool newScene;  // the state needs a scene built again
};

// With fromSceneNode false the link is looked up on the current UI node, with true on the node of
// the current scene. The lambdas copy the pointer and not the text, so names must be literals or
// outlive the row.
std::function<int(KXPScreenNavigator&)> ui(const char* name, bool fromSceneNode = false) {
  return [=](KXPScreenNavigator& n) { return n.followUILink(name, fromSceneNode) ? 1 : 0; };
}
// The flag is the other way round from ui(): true starts at the UI node, false at the scene node.
// The last argument is fixed to false, which restores scores instead of saving them; the tables do
// not look at scores.
std::function<int(KXPScreenNavigator&)> scene(const char* name, bool fromUiNode) {
  return [=](KXPScreenNavigator& n) { return n.followSceneLink(name, fromUiNode, false) ? 1 : 0; };
}
std::function<int(KXPScreenNavigator&)> back() {
  return [](KXPScreenNavigator& n) { return n.back() ? 1 : 0; };
}
std::function<int(KXPScreenNavigator&)> resetToSceneUi() {
  return [](KXPScreenNavigator& n) { return n.resetToSceneUi() ? 1 : 0; };
}
// The answer is 0 when nothing changes, 1 when a scene has to be built and 2 when another overlay
// in the cached scene is enough.
std::function<int(KXPScreenNavigator&)> switchTo(const char* sceneKey, const char* uiKey) {
  return [=](KXPScreenNavigator& n) { return n.switchTo(sceneKey, uiKey, false); };
}
std::function<int(KXPScreenNavigator&)> setScene(const char* key) {
  return [=](KXPScreenNavigator& n) {
    n.setScene(key);
    return -1;
  };
}

}  // namespace

// Going back moves the current position and leaves the stack alone; the next link cuts what lies
// after that position. After Menu, Options, Credits and two steps back the stack still has three
// entries with Menu current, and following "Shop" turns it into Menu, Shop. Outside a game scene a
// change of menu needs a new scene, while inside Forest the HUD and Pause swap within the cached
// one.
TEST_F(NavigatorTest, LinkCallsMoveTheStackAsTheFlowSays) {
  const Step steps[] = {
      // From the start screen a UI link replaces the whole stack: back from the first menu fails.
      {"load the menu", ui("Load"), 1, "", {"Menu"}, "Menu", true},
      {"back at the bottom", back(), 0, "", {"Menu"}, "Menu", false},
      // Links that lead nowhere change nothing.
      {"missing link", ui("Missing"), 0, "", {"Menu"}, "Menu", false},
      {"link without connection", ui("Broken"), 0, "", {"Menu"}, "Menu", false},
      {"input of the node", scene("Load", true), 0, "", {"Menu"}, "Menu", false},
      {"UI link to a scene node", ui("Play"), 0, "", {"Menu"}, "Menu", false},
      {"scene link to a UI node", scene("Options", true), 0, "", {"Menu"}, "Menu", false},
      {"node without screen", ui("Nowhere"), 0, "", {"Menu"}, "Menu", false},
      {"no scene node while no scene is set", ui("Pause", true), 0, "", {"Menu"}, "Menu", false},
      // A -> B -> C, back, back, D: the entries after the current one go.
      {"A to B", ui("Options"), 1, "", {"Menu", "Options"}, "Options", true},
      {"B to C", ui("Credits"), 1, "", {"Menu", "Options", "Credits"}, "Credits", true},
      {"back to B", back(), 1, "", {"Menu", "Options", "Credits"}, "Options", true},
      {"back to A", back(), 1, "", {"Menu", "Options", "Credits"}, "Menu", true},
      {"A to D", ui("Shop"), 1, "", {"Menu", "Shop"}, "Shop", true},
      {"back to A again", back(), 1, "", {"Menu", "Shop"}, "Menu", true},
      // Round a cycle of links: each step is one more entry, nothing loops.
      {"A to B", ui("Options"), 1, "", {"Menu", "Options"}, "Options", true},
      {"B to A", ui("Menu"), 1, "", {"Menu", "Options", "Menu"}, "Menu", true},
      {"A to B once more", ui("Options"), 1, "", {"Menu", "Options", "Menu", "Options"}, "Options", true},
      {"B to A once more", ui("Menu"), 1, "", {"Menu", "Options", "Menu", "Options", "Menu"}, "Menu", true},
      // Into the game: the scene's "UI" screen is the only entry.
      {"play", scene("Play", true), 1, "Forest", {"HUD"}, "HUD", true},
      {"pause from the scene node", ui("Pause", true), 1, "Forest", {"HUD", "Pause"}, "Pause", false},
      {"back to the HUD", back(), 1, "Forest", {"HUD", "Pause"}, "HUD", false},
      {"pause again", ui("Pause", true), 1, "Forest", {"HUD", "Pause"}, "Pause", false},
      {"back to the scene UI", resetToSceneUi(), 1, "Forest", {"HUD"}, "HUD", false},
      {"UI link to a scene node", ui("End", true), 0, "Forest", {"HUD"}, "HUD", false},
      // A scene without "UI": no entry at all.
      {"end", scene("End", false), 1, "Cave", {}, "", true},
      {"back without entries", back(), 0, "Cave", {}, "", false},
      {"no scene UI to go back to", resetToSceneUi(), 0, "Cave", {}, "", false},
      // A "UI" link that leads to a scene node gives no entry either.
      {"set a scene", setScene("Desert"), -1, "Desert", {}, "", true},
      {"set the forest", setScene("Forest"), -1, "Forest", {"HUD"}, "HUD", true},
  };
  // Spans all rows, so the counts at the end also show that the rows without a faulty link did not
  // add such a line.
  testing_support::LogCapture log;
  // Caches the start scene before the first row. Otherwise that row would build a scene whether or
  // not its move dropped the cached one.
  navigator().getScene();
  for (const Step& step : steps) {
    EXPECT_EQ(step.call(navigator()), step.result) << step.what;
    EXPECT_EQ(navigator().sceneName(), step.scene) << step.what;
    EXPECT_EQ(navigator().uiStack(), step.stack) << step.what;
    EXPECT_EQ(navigator().currentUiName(), step.current) << step.what;
    // Taken after the move, so the difference is what getScene() alone builds: 1 if the move left
    // no scene to reuse, else 0. The same getScene() fills the cache for the next row.
    const int builds = m_host.builds();
    navigator().getScene();
    EXPECT_EQ(m_host.builds() - builds, step.newScene ? 1 : 0) << step.what;
  }
  // Both bad links are met in one row each, and the getScene() that follows must not repeat the
  // message.
  EXPECT_EQ(log.count("[KXPScreenNavigator] - link \"Nowhere\": it leads to node"), 1u);
  EXPECT_EQ(log.count("[KXPScreenNavigator] - scene \"Desert\": its \"UI\" link leads to KXNodeScene"), 1u);
}

// Entering a scene starts a new stack: with the scene's own UI it is HUD, with Pause asked for by
// key it is Pause alone. Within one scene, or from menu to menu, entries are appended, even a name
// already there, as in HUD, Pause, HUD. After going back to Menu, Shop therefore gives Menu,
// Options, Shop, where following the link would have cut Options.
TEST_F(NavigatorTest, SwitchToTellsWhetherASceneOrOnlyTheOverlayChanges) {
  const Step steps[] = {
      {"into the forest", switchTo("Forest", ""), 1, "Forest", {"HUD"}, "HUD", true},
      {"where it is", switchTo("Forest", "HUD"), 0, "Forest", {"HUD"}, "HUD", false},
      {"another overlay", switchTo("Forest", "Pause"), 2, "Forest", {"HUD", "Pause"}, "Pause", false},
      {"the scene's UI again", switchTo("Forest", ""), 2, "Forest", {"HUD", "Pause", "HUD"}, "HUD", false},
      {"the scene's UI while it shows", switchTo("Forest", ""), 0, "Forest", {"HUD", "Pause", "HUD"}, "HUD", false},
      {"a scene without UI", switchTo("Cave", ""), 1, "Cave", {}, "", true},
      {"nowhere", switchTo("", ""), 0, "Cave", {}, "", false},
      {"a menu, leaving the scene", switchTo("", "Menu"), 1, "", {"Menu"}, "Menu", true},
      {"the menu it shows", switchTo("", "Menu"), 0, "", {"Menu"}, "Menu", false},
      {"another menu", switchTo("", "Options"), 1, "", {"Menu", "Options"}, "Options", true},
      {"back", back(), 1, "", {"Menu", "Options"}, "Menu", true},
      // Appended at the end, not after the current entry.
      {"a third menu", switchTo("", "Shop"), 1, "", {"Menu", "Options", "Shop"}, "Shop", true},
      {"a scene and its overlay by key", switchTo("Forest", "Pause"), 1, "Forest", {"Pause"}, "Pause", true},
  };
  // A scene has to be cached from here on, as the answer 2 depends on there being one to put the
  // overlay in. The loop's own getScene() keeps it so after each row.
  navigator().getScene();
  for (const Step& step : steps) {
    EXPECT_EQ(step.call(navigator()), step.result) << step.what;
    EXPECT_EQ(navigator().sceneName(), step.scene) << step.what;
    EXPECT_EQ(navigator().uiStack(), step.stack) << step.what;
    EXPECT_EQ(navigator().currentUiName(), step.current) << step.what;
    const int builds = m_host.builds();
    navigator().getScene();
    EXPECT_EQ(m_host.builds() - builds, step.newScene ? 1 : 0) << step.what;
  }
  // Without a cached scene the same overlay change needs a whole scene.
  KXPScreenNavigator fresh;
  // This navigator knows the name Forest but has never built a scene. The request that answered 2
  // in the table therefore answers 1.
  fresh.setScene("Forest");
  EXPECT_EQ(fresh.switchTo("Forest", "Pause", false), 1);
}

// The name of the current screen is known at once, but the screen pointers stay null until
// getScene() has built something.
TEST_F(NavigatorTest, AFreshNavigatorShowsTheStartScreenThroughTheLoadingScene) {
  // The fixture makes its navigator with new, and that instance is the one sharedInstance()
  // answers.
  EXPECT_EQ(KXPScreenNavigator::sharedInstance(), &navigator());
  EXPECT_EQ(navigator().currentUiName(), "KXPScreenStart");
  EXPECT_EQ(navigator().currentScreenScene(), nullptr);
  EXPECT_EQ(navigator().currentScreen(), nullptr);
  CCScene* built = navigator().getScene();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(m_host.startFlags, std::vector<bool>{true});
  auto* loading = dynamic_cast<CountingUi*>(built->getChildByTag(0));
  // For a UI scene the current screen is the child with tag 0 itself, and there is no field.
  EXPECT_EQ(navigator().currentScreen(), loading);
  EXPECT_EQ(navigator().currentScreenScene(), nullptr);
  ASSERT_NE(loading, nullptr);
  // Building includes one update with a dt of 0, so the screen has been updated before any frame
  // runs.
  EXPECT_EQ(loading->updates, 1);
  EXPECT_EQ(loading->lastDt, 0.0f);
  // Cached: the same scene, not built or updated again.
  EXPECT_EQ(navigator().getScene(), built);
  EXPECT_EQ(m_host.uiScenes, 1);
  EXPECT_EQ(loading->updates, 1);
  // Any other UI entry is a loading scene that is not the start screen.
  navigator().followUILink("Load", false);
  // The link moved on to Menu, so the cached start scene no longer fits and a second UI scene is
  // asked for, this time with the flag false.
  navigator().getScene();
  EXPECT_EQ(m_host.startFlags, (std::vector<bool>{true, false}));
}

TEST_F(NavigatorTest, AGameSceneShowsItsFieldAndTheFieldsOverlay) {
  navigator().setScene("Forest");
  CCScene* built = navigator().getScene();
  ASSERT_NE(built, nullptr);
  auto* field = dynamic_cast<FakeField*>(built->getChildByTag(0));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(navigator().currentScreenScene(), field);
  // The screen is the field's overlay and not the field, although the field is the child with tag
  // 0. The first update at the build reaches the overlay.
  EXPECT_EQ(navigator().currentScreen(), field->overlay());
  EXPECT_EQ(field->countingOverlay()->updates, 1);
  // A field without overlay shows no screen, whatever the stack says.
  m_host.fieldHasOverlay = false;
  // "End" leads to Cave, which forces a second build; that build is where the host reads the
  // changed fieldHasOverlay.
  navigator().followSceneLink("End", false, false);
  navigator().getScene();
  ASSERT_NE(navigator().currentScreenScene(), nullptr);
  EXPECT_EQ(navigator().currentScreen(), nullptr);
}

// Overrides and switch states belong to one run of a scene, so getScene() clears them when it
// builds and leaves them when it hands back the cached scene.
TEST_F(NavigatorTest, BuildingASceneStartsGameplayAndSwitchesAfresh) {
  auto* lamp = dynamic_cast<KXModelObjectButtonSwitch*>(controller().createModel("KXModelObjectButtonSwitch"));
  KXPGameplaySettings::sharedInstance()->push();
  setSwitchState(lamp, false);
  navigator().getScene();
  EXPECT_EQ(KXPGameplaySettings::sharedInstance()->overrideDepth(), 0);
  // No stored state is not the same as a stored false: the optional is empty here and holds false
  // at the end of the test.
  EXPECT_EQ(storedSwitchState(lamp), std::nullopt);
  // A cached scene is handed back as it is: nothing is cleared.
  KXPGameplaySettings::sharedInstance()->push();
  setSwitchState(lamp, false);
  navigator().getScene();
  EXPECT_EQ(KXPGameplaySettings::sharedInstance()->overrideDepth(), 1);
  EXPECT_EQ(storedSwitchState(lamp), false);
}

// The cached scene is not kept alive by the navigator, which has to learn of its death. Otherwise
// getScene() would hand out a dead pointer.
TEST_F(NavigatorTest, TheCachedSceneIsForgottenOnceItIsDestroyed) {
  navigator().setScene("Forest");
  // Built and never shown: the pool drain destroys it and the navigator does not read it again.
  navigator().getScene();
  CCPoolManager::sharedPoolManager()->finalize();
  EXPECT_EQ(navigator().currentScreenScene(), nullptr);
  EXPECT_EQ(navigator().currentScreen(), nullptr);
  // Asking for the current screen does not build one, so the count is still 1.
  EXPECT_EQ(m_host.gameScenes, 1);

  CCDirector* director = CCDirector::sharedDirector();
  CCScene* shown = navigator().getScene();
  EXPECT_EQ(m_host.gameScenes, 2);
  director->replaceScene(shown);
  // replaceScene() only queues the scene; the swap happens in this frame, and from then on the
  // director's reference keeps it alive.
  director->stepFrame(0.0f);
  ASSERT_EQ(director->getRunningScene(), shown);
  EXPECT_NE(navigator().currentScreenScene(), nullptr);
  // The next scene is cached before the swap; the old one dying at the swap leaves it cached.
  navigator().followSceneLink("End", false, false);
  CCScene* next = navigator().getScene();
  director->replaceScene(next);
  director->stepFrame(0.0f);
  ASSERT_EQ(director->getRunningScene(), next);
  // Holds only if the death of a scene clears the cache for that scene and no other: the old scene
  // died in the swap while this one was already cached.
  EXPECT_EQ(navigator().getScene(), next);
  // Ended by the director, not through the navigator.
  director->reset();
  EXPECT_EQ(navigator().currentScreenScene(), nullptr);
  navigator().getScene();
  // The four are the scene lost to the pool drain, the one shown, the one swapped in, and the one
  // built after the director's reset.
  EXPECT_EQ(m_host.gameScenes, 4);
}

// A missing host is reported when there is a screen to show. Having nothing to show is a normal
// state and stays silent.
TEST_F(NavigatorTest, WithoutAHostNoSceneIsBuilt) {
  testing_support::LogCapture log;
  navigator().setHost(nullptr);
  EXPECT_EQ(navigator().getScene(), nullptr);
  EXPECT_EQ(log.count("[KXPScreenNavigator] - scene: no host builds scenes; none built"), 1u);
  // Nothing to show: no scene is built and nothing is said.
  navigator().setHost(&m_host);
  navigator().setScene("");
  // Drops the line about the missing host, so the count of 0 speaks for the second call alone.
  log.clear();
  EXPECT_EQ(navigator().getScene(), nullptr);
  EXPECT_EQ(log.count("[KXPScreenNavigator]"), 0u);
  EXPECT_EQ(m_host.builds(), 0);
}

// The links are looked up on the node the flag chooses. "Load" belongs to the start node, and with
// no scene set the scene lookup gives null. In Forest, "Pause" hangs on the scene node, so asking
// the HUD for it gives null.
TEST_F(NavigatorTest, LinkTargetScreenNamesWhereALinkLeads) {
  EXPECT_EQ(navigator().linkTargetScreen("Load", false), KXModelScreen::screenForKey("Menu"));
  EXPECT_EQ(navigator().linkTargetScreen("", false), nullptr);
  EXPECT_EQ(navigator().linkTargetScreen("Load", true), nullptr);
  navigator().setScene("Forest");
  EXPECT_EQ(navigator().linkTargetScreen("Pause", true), KXModelScreen::screenForKey("Pause"));
  EXPECT_EQ(navigator().linkTargetScreen("Pause", false), nullptr);
  // sceneNodeLink() and uiNodeLink() return the link itself, not the screen behind it, and null
  // for an unknown name.
  EXPECT_NE(dynamic_cast<KXPAttributeAction*>(navigator().sceneNodeLink("End")), nullptr);
  EXPECT_EQ(navigator().uiNodeLink("Missing"), nullptr);
}

TEST_F(NavigatorTest, NextLevelSectionIsTheFollowingSectionOfTheSameScreen) {
  const unsigned int forest = KXModelScreenScene::sceneForKey("Forest")->id();
  const unsigned int cave = KXModelScreenScene::sceneForKey("Cave")->id();
  std::vector<int> ids;
  // The screens alternate, so the following section of a screen is never simply the next one made.
  // The parent 0 stands for a section without a screen.
  for (unsigned int parent : {forest, cave, forest, cave, 0u, forest}) {
    auto* section = dynamic_cast<KXModelLevelSection*>(controller().createModel(KXModelLevelSection::kClassName));
    section->setParentScreenId(static_cast<int>(parent));
    ids.push_back(static_cast<int>(section->id()));
  }
  // For Forest the chain runs ids[0], ids[2], ids[5], then 0; for Cave ids[1], ids[3], then 0. Ids
  // that match no section, 0 and negative ones included, also give 0.
  const struct {
    int id;
    int next;
  } cases[] = {
      {ids[0], ids[2]}, {ids[2], ids[5]}, {ids[1], ids[3]}, {ids[3], 0},  // the last of its screen
      {ids[4], 0},                                                        // a section of no screen
      {ids[5], 0},      {0, 0},           {-3, 0},          {999999, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(navigator().nextLevelSectionId(c.id), c.next) << c.id;
}

// The last argument of followSceneLink() and switchTo() chooses between saving (true) and
// restoring (false). It acts on the world being left and on the global record, never on the world
// being entered.
TEST_F(NavigatorTest, LeavingAWorldSavesOrRestoresItsScoresAndTheGlobalOnes) {
  navigator().setScene("Forest");
  // These references are used to the end of the test, so looking up further records must not move
  // the ones already handed out.
  KXScoreRecord& forest = scoreRecordForKey("Forest");
  KXScoreRecord& cave = scoreRecordForKey("Cave");
  KXScoreRecord& global = scoreRecordForKey("");
  forest.points.current = 5;
  global.points.current = 50;
  // A link that leads nowhere touches no score.
  EXPECT_FALSE(navigator().followSceneLink("Pause", false, true));
  // "Pause" leads to a UI node, which a scene link refuses. The refusal has to come before any
  // saving.
  EXPECT_EQ(forest.points.snapshot(), nullptr);
  EXPECT_EQ(global.points.snapshot(), nullptr);

  EXPECT_TRUE(navigator().followSceneLink("End", false, true));
  ASSERT_NE(forest.points.snapshot(), nullptr);
  ASSERT_NE(global.points.snapshot(), nullptr);
  EXPECT_EQ(forest.points.snapshot()->current, 5);
  EXPECT_EQ(global.points.snapshot()->current, 50);
  EXPECT_EQ(cave.points.snapshot(), nullptr);

  // Restoring: the world left goes back to its snapshot (0 without one), and so does the global record.
  cave.points.current = 9;
  global.points.current = 60;
  // Differs from Forest's snapshot of 5, so a wrong restore of the world being entered would show
  // as 5.
  forest.points.current = 8;
  EXPECT_EQ(navigator().switchTo("Forest", "", false), 1);
  // Cave was never saved and falls to 0, while the global record goes from 60 back to its snapshot
  // of 50.
  EXPECT_EQ(cave.points.current, 0);
  EXPECT_EQ(global.points.current, 50);
  EXPECT_EQ(forest.points.current, 8);
  // The same world: nothing is left, nothing restored.
  navigator().switchTo("Forest", "Pause", false);
  EXPECT_EQ(forest.points.current, 8);
  EXPECT_EQ(navigator().switchTo("", "Menu", true), 1);
  // Leaving Forest for the menu with true overwrites its old snapshot of 5 with the current 8.
  EXPECT_EQ(forest.points.snapshot()->current, 8);
}

TEST_F(NavigatorTest, LabelsAndScoreTablesReadTheSharedNavigator) {
  // The sources read the navigator at the time of the question, so the moves made after this call
  // show up in the answers.
  installNavigatorSources();
  navigator().setSelectedLevelSectionId(42);
  navigator().setScene("Forest");
  EXPECT_EQ(LabelSources::pickedSectionId(), 42);
  EXPECT_EQ(currentWorldKey(), "Forest");
  navigator().switchTo("", "Menu", false);
  EXPECT_EQ(currentWorldKey(), "");
}
