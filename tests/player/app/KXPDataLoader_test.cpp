#include "player/app/KXPDataLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/screens/KXPScreenHost.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/player/support/AppTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using testing_support::LogCapture;
using testing_support::TempFolder;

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

namespace {

// The general settings and a few labels: the labels' files hold more than one entry each.
void makeDocumentOfSeveralEntries(int labels) {
  KXModelController& controller = *KXModelController::sharedInstance();
  controller.createModel(KXModelGeneralSettings::kClassName);
  for (int i = 0; i < labels; ++i) {
    auto* label = dynamic_cast<KXModelObject*>(controller.createModel(KXModelObjectLabel::kClassName));
    label->nameAttribute()->setValue("label " + std::to_string(i));
  }
}

// Steps the loader until it leaves the document; answers the log of each step.
std::vector<std::vector<std::string>> stepsOfTheDocument(KXPDataLoader& loader) {
  std::vector<std::vector<std::string>> steps;
  while (loader.stage() == KXPDataLoader::Stage::kDocument && steps.size() < 1000) {
    LogCapture log;
    loader.step();
    steps.push_back(log.lines());
  }
  return steps;
}

size_t countIn(const std::vector<std::string>& lines, const std::string& needle) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&needle](const std::string& line) {
    return line.find(needle) != std::string::npos;
  }));
}

}  // namespace

TEST_F(DataLoaderTest, AFileLargerThanAStepIsMadeOverSeveralStepsAndReadsAsInOneStep) {
  makeDocumentOfSeveralEntries(6);
  lead(startNode(), "Load", uiNode("Menu"));
  const int files = writeGameFolder();

  std::vector<std::string> whole;
  for (const auto& lines : stepsOfTheDocument(m_loader)) whole.insert(whole.end(), lines.begin(), lines.end());
  // Up to the completion: the progress store's lines after it tell its first load from a later one.
  const auto untilComplete = [](std::vector<std::string> lines) {
    lines.erase(std::find(lines.begin(), lines.end(), "End loading XML"), lines.end());
    return lines;
  };
  const size_t modelTotal = models().modelCount();
  models().clean();

  // One entry a step: no step reads more than one file, and the steps inside a file show the
  // progress it began with.
  KXPDataLoader parts(1);
  std::vector<std::string> inParts;
  const std::vector<std::vector<std::string>> steps = stepsOfTheDocument(parts);
  int previous = -1;
  for (const auto& lines : steps) {
    const int now = models().loadingProgress();
    EXPECT_LE(countIn(lines, "load data("), 1u);
    if (countIn(lines, "load data(") == 0 && countIn(lines, "End loading XML") == 0) {
      EXPECT_EQ(now, previous);
    }
    previous = now;
    inParts.insert(inParts.end(), lines.begin(), lines.end());
  }
  EXPECT_GT(steps.size(), static_cast<size_t>(files) + 10);
  EXPECT_EQ(untilComplete(inParts), untilComplete(whole));
  EXPECT_EQ(models().modelCount(), modelTotal);
}

TEST_F(DataLoaderTest, ALoaderRestartedOrDroppedWhileAFileIsReadAheadAndAnotherPartMadeLeavesNothingBehind) {
  makeDocumentOfSeveralEntries(4);
  lead(startNode(), "Load", uiNode("Menu"));
  writeGameFolder();
  const auto intoAFile = [](KXPDataLoader& loader) {
    for (int i = 0; i < 1000 && !models().isInsideFile(); ++i) loader.step();
    ASSERT_TRUE(models().isInsideFile());
  };

  // Dropped: its worker is waited for and what it read is freed.
  {
    KXPDataLoader dropped(1);
    intoAFile(dropped);
  }
  // Restarted with the document dropped: it reads the document anew.
  models().clean();
  KXPDataLoader loader(1);
  intoAFile(loader);
  loader.restart();
  models().clean();
  LogCapture log;
  for (int i = 0; i < 1000 && loader.stage() == KXPDataLoader::Stage::kDocument; ++i) loader.step();
  EXPECT_EQ(log.count("End loading XML"), 1u);
  EXPECT_EQ(models().modelsOfClass(KXModelObjectLabel::kClassName).size(), 4u);
  EXPECT_EQ(log.count("KXModelObjectLabel.0.attributes.xml"), 1u);

  // Restarted with the document kept: the controller goes on with the file it is inside.
  loader.restart();
  models().clean();
  intoAFile(loader);
  loader.restart();
  log.clear();
  for (int i = 0; i < 1000 && loader.stage() == KXPDataLoader::Stage::kDocument; ++i) loader.step();
  EXPECT_EQ(log.count("End loading XML"), 1u);
  EXPECT_EQ(models().modelsOfClass(KXModelObjectLabel::kClassName).size(), 4u);
}

TEST_F(DataLoaderTest, AFileReadAheadIsNotUsedOnceTheGameFolderIsAnother) {
  makeDocumentOfSeveralEntries(3);
  lead(startNode(), "Load", uiNode("Menu"));
  writeGameFolder();
  const std::string labels = "data/KXModelObjectLabel.0.attributes.xml";
  // Until the step that reads the labels' file ahead.
  KXPDataLoader loader(1);
  for (int i = 0; i < 1000 && models().fileAhead("data") != labels; ++i) loader.step();
  ASSERT_EQ(models().fileAhead("data"), labels);

  // The same game in another folder, its labels named otherwise.
  TempFolder other;
  std::filesystem::copy(m_game.path(), other.path(), std::filesystem::copy_options::recursive);
  std::string text = TempFolder::read(m_game.file(labels));
  for (size_t at = text.find(">label "); at != std::string::npos; at = text.find(">label ", at)) {
    text.replace(at, 7, ">other ");
  }
  other.write(labels, text);
  cc::CCFileUtils::sharedFileUtils()->setResourceRoot(other.path());
  for (int i = 0; i < 1000 && loader.stage() == KXPDataLoader::Stage::kDocument; ++i) loader.step();
  const std::vector<KXModel*> read = models().modelsOfClass(KXModelObjectLabel::kClassName);
  ASSERT_EQ(read.size(), 3u);
  for (const KXModel* label : read) EXPECT_EQ(label->name().rfind("other ", 0), 0u) << label->name();
}

TEST_F(DataLoaderTest, ADamagedFileReadAheadIsReportedOnceByTheStepThatReadsIt) {
  makeDocumentOfSeveralEntries(3);
  lead(startNode(), "Load", uiNode("Menu"));
  writeGameFolder();
  const std::string damaged = "data/KXModelObjectLabel.0.attributes.xml";
  m_game.write(damaged, "<plist><dict><key>ROOT</key><array><dict><key>id</key><string>1</str>");

  const std::vector<std::vector<std::string>> steps = stepsOfTheDocument(m_loader);
  size_t faults = 0;
  for (const auto& lines : steps) {
    faults += countIn(lines, "XML error");
    if (countIn(lines, "XML error") == 0) continue;
    // In the step that reads the file, between its read and its failure.
    const auto read =
        std::find(lines.begin(), lines.end(), "[KXModelController] load data(0) for class from file: " + damaged);
    ASSERT_LE(read + 3, lines.end());
    EXPECT_NE(read[1].find("[CCPlistReader] " + damaged + ": XML error"), std::string::npos) << read[1];
    EXPECT_EQ(read[2], "[KXModelController] load data - fail");
  }
  EXPECT_EQ(faults, 1u);
  EXPECT_EQ(models().failedFiles(), std::vector<std::string>{damaged});
  EXPECT_TRUE(models().modelsOfClass(KXModelObjectLabel::kClassName).empty());
}

namespace {

// The real loading screen runs the loader once a frame, as in the player.
class ReloadTest : public DataLoaderTest {
 protected:
  void SetUp() override {
    DataLoaderTest::SetUp();
    navigator().setHost(&m_screens);
    KXPScreenUi::setDataLoader([this] { m_loader.step(); });
  }
  void TearDown() override {
    KXPScreenUi::setDataLoader(nullptr);
    DataLoaderTest::TearDown();
  }

  // Every model the registry holds now, by address: telling whether a pointer is one of them never
  // reads through it.
  static std::set<const KXModel*> registered() {
    std::set<const KXModel*> all;
    for (const std::string& className : models().factoryNames()) {
      for (const KXModel* model : models().modelsOfClass(className)) all.insert(model);
    }
    return all;
  }
  static KXPScreenUi* loadingScreen() {
    auto* screen = dynamic_cast<KXPScreenUi*>(runningScreen());
    return screen != nullptr && screen->isLoading() ? screen : nullptr;
  }
  // Frames until the running screen is the UI screen of the key; while the loading screen runs, every
  // object it shows must be one built from a model of the registry. Answers whether it got there, and
  // counts the frames in which the loading screen showed the document's objects before the document
  // was complete.
  bool loadInto(const std::string& key, int& framesWithObjects) {
    framesWithObjects = 0;
    for (int i = 0; i < 1000; ++i) {
      frame();
      auto* screen = dynamic_cast<KXPScreenUi*>(runningScreen());
      if (screen != nullptr && !screen->isLoading() && screen->screenKey() == key) return true;
      KXPScreenUi* loading = loadingScreen();
      if (loading == nullptr) continue;
      const std::set<const KXModel*> models = registered();
      for (const auto& [model, node] : loading->objects()) {
        if (models.count(model) == 0) {
          ADD_FAILURE() << "frame " << i << ": the loading screen shows an object of a model the registry let go of";
          return false;
        }
      }
      if (!loading->objects().empty() && m_loader.stage() == KXPDataLoader::Stage::kDocument) ++framesWithObjects;
    }
    return false;
  }

  KXPScreenHost m_screens;
};

}  // namespace

TEST_F(ReloadTest, TheLoadingScreenShowsTheDocumentsStartScreenWhileReadingAndAgainWhenShownAgain) {
  models().createModel(KXModelGeneralSettings::kClassName);
  KXNode* start = startNode();
  KXNode* menu = uiNode("Menu");
  lead(start, "Load", menu);
  // The start node takes no link: a UI node of the start screen leads there again.
  lead(menu, "Reload", uiNode(KXPScreenNavigator::kStartScreenKey));
  // The menu's outputs follow its buttons once the document is read.
  auto* reload = dynamic_cast<KXModelObject*>(models().createModel(KXModelObjectButton::kClassName));
  reload->nameAttribute()->setValue("Reload");
  menu->linkedModel()->addChild(reload);
  KXModelScreen* startScreen = start->linkedModel();
  for (const char* className : {KXModelObjectLoadingBar::kClassName, KXModelObjectLabel::kClassName}) {
    startScreen->addChild(dynamic_cast<KXModelObject*>(models().createModel(className)));
  }
  writeGameFolder();

  LogCapture log;
  cc::CCDirector::sharedDirector()->runWithScene(navigator().getScene());
  frame();
  ASSERT_NE(loadingScreen(), nullptr);
  int framesWithObjects = 0;
  ASSERT_TRUE(loadInto("Menu", framesWithObjects));
  EXPECT_GT(framesWithObjects, 0) << "the bar and the percentage show before the document is complete";
  EXPECT_EQ(log.count("[KXPScreenUi] - loading screen \"KXPScreenStart\": the document's screen is read with its 2 "
                      "objects"),
            1u);

  // Shown again, the loading screen is built from the document read before; its first loader step
  // drops that document and reads it anew.
  log.clear();
  ASSERT_TRUE(navigator().followUILink("Reload", false));
  cc::CCDirector::sharedDirector()->replaceScene(navigator().getScene());
  frame();
  KXPScreenUi* again = loadingScreen();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->objects().size(), 2u);
  ASSERT_TRUE(loadInto("Menu", framesWithObjects));
  EXPECT_GT(framesWithObjects, 0);
  EXPECT_EQ(log.count("-- Cleaning"), 1u);
  EXPECT_EQ(log.count("End loading XML"), 1u);
  EXPECT_EQ(log.count("[KXPScreenUi] - loading screen \"KXPScreenStart\""), 1u);
}
