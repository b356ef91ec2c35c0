/*
 * Puts event observers on screens, runs frames and checks which screen ends up shown, what was
 * logged and what was counted or scored. An observer's name is the name of the link it follows
 * from its screen's UI node, so a test first builds the screens and the links between their nodes,
 * then sets the observer's attributes and only then shows the screen or plays the field. Outside a
 * field the result is read from the navigator through shownUi(); for a running field it is the
 * overlay's key, read through overlayKey(). Where a table drives a test, its rows share one
 * controller, so each row sets its own scores, selection or screen before it runs.
 */
#include "runtime/ui/KXPObjectEventObserver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "runtime/screens/KXPScreenUi.h"
#include "runtime/ui/KXPObjectButton.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"
#include "tests/runtime/support/FieldTestSupport.h"
#include "tests/runtime/support/RuntimeCharacters.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace field_testing;
using runtime_testing::setBool;
using runtime_testing::setFloat;
using runtime_testing::setKey;
using testing_support::LogCapture;

namespace {

using Observer = KXModelObjectEventObserver;

// Helpers over FieldTest that place an observer, find the node its links start from and read back
// the outcome.
class EventObserverTest : public FieldTest {
 protected:
  // An observer of that Name and event type on the screen.
  static Observer* observer(KXModelScreen* screen, const std::string& name, const std::string& type) {
    auto* made = dynamic_cast<Observer*>(place(screen, Observer::kClassName));
    made->nameAttribute()->setValue(name);
    setKey(made, "Event Type", type);
    return made;
  }
  // The UI node of the screen key that the field's flow made (or a new one).
  KXNode* uiNodeOf(const std::string& key) {
    // Called for its side effect: the nodes of the field's flow have to exist before the search,
    // or a second node would be made for a screen such as the HUD.
    field();
    for (KXModel* model : controller().modelsOfClass(KXNodeUI::kClassName)) {
      auto* node = dynamic_cast<KXNode*>(model);
      // A node may have no linked model, so that is tested before the key is read. The match is by
      // the key of the screen, not by the name of the node.
      if (node != nullptr && node->linkedModel() != nullptr && node->linkedModel()->key() == key) return node;
    }
    return uiNode(key);
  }
  // Null both for a missing screen and for a model whose runtime object is not an observer, so
  // callers assert on it before use.
  static KXPObjectEventObserver* runtimeOf(const KXPScreen* screen, const Observer* model) {
    return screen != nullptr ? dynamic_cast<KXPObjectEventObserver*>(screen->objectForModel(model)) : nullptr;
  }
  // Without an overlay the key is empty, so a comparison fails with a readable message instead of
  // reading through null.
  static std::string overlayKey(const KXPScreenScene* field) {
    return field->overlay() != nullptr ? field->overlay()->screenKey() : std::string();
  }
  std::string shownUi() { return navigator().currentUiName(); }
};

}  // namespace

// One observer is given each event type in turn, and the score it names is moved from just below
// the limit to the limit or just past it. The first step must leave "Watch" up, the second must
// bring "Goal".
TEST_F(EventObserverTest, AScoreLimitFiresOnTheValueItNamesOnceThatValueReachesTheLimit) {
  makeScreen("Watch");
  makeScreen("Goal");
  link(uiNodeOf("Watch"), "Reached", uiNodeOf("Goal"));
  Observer* watcher = observer(KXModelScreen::screenForKey("Watch"), "Reached", "kScoreSessionPoints");
  // 9.5: an int comparison, or a limit cut to an int, fires at 9 already.
  setFloat(watcher, "Limit Number", 9.5f);
  using Set = std::function<void(KXScoreRecord&, float)>;
  // The distances are floats and the others ints, so the pairs around 9.5 differ: 9.49 and 9.5
  // show that an equal value counts as reached, 9 and 10 are the nearest whole numbers on either
  // side.
  const struct Row {
    const char* type;
    Set set;
    float below;
    float reached;
    const char* line;
  } rows[] = {
      {"kScoreSessionDistance", [](KXScoreRecord& r, float v) { r.distance.current = v; }, 9.49f, 9.5f,
       "got session distance limit"},
      {"kScoreSessionPoints", [](KXScoreRecord& r, float v) { r.points.current = static_cast<int>(v); }, 9, 10,
       "got session points limit"},
      {"kScoreSessionCoins", [](KXScoreRecord& r, float v) { r.coins.current = static_cast<int>(v); }, 9, 10,
       "got session coins limit"},
      {"kScoreTotalDistance", [](KXScoreRecord& r, float v) { r.distance.total = v; }, 9.49f, 9.5f,
       "got total distance limit"},
      {"kScoreTotalPoints", [](KXScoreRecord& r, float v) { r.points.total = static_cast<int>(v); }, 9, 10,
       "got total points limit"},
      {"kScoreTotalCoins", [](KXScoreRecord& r, float v) { r.coins.total = static_cast<int>(v); }, 9, 10,
       "got total coins limit"},
      {"kScoreBestDistance", [](KXScoreRecord& r, float v) { r.distance.best = v; }, 9.49f, 9.5f,
       "got best distance limit"},
      {"kScoreBestPoints", [](KXScoreRecord& r, float v) { r.points.best = static_cast<int>(v); }, 9, 10,
       "got best points limit"},
      {"kScoreBestCoins", [](KXScoreRecord& r, float v) { r.coins.best = static_cast<int>(v); }, 9, 10,
       "got best coins limit"},
  };
  for (const Row& row : rows) {
    setKey(watcher, "Event Type", row.type);
    resetScores();
    // Every other value past the limit: an observer that looks at the wrong one fires at once.
    for (const Row& other : rows) other.set(currentWorldScoreRecord(), 20.0f);
    // Has to come after the loop above, which wrote 20 to this row's own score too.
    row.set(currentWorldScoreRecord(), row.below);
    // A new capture for each row, so the count of one below covers this row alone.
    LogCapture log;
    showUi("Watch");
    step(1.0f / 60.0f);
    EXPECT_EQ(shownUi(), "Watch") << row.type;
    row.set(currentWorldScoreRecord(), row.reached);
    step(1.0f / 60.0f);
    EXPECT_EQ(shownUi(), "Goal") << row.type;
    EXPECT_EQ(log.count(std::string("[KXPObjectEventObserver] an event observer ") + row.line), 1u) << row.type;
  }
}

// With two plays before the redirect, showings 1 and 2 stay on "Rest Stop" and raise its count to
// 1 and 2. Showing 3 finds the count at 2 and goes to "Goal" without adding to it.
TEST_F(EventObserverTest, ARedirectCountsTheShowingsOfItsScreenThenRedirectsFromTheNextOn) {
  makeScreen("Rest Stop");
  makeScreen("Goal");
  link(uiNodeOf("Rest Stop"), "Go On", uiNodeOf("Goal"));
  Observer* redirect = observer(KXModelScreen::screenForKey("Rest Stop"), "Go On", Observer::kSecondPlay);
  setFloat(redirect, "Plays Before Redirect", 2);
  for (int showing = 1; showing <= 3; ++showing) {
    // Leaving for another screen first makes the next call a new showing of "Rest Stop".
    showUi("Goal");
    KXPScreen* shown = showUi("Rest Stop");
    // Two frames, so that a count raised at each update would show up as more than one for a
    // showing.
    frames(2);
    if (showing < 3) {
      KXPObjectEventObserver* watching = runtimeOf(shown, redirect);
      ASSERT_NE(watching, nullptr);
      EXPECT_FALSE(watching->isArmed()) << "the scene's first update evaluated it";
      EXPECT_EQ(shownUi(), "Rest Stop") << showing;
      EXPECT_EQ(store()->screenPlayedCount("Rest Stop"), showing) << "counted once per showing";
    } else {
      // At once, from the first update of the new scene.
      EXPECT_EQ(shown->screenKey(), "Goal");
      EXPECT_EQ(store()->screenPlayedCount("Rest Stop"), 2) << "a redirect does not count";
    }
  }
}

// The example's rest stop: a screen jump of the field pauses it under the rest-stop overlay the first
// time; from then on the overlay sends the runner back to the HUD at once, the field running again.
TEST_F(EventObserverTest, ARedirectOverARunningFieldResumesItFromInsideTheOverlaySwap) {
  makeScreen("Rest Stop");
  KXModelScreenScene* scene = field();
  KXNode* sceneNodeOfField = nullptr;
  // The jump starts from the field's scene node, not from a UI node, so that node is looked up by
  // the scene it links to.
  for (KXModel* model : controller().modelsOfClass(KXNodeScene::kClassName)) {
    auto* node = dynamic_cast<KXNode*>(model);
    if (node != nullptr && node->linkedModel() == scene) sceneNodeOfField = node;
  }
  ASSERT_NE(sceneNodeOfField, nullptr);
  link(sceneNodeOfField, "Rest Stop", uiNodeOf("Rest Stop"));
  link(uiNodeOf("Rest Stop"), "Go On", uiNodeOf("HUD"));
  // "Plays Before Redirect" is left at its default. The checks below need that default to be one:
  // the first showing is counted, the second redirects.
  Observer* redirect = observer(KXModelScreen::screenForKey("Rest Stop"), "Go On", Observer::kSecondPlay);
  // Switched off so that the redirect also lets the field run again. The jump itself pauses the
  // field, as the first showing proves.
  setBool(redirect, "Pause Current World", false);
  section(1000.0f, 0.0f, -1.0f, true);
  KXPScreenScene* running = play();

  // The overlay and the pause are checked straight after the call, before a frame runs, so both
  // must be in place when it returns.
  running->jumpToScreen("Rest Stop", true, false, true);
  EXPECT_EQ(overlayKey(running), "Rest Stop");
  EXPECT_TRUE(running->isPaused());
  frames(3);
  EXPECT_EQ(overlayKey(running), "Rest Stop") << "the first showing only counts";
  EXPECT_EQ(store()->screenPlayedCount("Rest Stop"), 1);

  // Ends the first showing by hand: follow the link to the HUD, let the field run, then rebuild
  // the overlay for the UI now current. Without this the second jump would not start from a
  // running field under the HUD.
  ASSERT_TRUE(navigator().followUILink("Go On", false));
  running->setPaused(false);
  running->rebuildOverlayUi();
  frames(3);
  running->jumpToScreen("Rest Stop", true, false, true);
  // No frame has run since the jump, so the redirect took place within the call, while the overlay
  // was being exchanged. The frames after it check that nothing brings the rest stop back.
  EXPECT_EQ(overlayKey(running), "HUD");
  EXPECT_FALSE(running->isPaused());
  frames(3);
  EXPECT_EQ(overlayKey(running), "HUD");
  EXPECT_EQ(store()->screenPlayedCount("Rest Stop"), 1);
}

// A section is the last one when no later section belongs to the same screen. The picks cover both
// answers and the ids that lead to no section at all.
TEST_F(EventObserverTest, ALastSceneObserverFiresOnlyForTheLastSectionOfItsScreen) {
  makeScreen("Map");
  makeScreen("Goal");
  link(uiNodeOf("Map"), "Finale", uiNodeOf("Goal"));
  observer(KXModelScreen::screenForKey("Map"), "Finale", Observer::kLastScene);
  // Makes a section under a screen id and returns its own id as an int, the form in which the
  // navigator takes the selection. The order of the calls is the order of the sections.
  auto sectionOf = [this](int screenId) {
    auto* made = dynamic_cast<KXModelLevelSection*>(controller().createModel(KXModelLevelSection::kClassName));
    made->setParentScreenId(screenId);
    return static_cast<int>(made->id());
  };
  const int first = sectionOf(7);
  const int last = sectionOf(7);
  // A section of another screen afterwards does not follow the last one of screen 7.
  const int otherScreen = sectionOf(8);
  // The id of a real model of another class, so the lookup finds something that is not a section.
  // 999999 below stands for an id that finds nothing.
  const int notASection = static_cast<int>(KXModelScreen::screenForKey("Map")->id());
  const struct Row {
    const char* what;
    int picked;
    bool fires;
  } rows[] = {
      {"none picked", 0, false},
      {"a section follows", first, false},
      {"the last of its screen", last, true},
      {"alone on its screen", otherScreen, true},
      {"an unknown id", 999999, false},
      {"not a section", notASection, false},
  };
  for (const Row& row : rows) {
    LogCapture log;
    // Leaves "Map" before the pick, so that showing it afterwards starts a new scene and a new
    // observer, which reads the selection just set.
    showUi("Goal");
    navigator().setSelectedLevelSectionId(row.picked);
    showUi("Map");
    frames(3);
    EXPECT_EQ(shownUi(), row.fires ? "Goal" : "Map") << row.what;
    EXPECT_EQ(log.count("[KXPObjectEventObserver] Got \"Last Scene\" event in observer"), row.fires ? 1u : 0u)
        << row.what;
  }
}

// The HUD's game-over observer is what brings the game-over screen once the countdown of a field without
// a living character ends.
TEST_F(EventObserverTest, TheHudsGameOverObserverOpensItsScreenWhenTheCountdownEnds) {
  makeScreen("Over");
  link(uiNodeOf("HUD"), "Game Over", uiNodeOf("Over"));
  Observer* gameOver = observer(KXModelScreen::screenForKey("HUD"), "Game Over", Observer::kGameOver);
  KXModelLevelSection* start = section(1000.0f, 0.0f, -1.0f, true);
  character(start, CCPoint(100.0f, 100.0f));
  // Counted at 60 frames a second, the first 25 frames are about 0.42 s, still inside the delay of
  // 0.5 s. Ten more make about 0.58 s, past it.
  setFloat(characterAsset(), "Game Over Delay", 0.5f);
  {
    LogCapture log;
    KXPScreenScene* running = play();
    ASSERT_NE(running->overlay(), nullptr);
    EXPECT_EQ(running->overlay()->gameOverObserverName(), "Game Over");
    ASSERT_EQ(running->inputController()->characters().size(), 1u);
    // The field holds a single character, so its dying leaves no living one and starts the
    // countdown.
    running->inputController()->characters().front()->characterObject()->setState(KXPObjectStateDying);
    frames(25);
    EXPECT_EQ(overlayKey(running), "HUD") << "the countdown runs for half a second";
    frames(10);
    EXPECT_TRUE(running->isGameOver());
    EXPECT_EQ(overlayKey(running), "Over");
    EXPECT_TRUE(running->isPaused()) << "\"Pause Current World\" is on";
    // The game over still stands during these frames. The count of one below shows that the
    // observer does not answer it again.
    frames(10);
    EXPECT_EQ(log.count("[KXPObjectEventObserver] Got Game OVER in observer"), 1u);
    // Leaves the field, so that the play() below starts from a new one.
    showUi("Menu");
  }
  // Off, the observer resumes a field that something else paused.
  setBool(gameOver, "Pause Current World", false);
  KXPScreenScene* running = play();
  // Sets the game over directly, without a character or a countdown, and pauses the field as
  // something else might.
  running->setGameOver(true);
  running->setPaused(true);
  // One frame is enough even though the field is paused: the observer sits on the overlay and is
  // still updated.
  frames(1);
  EXPECT_EQ(overlayKey(running), "Over");
  EXPECT_FALSE(running->isPaused());
}

// The whole way with the player's own character: one life, spent; the game-over screen the HUD's
// observer opens; its checkpoint button brings a new runner to the checkpoint with the HUD again.
TEST_F(EventObserverTest, AGameOverScreenOpenedByTheObserverRestartsARealRunnerAtTheCheckpoint) {
  // Has to be in place before play() builds the section, so that the placed character becomes a
  // KXPObjectAssetCharacter, with the real spending of lives and restart.
  KXPObjectAssetFactory::replaceMaker(
      KXModelObjectAssetCharacter::kClassName, [](KXModelObjectAsset* model) -> KXPObjectAsset* {
        return KXPObjectAssetCharacter::create(dynamic_cast<KXModelObjectAssetCharacter*>(model));
      });
  KXModelAssetCharacter* runner = runtime_testing::characterAsset(40.0f, 40.0f);
  setFloat(runner, "Game Over Delay", 0.5f);
  auto* lives = dynamic_cast<KXModelComponentHealth*>(controller().createModel(KXModelComponentHealth::kClassName));
  lives->setRemainingLives(1);
  runner->addComponent(lives);
  // The store keeps the selection as the character's index within its class, not as its id.
  store()->setSelectedCharacter(controller().indexInClass(runner));
  KXModelLevelSection* start = section(3000.0f, 0.0f, -1.0f, true);
  start->addChild(runtime_testing::placedCharacter(runner, CCPoint(100.0f, 61.0f)));
  // Ground for the runner, both at the start and at the checkpoint.
  unit(start, CCPoint(1000.0f, 20.0f), 2000.0f, 40.0f);
  makeScreen("Over");
  button(KXModelScreen::screenForKey("Over"), "From Checkpoint", "kRestartCheckpointButton");
  link(uiNodeOf("HUD"), "Game Over", uiNodeOf("Over"));
  observer(KXModelScreen::screenForKey("HUD"), "Game Over", Observer::kGameOver);

  KXPScreenScene* running = play();
  frames(30);
  // The checkpoint is 500 to the right of the start at x 100, so the position check below tells a
  // restart here from one at the start of the section.
  running->setCheckpoint(CCPoint(600.0f, 61.0f), static_cast<int>(start->id()));
  const auto& characters = running->inputController()->characters();
  ASSERT_EQ(characters.size(), 1u);
  // Kept to be compared with the runner that follows. After the restart only its address is used.
  KXPObject* first = characters.front()->characterObject();
  first->setState(KXPObjectStateDying);
  // About 0.67 s, past the delay of 0.5 s, so the last life is spent and the observer has opened
  // "Over".
  frames(40);
  EXPECT_EQ(lives->remainingLives(), 0);
  EXPECT_TRUE(running->isGameOver());
  ASSERT_EQ(overlayKey(running), "Over");
  KXPObjectButton* fromCheckpoint = running->overlay()->buttonWithKey("kRestartCheckpointButton");
  ASSERT_NE(fromCheckpoint, nullptr);
  EXPECT_TRUE(fromCheckpoint->isEnabled()) << "the game over disabled the HUD's buttons, not these";
  // The calls a touch makes on a button, in order: pressed, released, activated.
  fromCheckpoint->selected();
  fromCheckpoint->unselected();
  fromCheckpoint->activate();
  frames(2);
  EXPECT_FALSE(running->isGameOver());
  EXPECT_EQ(overlayKey(running), "HUD");
  // Asked from the field again, because the restart replaces the characters.
  ASSERT_EQ(running->inputController()->characters().size(), 1u);
  KXPObject* again = running->inputController()->characters().front()->characterObject();
  EXPECT_NE(again, first);
  EXPECT_EQ(again->state(), KXPObjectStateIdle);
  EXPECT_NEAR(again->getPositionX(), 600.0f, 1.0f);
  // Half a second later the runner must still be at the checkpoint, idle in a field that runs.
  frames(30);
  EXPECT_FALSE(running->isPaused()) << "the restart let the field run again";
  EXPECT_NEAR(again->getPositionX(), 600.0f, 1.0f);
}

// Leaving for another scene: "kStartCheckpointEvent" keeps the checkpoint of the world it leads to;
// every event but the game over keeps the scores of the world it leaves as their snapshots, the game over
// takes them back to the snapshots.
TEST_F(EventObserverTest, TheFunctionAndTheEventDecideTheRestartAndTheScoreSnapshots) {
  KXModelScreenScene::sceneForKey("Elsewhere");
  KXNode* elsewhere = sceneNode("Elsewhere");
  link(uiNodeOf("HUD"), "Leave", elsewhere);
  Observer* leave = observer(KXModelScreen::screenForKey("HUD"), "Leave", Observer::kGameOver);
  section(1000.0f, 0.0f, -1.0f, true);
  const struct Row {
    const char* type;
    const char* function;
    bool checkpointKept;
    float distanceAfter;
    float snapshotAfter;
  } rows[] = {
      {Observer::kGameOver, "kNoAction", false, 40.0f, 40.0f},
      {Observer::kGameOver, "kStartCheckpointEvent", true, 40.0f, 40.0f},
      {"kScoreSessionDistance", "kNoAction", false, 100.0f, 100.0f},
  };
  for (const Row& row : rows) {
    setKey(leave, "Event Type", row.type);
    setFloat(leave, "Limit Number", 50.0f);
    setKey(leave, "Function", row.function);
    KXPScreenScene* running = play();
    // Written again for each row, since a row without "kStartCheckpointEvent" loses it, and before
    // the frame in which the observer fires.
    checkpointForKey("Elsewhere").position = CCPoint(300.0f, 40.0f);
    KXScoreRecord& world = scoreRecordForKey("Field");
    // snapshotValue() gives a snapshot that can be written to, while snapshot() further down may
    // be null and is therefore asserted first.
    world.distance.snapshotValue().current = 40.0f;
    world.distance.current = 100.0f;
    // One side is made a std::string so that the texts are compared and not the pointers.
    if (row.type == std::string(Observer::kGameOver)) running->setGameOver(true);
    frames(1);
    EXPECT_EQ(navigator().sceneName(), "Elsewhere") << row.type << " " << row.function;
    EXPECT_EQ(checkpointForKey("Elsewhere").position.equals(CCPoint(300.0f, 40.0f)), row.checkpointKept)
        << row.function;
    ASSERT_NE(world.distance.snapshot(), nullptr);
    EXPECT_FLOAT_EQ(world.distance.current, row.distanceAfter) << row.type;
    EXPECT_FLOAT_EQ(world.distance.snapshot()->current, row.snapshotAfter) << row.type;
    frames(1);
    showUi("Menu");
  }
}

// Two kinds of row: settings that keep the observer from leaving the screen, and play counts of
// zero or less, with which it leaves at the first showing. Each must write its line once in 30
// frames, not once a frame.
TEST_F(EventObserverTest, SettingsThatCannotWorkAndLinksThatLeadNowhereAreReportedOnce) {
  makeScreen("Goal");
  // Five coins are past the limit of 1 in the "Nowhere" row, so that observer fires and finds no
  // link. Against the NaN limit a test such as "not below the limit" would be true, which is what
  // that row guards against.
  scoreRecordForKey("").coins.total = 5;
  const struct Row {
    const char* what;
    const char* name;
    const char* type;
    float limit;
    float plays;
    const char* line;  // written once
    bool fires;
  } rows[] = {
      {"an unknown event type", "Reached", "kScoreWeekly", 0.0f, 1.0f, "event type \"kScoreWeekly\" is none", false},
      {"a limit that is not a number", "Reached", "kScoreTotalCoins", NAN, 1.0f,
       "\"Limit Number\" is nan, not a finite number", false},
      {"a link that leads nowhere", "Nowhere", "kScoreTotalCoins", 1.0f, 1.0f,
       "observer \"Nowhere\": no link of that name leads anywhere from \"Watch 2\"", false},
      {"no play before the redirect", "Reached", Observer::kSecondPlay, 0.0f, 0.0f,
       "\"Plays Before Redirect\" is 0; every showing of the screen redirects", true},
      {"a negative count of plays", "Reached", Observer::kSecondPlay, 0.0f, -3.0f, "\"Plays Before Redirect\" is -3",
       true},
  };
  int index = 0;
  for (const Row& row : rows) {
    // A screen of its own for each row keeps the play counts apart. The index also explains "Watch
    // 2" in the expected line: the "Nowhere" row is the third.
    const std::string key = "Watch " + std::to_string(index++);
    link(uiNodeOf(key), "Reached", uiNodeOf("Goal"));
    Observer* made = observer(makeScreen(key), row.name, row.type);
    setFloat(made, "Limit Number", row.limit);
    setFloat(made, "Plays Before Redirect", row.plays);
    // Opened before the screen is shown, so that a report made while the observer is being built
    // is caught as well.
    LogCapture log;
    showUi(key);
    frames(30);
    EXPECT_EQ(log.count(row.line), 1u) << row.what << "\n" << log.text();
    EXPECT_EQ(shownUi(), row.fires ? "Goal" : key) << row.what;
    // Zero for the redirecting rows too: a count of 0 already meets a setting of 0 or -3, and a
    // redirect is not counted as a play.
    EXPECT_EQ(store()->screenPlayedCount(key), 0) << row.what;
    const bool leadsNowhere = std::string(row.name) == "Nowhere";
    if (!row.fires) {
      // The "Nowhere" observer does reach its limit and says so once; the unknown type and the NaN
      // limit never get that far.
      EXPECT_EQ(log.count("an event observer got total coins limit"), leadsNowhere ? 1u : 0u) << row.what;
    }
  }
}
