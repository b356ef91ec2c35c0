#include "player/app/KXPDataLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/player/support/AppTestSupport.h"
#include "tests/support/LogCapture.h"

using testing_support::LogCapture;

namespace {

const char* const kStartError = "ERROR! Failed to find ScreenScene attached to Start scene";

class DataLoaderTest : public player_testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_loader.restart();
  }

  // Steps until the stage leaves the document (or a step limit); answers the steps taken.
  int readDocument() {
    int steps = 0;
    while (m_loader.stage() == KXPDataLoader::Stage::kDocument && steps < 1000) {
      m_loader.step();
      ++steps;
    }
    return steps;
  }
  // Steps until the loader is back at the document (a first scene shown) or idle.
  void finishLoading() {
    for (int i = 0; i < 100 && m_loader.stage() != KXPDataLoader::Stage::kDocument &&
                    m_loader.stage() != KXPDataLoader::Stage::kStalled;
         ++i) {
      m_loader.step();
    }
  }
  static KXModelController& models() { return *KXModelController::sharedInstance(); }

  KXPDataLoader m_loader;
};

// The lines of the log that contain one of the needles, in order.
std::vector<std::string> linesWith(const LogCapture& log, const std::vector<std::string>& needles) {
  std::vector<std::string> found;
  for (const std::string& line : log.lines()) {
    for (const std::string& needle : needles) {
      if (line.find(needle) != std::string::npos) {
        found.push_back(needle);
        break;
      }
    }
  }
  return found;
}

// The lines that are exactly the text.
size_t exactly(const LogCapture& log, const std::string& text) {
  size_t count = 0;
  for (const std::string& line : log.lines()) count += line == text ? 1 : 0;
  return count;
}

}  // namespace

TEST_F(DataLoaderTest, EachStepReadsOneFileAndTheCompletionRunsInItsOrderWithTheAtlasesAtFixedSteps) {
  models().createModel(KXModelGeneralSettings::kClassName);
  KXNode* start = startNode();
  lead(start, "Load", uiNode("Menu"));
  const unsigned int firstAtlas = models().createModel("KXModelAtlas")->id();
  const unsigned int secondAtlas = models().createModel("KXModelAtlas")->id();
  auto* purchase = dynamic_cast<KXModelObjectButtonPurchase*>(models().createModel(KXModelObjectButtonPurchase::kClassName));
  const int files = writeGameFolder();

  // One file a step; the step after the last file finds the document complete.
  LogCapture log;
  int steps = 0;
  while (m_loader.stage() == KXPDataLoader::Stage::kDocument) {
    log.clear();
    m_loader.step();
    ++steps;
    const bool complete = m_loader.stage() != KXPDataLoader::Stage::kDocument;
    ASSERT_EQ(log.count("load data("), complete ? 0u : 1u) << "step " << steps;
    ASSERT_LE(steps, files + 1);
  }
  EXPECT_EQ(steps, files + 1);
  EXPECT_EQ(models().loadingProgress(), 100);
  EXPECT_TRUE(KXPSettingsController::sharedInstance()->isLoaded());

  purchase = dynamic_cast<KXModelObjectButtonPurchase*>(models().firstModelOfClass(KXModelObjectButtonPurchase::kClassName));
  ASSERT_NE(purchase, nullptr);
  const int counter = purchase->intervalCounter();
  purchase->countDown();

  // An atlas's frames come six steps after its decode started, one decode started a step.
  log.clear();
  const std::string first = "data/atlases/atlas_ID" + std::to_string(firstAtlas) + ".plist";
  const std::string second = "data/atlases/atlas_ID" + std::to_string(secondAtlas) + ".plist";
  for (int i = 0; i < 6; ++i) m_loader.step();
  EXPECT_EQ(exactly(log, first), 0u);
  m_loader.step();
  EXPECT_EQ(exactly(log, first), 1u);
  EXPECT_EQ(exactly(log, second), 0u);
  m_loader.step();
  EXPECT_EQ(exactly(log, second), 1u);
  EXPECT_EQ(log.count("loading screens"), 0u);
  m_loader.step();
  EXPECT_EQ(log.count("loading screens"), 1u);
  EXPECT_EQ(purchase->intervalCounter(), counter);
  EXPECT_EQ(navigator().currentUiName(), "Menu");
  EXPECT_EQ(m_loader.stage(), KXPDataLoader::Stage::kDocument);
  frame();
  EXPECT_NE(dynamic_cast<player_testing::StandInUi*>(runningScreen()), nullptr);
}

TEST_F(DataLoaderTest, TheCompletingStepRebuildsTheListsReadsProgressAndStartsTheServicesBeforeTheAtlases) {
  models().createModel(KXModelGeneralSettings::kClassName);
  lead(startNode(), "Load", uiNode("Menu"));
  models().createModel("KXModelAtlas");
  auto* health = dynamic_cast<KXModelComponentHealth*>(models().createModel(KXModelComponentHealth::kClassName));
  ASSERT_NE(health, nullptr);
  writeGameFolder();

  LogCapture log;
  readDocument();
  health = dynamic_cast<KXModelComponentHealth*>(models().firstModelOfClass(KXModelComponentHealth::kClassName));
  health->setRemainingLives(health->lives() + 5);
  finishLoading();
  EXPECT_EQ(health->remainingLives(), health->lives());
  const std::vector<std::string> order = linesWith(
      log, {"End loading XML", "[KXPSettingsController] - load complete", "[KXAdController] init Ad Networks",
            "Start Atlas loading", "loading atlas", "loading screens"});
  const std::vector<std::string> expected = {"End loading XML",     "[KXPSettingsController] - load complete",
                                             "[KXAdController] init Ad Networks", "Start Atlas loading",
                                             "loading atlas",       "loading screens"};
  EXPECT_EQ(order, expected);
}

TEST_F(DataLoaderTest, TheFirstSceneIsThePickedSectionElseTheStartLinkToAGameElseToAUi) {
  struct Case {
    const char* what;
    bool loadToGame;  // else to a UI screen
    int pick;         // 0 none, 1 a section of the game screen, 2 an id that names nothing, 3 a section whose screen is gone
    bool gameScene;
    const char* sceneName;
    const char* uiName;
    const char* line;
  } cases[] = {
      {"load link to a UI screen", false, 0, false, "", "Menu", nullptr},
      {"load link to a game screen", true, 0, true, "Forest", "", nullptr},
      {"picked section", false, 1, true, "Cave", "", nullptr},
      {"picked id of nothing", false, 2, false, "", "Menu", "no such section; following the start link"},
      {"picked section without its screen", false, 3, false, "", "Menu", "its game screen is gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    models().clean();
    delete m_navigator;
    m_navigator = new KXPScreenNavigator();
    m_navigator->setHost(&m_host);
    m_loader.restart();

    models().createModel(KXModelGeneralSettings::kClassName);
    KXNode* start = startNode();
    lead(start, "Load", c.loadToGame ? sceneNode("Forest") : uiNode("Menu"));
    KXNode* cave = sceneNode("Cave");
    auto* section = dynamic_cast<KXModelLevelSection*>(models().createModel(KXModelLevelSection::kClassName));
    section->setParentScreenId(static_cast<int>(cave->linkedModel()->id()));
    if (c.pick == 3) section->setParentScreenId(static_cast<int>(start->id()));
    const int sectionId = static_cast<int>(section->id());
    writeGameFolder();
    navigator().setSelectedLevelSectionId(c.pick == 0 ? 0 : c.pick == 2 ? 987654 : sectionId);

    LogCapture log;
    readDocument();
    finishLoading();
    EXPECT_EQ(navigator().sceneName(), c.sceneName);
    EXPECT_EQ(navigator().currentUiName(), c.uiName);
    if (c.line != nullptr) {
      EXPECT_EQ(log.count(c.line), 1u);
    }
    EXPECT_EQ(log.count(kStartError), 0u);
    frame();
    if (c.gameScene) {
      EXPECT_NE(dynamic_cast<player_testing::StandInField*>(runningScreen()), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<player_testing::StandInUi*>(runningScreen()), nullptr);
    }
  }
}

TEST_F(DataLoaderTest, WithoutAStartLinkTheErrorIsLoggedOnceAndTheDocumentIsNotReadAgain) {
  models().createModel(KXModelGeneralSettings::kClassName);
  startNode();
  writeGameFolder();

  LogCapture log;
  readDocument();
  finishLoading();
  EXPECT_EQ(m_loader.stage(), KXPDataLoader::Stage::kStalled);
  for (int i = 0; i < 50; ++i) m_loader.step();
  EXPECT_EQ(log.count(kStartError), 1u);
  EXPECT_EQ(log.count("End loading XML"), 1u);
  EXPECT_EQ(log.count("-- Cleaning"), 0u);
  EXPECT_EQ(models().loadingProgress(), 100);
  EXPECT_EQ(m_host.uiScenes + m_host.gameScenes, 0);
}

TEST_F(DataLoaderTest, AfterAFirstSceneTheNextStepReadsTheDocumentAnew) {
  models().createModel(KXModelGeneralSettings::kClassName);
  lead(startNode(), "Load", uiNode("Menu"));
  const int files = writeGameFolder();
  readDocument();
  finishLoading();
  ASSERT_EQ(m_loader.stage(), KXPDataLoader::Stage::kDocument);
  frame();

  LogCapture log;
  m_loader.step();
  EXPECT_EQ(log.count("-- Cleaning"), 1u);
  EXPECT_LT(models().loadingProgress(), 100);
  EXPECT_EQ(readDocument(), files);  // the rest of the files and the completing step
  finishLoading();
  EXPECT_EQ(log.count("End loading XML"), 1u);
  EXPECT_EQ(log.count("loading screens"), 1u);
}
