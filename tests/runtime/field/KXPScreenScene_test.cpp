/*
 * Walks through a small game of linked screens and checks that the field, its overlay and the
 * navigator stay in agreement while the player pauses, goes back, restarts or closes a screen.
 * SetUp() builds the links and the screens with their buttons; the tests then press buttons or the
 * back key and read the outcome from the field. One rule runs through the cases: returning to an
 * overlay that was seen while the field ran resumes it, and moving to another one leaves it
 * paused. Scores and checkpoints live outside the field, in records found by key.
 */
#include "runtime/field/KXPScreenScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/screens/KXPScreenUi.h"
#include "runtime/ui/KXPObjectButton.h"
#include "services/progress/KXScoreTables.h"
#include "tests/runtime/screens/ScreenTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace runtime_testing;
using namespace screen_testing;
using testing_support::LogCapture;

namespace {

// start --Load--> Menu --Play--> Forest; Forest --UI--> HUD, --Pause--> Pause, --End--> Cave;
// HUD --Pause--> Pause; Pause --Back--> HUD, --Options--> Options; Cave has no "UI".
class FieldTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    KXNode* start = startNode();
    KXNode* menu = uiNode("Menu");
    KXNode* hud = uiNode("HUD");
    KXNode* pause = uiNode("Pause");
    KXNode* options = uiNode("Options");
    KXNode* forest = sceneNode("Forest");
    KXNode* cave = sceneNode("Cave");
    link(start, "Load", menu);
    // A plain button leads along the link that has its name, so the names here and those of the
    // buttons below must match.
    link(menu, "Play", forest);
    link(forest, "UI", hud);
    link(forest, "Pause", pause);
    link(forest, "End", cave);
    link(hud, "Pause", pause);
    link(pause, "Back", hud);
    link(pause, "Options", options);
    button(makeScreen("Menu"), "Play", "kNoAction");
    // A pause button without a name of its own: it follows the "Pause" link.
    button(makeScreen("HUD"), "", KXModelObjectButton::kPauseButton);
    KXModelScreen* pauseScreen = makeScreen("Pause");
    button(pauseScreen, "Back", "kNoAction");
    button(pauseScreen, "Options", "kNoAction");
    // No link is called "Restart"; this button works through its action alone.
    button(pauseScreen, "Restart", KXModelObjectButton::kRestartButton);
    makeScreen("Options");
  }
  // Sends a button the calls of a complete touch, in their order. It returns at once after
  // activate(), because the press may have replaced the screen whose buttons the loop walks. An
  // unknown name fails the test but does not stop it.
  static void press(KXPScreen* screen, const std::string& name) {
    for (KXPObjectButton* button : screen->allButtons()) {
      if (button->model()->name() != name) continue;
      button->selected();
      button->unselected();
      button->activate();
      return;
    }
    ADD_FAILURE() << "no button \"" << name << "\" on " << screen->screenKey();
  }
  // From the loading screen through the menu into the forest, as a player goes.
  KXPScreenScene* playForest() {
    showNavigatorScene();
    navigator().followUILink("Load", false);
    KXPScreen* menu = showNavigatorScene();
    press(menu, "Play");
    // The press only asks for the new scene; a step of no time lets the director switch to it
    // before running() is read.
    step(0.0f);
    // Null when the running scene is not a field, which is why the tests assert on the result
    // before using it.
    return dynamic_cast<KXPScreenScene*>(running());
  }
  static std::string overlayKey(const KXPScreenScene* field) {
    return field->overlay() != nullptr ? field->overlay()->screenKey() : "";
  }
};

}  // namespace

TEST_F(FieldTest, APlayerGoesFromTheMenuIntoTheFieldWithItsOverlay) {
  KXPScreenScene* field = playForest();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getTag(), 0);
  EXPECT_EQ(field->screenKey(), "Forest");
  EXPECT_NE(field->sceneModel(), nullptr);
  ASSERT_NE(field->overlay(), nullptr);
  EXPECT_EQ(field->overlay()->getParent(), field);
  EXPECT_EQ(field->overlay()->getZOrder(), KXPScreenScene::kOverlayZ);
  EXPECT_EQ(overlayKey(field), "HUD");
  // The navigator keeps the two apart: the field is its current scene, the overlay its current
  // screen.
  EXPECT_EQ(navigator().currentScreenScene(), field);
  EXPECT_EQ(navigator().currentScreen(), field->overlay());
  EXPECT_FALSE(field->areObjectsVisible());
  EXPECT_FALSE(field->isPaused());
}

TEST_F(FieldTest, PausingSwapsTheOverlayAndABackToASeenScreenResumes) {
  KXPScreenScene* field = playForest();
  ASSERT_NE(field, nullptr);
  // The HUD's pause button has an empty name, so this finds it and leads along the "Pause" link.
  press(field->overlay(), "");
  EXPECT_TRUE(field->isPaused());
  EXPECT_EQ(overlayKey(field), "Pause");
  // On to a screen never seen while running: still paused.
  press(field->overlay(), "Options");
  EXPECT_TRUE(field->isPaused());
  EXPECT_EQ(overlayKey(field), "Options");
  // Options has no link of its own; the way back comes from the screens passed through, here to
  // Pause.
  ASSERT_TRUE(field->backOverlay(nullptr));
  EXPECT_EQ(overlayKey(field), "Pause");
  // Back to the HUD, seen while running: the field resumes.
  press(field->overlay(), "Back");
  EXPECT_FALSE(field->isPaused());
  EXPECT_EQ(overlayKey(field), "HUD");
  // A few real frames show that the resumed field keeps running and that no scene change was left
  // waiting.
  for (int i = 0; i < 3; ++i) step(1.0f / 60.0f);
  EXPECT_EQ(running(), field);
}

TEST_F(FieldTest, TheBackKeyPausesThenGoesBackAndRestartsAGameThatIsOver) {
  KXPScreenScene* field = playForest();
  ASSERT_NE(field, nullptr);
  KXPInputController* keys = KXPInputController::sharedInstance();
  LogCapture log;
  keys->keyBackClicked();
  EXPECT_EQ(log.count("[KXPScreenScene] - key back clicked"), 1u);
  EXPECT_TRUE(field->isPaused()) << "running with a pause button";
  EXPECT_EQ(overlayKey(field), "Pause");
  keys->keyBackClicked();
  EXPECT_EQ(overlayKey(field), "HUD") << "paused: one screen back";
  EXPECT_FALSE(field->isPaused()) << "the HUD was seen while running";
  // A field without a game over of its own to count: it is set over here.
  field->setGameOver(true);
  // The overlay's buttons no longer answer once the game is over, yet the back key below still
  // brings about the restart.
  EXPECT_FALSE(field->overlay()->buttonsEnabled());
  // Coins from the attempt make the restart visible: they must be back at 0 afterwards.
  scoreRecordForKey("Forest").coins.current = 30;
  keys->keyBackClicked();
  EXPECT_FALSE(field->isGameOver()) << "the overlay's restart";
  EXPECT_EQ(scoreRecordForKey("Forest").coins.current, 0);
  EXPECT_EQ(overlayKey(field), "HUD");
}

TEST_F(FieldTest, ARestartTakesTheAttemptsGainsOutOfTheGlobalRecord) {
  KXPScreenScene* field = playForest();
  ASSERT_NE(field, nullptr);
  KXScoreRecord& world = scoreRecordForKey("Forest");
  KXScoreRecord& global = scoreRecordForKey("");
  // The snapshot marks where the attempt began: 30 - 10 = 20 coins were gained since then. The
  // restart takes these 20 from the global 100, leaving 80, and does not go back to the global
  // snapshot of 90.
  world.coins.current = 30;
  world.coins.snapshotValue().current = 10;
  global.coins.current = 100;
  global.coins.snapshotValue().current = 90;
  // A checkpoint away from the start shows that this restart clears it as well.
  checkpointForKey("Forest").position = CCPoint(500.0f, 0.0f);
  field->restartLevel(false);
  EXPECT_EQ(global.coins.current, 80);
  EXPECT_EQ(world.coins.current, 0);
  EXPECT_EQ(checkpointForKey("Forest").position.x, 0.0f);
}

TEST_F(FieldTest, WithoutASceneUiThereIsNoOverlayAndNothingToGoBackTo) {
  // Added before the field is shown, so that the field comes up with a button of its own.
  button(KXModelScreenScene::sceneForKey("Cave"), "Menu", "kNoAction");
  KXPScreenScene* cave = showField("Cave", "");
  ASSERT_NE(cave, nullptr);
  EXPECT_EQ(cave->overlay(), nullptr);
  cave->setPaused(true);
  // Without a scene UI there is no screen to return to, so the call must leave the field paused.
  cave->backToSceneUi();
  EXPECT_TRUE(cave->isPaused());
  // These calls concern an overlay's buttons and banner; with none present they must simply do
  // nothing, and the banner answer is false.
  cave->moveHilight(12);
  cave->pressHilightButton();
  EXPECT_FALSE(cave->bannerWillShow());
  LogCapture log;
  KXPInputController::sharedInstance()->keyBackClicked();
  // Its own button leads nowhere: one line, and the field stays.
  press(cave, "Menu");
  // There is no link called "Menu" from Cave, so the press ends in a log line rather than a change
  // of scene.
  EXPECT_EQ(log.count("button \"Menu\" leads nowhere"), 1u);
  step(0.0f);
  EXPECT_EQ(running(), cave);
}

TEST_F(FieldTest, AClosingChildScreenResumesTheField) {
  KXPScreenScene* field = playForest();
  ASSERT_NE(field, nullptr);
  field->setPaused(true);
  // The navigator moves to a screen not seen while the field ran, so the resume below comes from
  // the child closing and not from a return to the HUD.
  navigator().switchTo("Forest", "Options", false);
  KXPScreenUi* child = KXPScreenUi::create();
  field->addChildScreen(child, 5);
  EXPECT_FALSE(field->areObjectsVisible());
  // Closing has to undo everything the child brought: the pause, the hidden objects and its place
  // in the field.
  child->closeScreen();
  EXPECT_FALSE(field->isPaused());
  EXPECT_TRUE(field->areObjectsVisible());
  EXPECT_EQ(child->getParent(), nullptr);
  // One more step proves that the field runs on without the child.
  step(0.0f);
}
