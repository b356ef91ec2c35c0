#include "runtime/screens/KXPScreenUi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/screens/KXSoundController.h"
#include "runtime/ui/KXPObjectButton.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"
#include "tests/engine/support/TestImages.h"
#include "tests/runtime/screens/ScreenTestSupport.h"
#include "tests/runtime/support/RuntimeFakes.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace runtime_testing;
using namespace screen_testing;
using testing_support::LogCapture;

namespace {

class UiScreenTest : public ScreenTest {
 protected:
  // start --Load--> Menu; Menu --Options--> Options, --Play--> Forest, --Resume--> Forest again;
  // Forest --UI--> HUD, --Pause--> Pause; HUD --Pause--> Pause; Pause --Back--> HUD.
  void buildFlow() {
    KXNode* start = startNode();
    KXNode* menu = uiNode("Menu");
    KXNode* options = uiNode("Options");
    KXNode* hud = uiNode("HUD");
    KXNode* pause = uiNode("Pause");
    KXNode* forest = sceneNode("Forest");
    link(start, "Load", menu);
    link(menu, "Options", options);
    link(menu, "Play", forest);
    link(menu, "Resume", forest);
    link(forest, "UI", hud);
    link(forest, "Pause", pause);
    link(hud, "Pause", pause);
    link(pause, "Back", hud);
  }
  static KXPObjectButton* pressed(KXPScreen* screen, const std::string& name) {
    for (KXPObjectButton* button : screen->allButtons()) {
      if (button->model()->name() == name) {
        button->selected();
        button->unselected();
        button->activate();
        return button;
      }
    }
    ADD_FAILURE() << "no button " << name;
    return nullptr;
  }
  static KXModelAssetCharacter* character(const std::string& name, float price) {
    auto* made = runtime_testing::RuntimeTest::made<KXModelAssetCharacter>();
    made->nameAttribute()->setValue(name);
    setKey(made, "Purchase Method", KXModelAssetCharacter::kInGameCurrency);
    setFloat(made, "Price", price);
    return made;
  }
};

}  // namespace

TEST_F(UiScreenTest, TheLoadingScreenRunsTheLoaderOnceADrawFromItsTenthDraw) {
  int loads = 0;
  KXPScreenUi::setDataLoader([&loads] { ++loads; });
  auto* loading = dynamic_cast<KXPScreenUi*>(showNavigatorScene());
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->isLoading());
  EXPECT_EQ(loading->screenKey(), KXPScreenNavigator::kStartScreenKey);
  for (int draw = 2; draw <= 9; ++draw) step(1.0f / 60.0f);
  EXPECT_EQ(loads, 0) << "nine draws";
  step(1.0f / 60.0f);
  EXPECT_EQ(loads, 1) << "the tenth";
  step(1.0f / 60.0f);
  step(1.0f / 60.0f);
  EXPECT_EQ(loads, 3);

  // Other UI screens are no loading screens, and loading once on stays on.
  KXPScreenUi* menu = showUi("Menu");
  menu->setLoading(false);
  for (int draw = 0; draw < 12; ++draw) step(1.0f / 60.0f);
  EXPECT_FALSE(menu->isLoading());
  EXPECT_EQ(loads, 3);
}

TEST_F(UiScreenTest, TheLoadingCoverFillsTheFrameCroppingOneAxis) {
  const struct {
    int width, height;
    float scale;
  } pictures[] = {
      {100, 100, 11.36f},  // the frame (1136 x 640) is wider: the width fills it
      {400, 100, 6.4f},    // the picture is wider: the height fills it
  };
  for (const auto& picture : pictures) {
    ASSERT_TRUE(testing_support::writeSolidPng(game().file("Default.png"), picture.width, picture.height,
                                               {255, 255, 255, 255}));
    // The cover of the row before goes, with its texture.
    step(0.0f);
    CCDirector::sharedDirector()->purgeCachedData();
    KXPScreenUi* screen = KXPScreenUi::create();
    ASSERT_NE(screen, nullptr);
    // On the stage, so that leaving it ends its timers and it goes.
    runningScene()->addChild(screen);
    const unsigned int children = screen->getChildrenCount();
    LogCapture log;
    screen->setLoading(true);
    // The picture decodes meanwhile; the third draw adds it.
    step(1.0f / 60.0f);
    step(1.0f / 60.0f);
    EXPECT_EQ(screen->getChildrenCount(), children);
    step(1.0f / 60.0f);
    EXPECT_EQ(log.count("scale X: 1.000000 Y: 1.000000"), 1u);
    CCSprite* cover = nullptr;
    for (CCObject* child : *screen->getChildren()) {
      if ((cover = dynamic_cast<CCSprite*>(child)) != nullptr) break;
    }
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->getScale(), picture.scale);
    EXPECT_FLOAT_EQ(cover->getPositionX(), 568.0f);
    EXPECT_FLOAT_EQ(cover->getPositionY(), 320.0f);
    screen->removeFromParent();
  }
  // A screen that goes before its cover is added lets go of the picture decoded for it.
  KXPScreenUi* brief = KXPScreenUi::create();
  runningScene()->addChild(brief);
  brief->setLoading(true);
  brief->removeFromParent();
  step(0.0f);

  // A picture that does not decode: one line, no cover, the loading goes on.
  game().write("Default.png", "not a picture");
  KXPScreenUi* damaged = KXPScreenUi::create();
  runningScene()->addChild(damaged);
  {
    const unsigned int children = damaged->getChildrenCount();
    LogCapture log;
    damaged->setLoading(true);
    for (int draw = 0; draw < 5; ++draw) step(1.0f / 60.0f);
    EXPECT_EQ(log.count("loading cover \"Default.png\": the picture does not load; no cover"), 1u) << log.text();
    EXPECT_EQ(damaged->getChildrenCount(), children);
    EXPECT_TRUE(damaged->isLoading());
  }
  damaged->removeFromParent();

  // Without the file the loading screen has no cover and says nothing.
  std::remove(game().file("Default.png").c_str());
  KXPScreenUi* bare = KXPScreenUi::create();
  runningScene()->addChild(bare);
  const unsigned int children = bare->getChildrenCount();
  bare->setLoading(true);
  EXPECT_EQ(bare->getChildrenCount(), children);
  EXPECT_TRUE(bare->isLoading());
}

TEST_F(UiScreenTest, TheLoadingScreenTakesTheDocumentsStartScreenOnceItsChildrenAreRead) {
  // Each loader step reads a little more of the document: the screens, then their children, then the
  // rest; a step may also drop the document (the step that reads it anew).
  KXModelScreen* start = nullptr;
  std::vector<std::function<void()>> reads = {
      [&] { start = makeScreen(KXPScreenNavigator::kStartScreenKey); },
      [&] {
        place(start, KXModelObjectLoadingBar::kClassName);
        place(start, KXModelObjectLabel::kClassName);
        button(start, "Full", "kFullscreen");
        button(start, "Music", "kMuteBackgroundMusic", 0, KXModelObjectButtonSoundControl::kClassName);
      },
      [this] { sound(); },
  };
  size_t done = 0;
  KXPScreenUi::setDataLoader([&] {
    if (done < reads.size()) reads[done]();
    ++done;
  });
  const unsigned int models = controller().modelCount();
  auto* loading = dynamic_cast<KXPScreenUi*>(showNavigatorScene());
  ASSERT_NE(loading, nullptr);
  // Built before the document is read: an empty placeholder that the registry does not know, so it
  // neither takes a document model's id nor stands in for the document's start screen.
  EXPECT_EQ(controller().modelCount(), models);
  EXPECT_FALSE(controller().isRegistered(loading->screenModel()));
  EXPECT_EQ(loading->screenKey(), KXPScreenNavigator::kStartScreenKey);

  LogCapture log;
  for (int draw = 2; draw <= 10; ++draw) step(1.0f / 60.0f);
  ASSERT_EQ(done, 1u);
  EXPECT_TRUE(loading->objects().empty()) << "the document's start screen holds no children yet";
  step(1.0f / 60.0f);
  ASSERT_EQ(loading->screenModel(), start);
  const auto built = loading->objects();
  ASSERT_EQ(built.size(), 4u);
  EXPECT_NE(loading->fullscreenButton(), nullptr);
  EXPECT_EQ(loading->soundController()->musicButtons().size(), 1u);
  for (int draw = 0; draw < 5; ++draw) step(1.0f / 60.0f);
  EXPECT_EQ(loading->objects(), built) << "built once";
  EXPECT_EQ(log.count("[KXPScreenUi] - loading screen \"KXPScreenStart\": the document's screen is read with its 4 "
                      "objects"),
            1u);

  // Before the document is dropped the screen lets go of everything it built from it; the next read's
  // start screen is taken again.
  loading->returnToPlaceholder();
  EXPECT_TRUE(loading->objects().empty());
  EXPECT_EQ(loading->objectsLayer()->getChildrenCount(), 0u);
  EXPECT_EQ(loading->fullscreenButton(), nullptr);
  EXPECT_TRUE(loading->soundController()->musicButtons().empty());
  EXPECT_FALSE(controller().isRegistered(loading->screenModel()));
  EXPECT_EQ(loading->screenKey(), KXPScreenNavigator::kStartScreenKey);
  controller().clean();
  done = 0;
  step(1.0f / 60.0f);
  EXPECT_TRUE(loading->objects().empty());
  step(1.0f / 60.0f);
  EXPECT_EQ(loading->screenModel(), start);
  EXPECT_EQ(loading->objects().size(), 4u);
  for (const auto& [model, node] : loading->objects()) EXPECT_TRUE(controller().isRegistered(model));
}

TEST_F(UiScreenTest, TheStartScreenPlaysTheDocumentsStartMusicEvenWhenItShowsNothingOfIt) {
  KXPScreenUi::setDataLoader(nullptr);
  auto* loading = dynamic_cast<KXPScreenUi*>(showNavigatorScene());
  ASSERT_NE(loading, nullptr);
  KXModelScreen* start = makeScreen(KXPScreenNavigator::kStartScreenKey);
  KXModelSound* music = sound();
  start->setMusic(music);
  // What the loader does once the document is read.
  loading->playMusic();
  EXPECT_NE(loading->screenModel(), start);
  EXPECT_EQ(loading->screenModel()->music(), music);
  EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying());
}

TEST_F(UiScreenTest, WindowModeButtonsShowTheOtherModeAndSwapOnPress) {
  for (const bool fullscreen : {false, true}) {
    const std::string key = fullscreen ? "Options in full screen" : "Options in a window";
    KXModelScreen* model = makeScreen(key);
    button(model, "Full", "kFullscreen");
    button(model, "Window", "kWindowed");
    store()->setFullscreen(fullscreen);
    KXPScreenUi* options = showUi(key);
    ASSERT_NE(options->fullscreenButton(), nullptr);
    ASSERT_NE(options->windowedButton(), nullptr);
    EXPECT_EQ(options->fullscreenButton()->isVisible(), !fullscreen);
    EXPECT_EQ(options->windowedButton()->isVisible(), fullscreen);
    pressed(options, fullscreen ? "Window" : "Full");
    EXPECT_EQ(store()->isFullscreen(), !fullscreen);
    EXPECT_EQ(options->fullscreenButton()->isVisible(), fullscreen);
    EXPECT_EQ(options->windowedButton()->isVisible(), !fullscreen);
  }
  // One of the two alone is fine.
  button(makeScreen("Video"), "Full", "kFullscreen");
  KXPScreenUi* video = showUi("Video");
  EXPECT_EQ(video->windowedButton(), nullptr);
  pressed(video, "Full");
}

TEST_F(UiScreenTest, NavigationButtonsFollowTheirLinks) {
  buildFlow();
  KXModelScreen* menuModel = makeScreen("Menu", 0, 15);
  button(menuModel, "Options", "kNoAction");
  button(menuModel, "Nowhere", "kNoAction");
  button(menuModel, "Back", "kBackButton");
  navigator().followUILink("Load", false);
  auto* menu = dynamic_cast<KXPScreenUi*>(showNavigatorScene());
  ASSERT_NE(menu, nullptr);

  // A button linked to nothing: one line, and the screen comes out of its close state.
  LogCapture log;
  pressed(menu, "Nowhere");
  EXPECT_EQ(menu->animationState(), KXPScreen::kCloseState);
  for (int i = 0; i < 6; ++i) step(0.1f);
  EXPECT_EQ(log.count("button \"Nowhere\" leads nowhere"), 1u);
  EXPECT_EQ(menu->animationState(), KXPScreen::kIdleState);
  EXPECT_EQ(running(), menu);

  // Back from the first screen: the stack stays and so does the screen.
  pressed(menu, "Back");
  for (int i = 0; i < 6; ++i) step(0.1f);
  EXPECT_EQ(log.count("back from the first screen"), 1u);
  EXPECT_EQ(navigator().currentUiName(), "Menu");
  EXPECT_EQ(running(), menu);

  // A UI link builds the next screen's scene.
  pressed(menu, "Options");
  for (int i = 0; i < 8; ++i) step(0.1f);
  ASSERT_NE(running(), nullptr);
  EXPECT_EQ(running()->screenKey(), "Options");
  EXPECT_EQ(navigator().uiStack(), (std::vector<std::string>{"Menu", "Options"}));
}

TEST_F(UiScreenTest, ASceneLinkRestartsTheNewFieldUnlessTheButtonKeepsTheCheckpoint) {
  buildFlow();
  KXModelScreen* menuModel = makeScreen("Menu");
  button(menuModel, "Play", "kNoAction");
  button(menuModel, "Resume", KXModelObjectButton::kStartCheckpointButton);
  makeScreen("HUD");
  for (const char* name : {"Resume", "Play"}) {
    navigator().switchTo("", "Menu", false);
    KXPScreenUi* menu = dynamic_cast<KXPScreenUi*>(showNavigatorScene());
    checkpointForKey("Forest").position = CCPoint(300.0f, 40.0f);
    pressed(menu, name);
    step(0.0f);
    auto* field = dynamic_cast<KXPScreenScene*>(running());
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field->screenKey(), "Forest");
    ASSERT_NE(field->overlay(), nullptr);
    EXPECT_EQ(field->overlay()->screenKey(), "HUD");
    EXPECT_EQ(field->overlay()->getZOrder(), KXPScreenScene::kOverlayZ);
    const bool kept = std::string(name) == "Resume";
    EXPECT_EQ(checkpointForKey("Forest").position.x, kept ? 300.0f : 0.0f) << name;
  }
}

TEST_F(UiScreenTest, TheRandomUnlockBuysAnAffordableLockedCharacter) {
  // The first character is the one every player has.
  setKey(character("Starter", 0.0f), "Purchase Method", KXModelAssetCharacter::kFree);
  character("Cheap", 80.0f);
  character("Dear", 150.0f);
  button(makeScreen("Shop"), "Unlock", "kUnlockCharacter");
  KXScoreRecord& global = scoreRecordForKey("");
  global.coins.total = 100;
  global.coins.current = 100;
  KXPScreenUi* shop = showUi("Shop");
  // Showing the screen took the current coins back to the snapshot.
  global.coins.current = 100;
  shop->updateUnlockCharacterButton();
  KXPObjectButton* unlock = shop->buttonWithKey("kUnlockCharacter");
  EXPECT_TRUE(unlock->isVisible());

  pressed(shop, "Unlock");
  EXPECT_TRUE(store()->isCharacterUnlocked(1));
  EXPECT_FALSE(store()->isCharacterUnlocked(2));
  EXPECT_EQ(store()->selectedCharacter(), 1);
  EXPECT_EQ(global.coins.total, 20);
  EXPECT_EQ(global.coins.current, 20);
  EXPECT_FALSE(unlock->isVisible());

  // Nothing is affordable now: nothing changes.
  pressed(shop, "Unlock");
  EXPECT_FALSE(store()->isCharacterUnlocked(2));
  EXPECT_EQ(global.coins.total, 20);
}

TEST_F(UiScreenTest, ControlButtonsDriveTheInputControllerSharedAtThePress) {
  KXModelScreen* model = makeScreen("Pad");
  button(model, "Jump", "kCharacterJumpButton");
  button(model, "Use", "kInputControllerActionButton");
  // Built while a field's controller is the shared one; that controller goes before the press.
  new KXPInputController();
  LogCapture log;
  KXPScreenUi* pad = showUi("Pad");
  EXPECT_EQ(log.count("---------- register button with ID: "), 1u);
  KXPInputController::purgeSharedInstance();

  FakeSubscriber jumps;
  FakeSubscriber uses;
  KXPInputController::sharedInstance()->subscribeAction(KXInputActionJump, &jumps,
                                                        callfuncO_selector(FakeSubscriber::heard), 0);
  KXPInputController::sharedInstance()->subscribeAction(KXInputActionButtonPressed, &uses,
                                                        callfuncO_selector(FakeSubscriber::heard), 0);
  KXPInputController::sharedInstance()->subscribeAction(KXInputActionButtonReleased, &uses,
                                                        callfuncO_selector(FakeSubscriber::heard), 0);
  KXPObjectButton* jump = pad->buttonWithKey("kCharacterJumpButton");
  KXPObjectButton* use = pad->buttonWithKey("kInputControllerActionButton");
  jump->selected();
  jump->unselected();
  use->selected();
  use->unselected();
  EXPECT_EQ(jumps.senders, (std::vector<CCObject*>{nullptr, nullptr}));
  EXPECT_EQ(uses.senders, (std::vector<CCObject*>{use, use}));
  KXPInputController::sharedInstance()->unsubscribeTarget(&jumps);
  KXPInputController::sharedInstance()->unsubscribeTarget(&uses);
}

TEST_F(UiScreenTest, TheResetButtonResetsProgressAtOnce) {
  button(makeScreen("Options"), "Reset", "kResetButton");
  scoreRecordForKey("Forest").coins.total = 12;
  checkpointForKey("Forest").position = CCPoint(1.0f, 2.0f);
  lockState("Level 2") = false;
  store()->setSelectedCharacter(2);
  KXPScreenUi* options = showUi("Options");
  pressed(options, "Reset");
  EXPECT_EQ(scoreRecordCount(), 0u);
  EXPECT_EQ(checkpointCount(), 0u);
  EXPECT_FALSE(hasLockState("Level 2"));
  EXPECT_EQ(store()->selectedCharacter(), 0);
}

TEST_F(UiScreenTest, SmallerOperations) {
  KXModelScreen* model = makeScreen("Over");
  button(model, "Again", "kNoAction");
  button(model, "Menu", "kNoAction");
  // An observer of another event than the game over.
  setKey(place(model, "KXModelObjectEventObserver"), "Event Type", "kScoreSessionPoints");
  KXPScreenUi* over = showUi("Over");
  EXPECT_EQ(over->gameOverObserverName(), "");
  over->setButtonsEnabled(false);
  for (KXPObjectButton* each : over->allButtons()) EXPECT_FALSE(each->isEnabled());
  over->setButtonsEnabled(true);
  for (KXPObjectButton* each : over->allButtons()) EXPECT_TRUE(each->isEnabled());
  LogCapture log;
  KXPInputController::sharedInstance()->keyBackClicked();
  EXPECT_EQ(log.count("[KXPScreenUi] keyBackClicked"), 1u);
}
