// The example game's document read as the player reads it: through the incremental loader, one file a
// call, logging nothing but the files it reads; the screens and the screen flow the player starts from
// are there, and every asset file the models name exists.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeAction.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

const std::string kGame = GP_EXAMPLE_GAME;

KXModelController& controller() { return *KXModelController::sharedInstance(); }

template <class Model>
std::vector<Model*> modelsOf(const std::string& className) {
  std::vector<Model*> models;
  for (KXModel* model : controller().modelsOfClass(className)) {
    Model* typed = dynamic_cast<Model*>(model);
    EXPECT_NE(typed, nullptr) << className << " " << model->id();
    if (typed != nullptr) models.push_back(typed);
  }
  return models;
}

// What the loading screen sees: the automatic refresh off for every call and on once it is complete.
class ExampleDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(kGame);
    controller().clean();
    testing_support::LogCapture log;
    bool complete = false;
    while (!complete && m_calls < 1000) {
      controller().setAutoRefresh(false, true);
      complete = controller().loadNext("data");
      m_progress.push_back(controller().loadingProgress());
      ++m_calls;
    }
    controller().setAutoRefresh(true, true);
    m_complete = complete;
    m_lines = log.lines();
  }

  void TearDown() override {
    controller().clean();
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot("");
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }

  static KXModelScreen* screenWithKey(const std::string& key) {
    for (KXModelScreen* screen : modelsOf<KXModelScreen>(KXModelScreen::kClassName)) {
      if (screen->key() == key) return screen;
    }
    return nullptr;
  }

  // The node that an output of the node leads to, or null.
  static KXNode* follow(const KXNode* from, const std::string& output) {
    const KXPAttributeAction* link = from != nullptr ? from->output(output) : nullptr;
    if (link == nullptr || link->linkedInput() == nullptr) return nullptr;
    return dynamic_cast<KXNode*>(link->linkedInput()->owner());
  }

  bool m_complete = false;
  int m_calls = 0;
  std::vector<int> m_progress;
  std::vector<std::string> m_lines;
};

TEST_F(ExampleDocument, LoadsCompletelyReadingEveryFileAndReportingNothingElse) {
  ASSERT_TRUE(m_complete) << "still loading after " << m_calls << " calls";
  EXPECT_EQ(m_progress.back(), 100);
  for (size_t i = 1; i < m_progress.size(); ++i) EXPECT_LE(m_progress[i - 1], m_progress[i]) << "call " << i;
  EXPECT_TRUE(controller().failedFiles().empty());

  // Every other line is a complaint: an unknown class, a taken id, a link to nothing or to a model of
  // the wrong kind, a value that is not a number.
  static const std::regex reading(R"(\[KXModelController\] load data\(([01])\) for class from file: data/(.+))");
  std::set<std::string> read[2];
  for (const std::string& line : m_lines) {
    std::smatch match;
    if (std::regex_match(line, match, reading)) {
      read[match[1].str() == "1" ? 1 : 0].insert(match[2].str());
    } else if (line != "[KXModelController] -- Cleaning") {
      ADD_FAILURE() << line;
    }
  }
  // A file whose class the controller does not know is never read at all.
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kGame + "/data")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".xml") continue;
    ++files;
    const bool connections = name.find(".connections.") != std::string::npos;
    EXPECT_EQ(read[connections ? 1 : 0].count(name), 1u) << name << " was not read";
  }
  EXPECT_EQ(read[0].size() + read[1].size(), files);
}

TEST_F(ExampleDocument, HoldsTheScreensAndTheFlowThePlayerStartsFrom) {
  ASSERT_TRUE(m_complete);
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->applicationName(), "Lantern Run");
  EXPECT_FALSE(settings->isPortrait());
  EXPECT_EQ(settings->designSize().width, 1136.0f);

  KXModelScreen* loading = screenWithKey("KXPScreenStart");
  KXModelScreen* menu = screenWithKey("KXPScreenMainMenu");
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(loading->music(), nullptr);
  EXPECT_NE(menu->music(), nullptr);
  EXPECT_EQ(loading->childrenOfClass("KXModelObjectLoadingBar")->count(), 1u);
  bool counter = false;
  for (const cc::CCObject* child : *loading->childrenOfClass(KXModelObjectLabel::kClassName)) {
    counter |= static_cast<const KXModelObjectLabel*>(child)->action() == KXModelObjectLabel::kLoadingCounter;
  }
  EXPECT_TRUE(counter) << "the loading screen shows no percentage";

  // The start node loads the main menu; "Play" leads to the game field, whose "UI" is the HUD with its
  // pause and game-over overlays.
  const std::vector<KXNodeUIStart*> starts = modelsOf<KXNodeUIStart>(KXNodeUIStart::kClassName);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]->linkedModel(), loading);
  KXNode* menuNode = follow(starts[0], "Load");
  ASSERT_NE(menuNode, nullptr);
  EXPECT_EQ(menuNode->linkedModel(), menu);
  KXNode* gameNode = follow(menuNode, "Play");
  ASSERT_NE(dynamic_cast<KXNodeScene*>(gameNode), nullptr);
  auto* field = dynamic_cast<KXModelScreenScene*>(gameNode->linkedModel());
  ASSERT_NE(field, nullptr);
  KXNode* hudNode = follow(gameNode, "UI");
  ASSERT_NE(dynamic_cast<KXNodeUI*>(hudNode), nullptr);
  EXPECT_NE(follow(hudNode, "Pause"), nullptr);
  EXPECT_NE(follow(hudNode, "Game Over"), nullptr);
  EXPECT_EQ(follow(follow(menuNode, "Characters"), "Play"), gameNode);

  cc::CCArray* sections = KXModelLevelSection::sectionsOfScreen(static_cast<int>(field->id()));
  ASSERT_EQ(sections->count(), 3u);
  EXPECT_TRUE(static_cast<KXModelLevelSection*>(sections->objectAtIndex(0))->isInitSection());
  for (const cc::CCObject* object : *sections) {
    EXPECT_GT(static_cast<const KXModelLevelSection*>(object)->width(), 0.0f);
  }
  EXPECT_EQ(field->childrenOfClass(KXModelObjectBackground::kClassName)->count(), 3u);

  // Every screen stands behind exactly one node, and every node stands for a screen.
  std::map<const KXModelScreen*, int> nodesOf;
  for (const char* className : {KXNodeUIStart::kClassName, KXNodeUI::kClassName, KXNodeScene::kClassName}) {
    for (const KXNode* node : modelsOf<KXNode>(className)) {
      EXPECT_NE(node->linkedModel(), nullptr) << node->name();
      ++nodesOf[node->linkedModel()];
    }
  }
  for (const char* className : {KXModelScreen::kClassName, KXModelScreenScene::kClassName}) {
    for (const KXModelScreen* screen : modelsOf<KXModelScreen>(className)) {
      EXPECT_EQ(nodesOf[screen], 1) << screen->key();
      EXPECT_GT(screen->childCount(), 0u) << screen->key();
    }
  }
}

TEST_F(ExampleDocument, NamesOnlyAssetFilesThatExist) {
  ASSERT_TRUE(m_complete);
  std::map<const KXModelSprite*, int> atlasesOf;
  for (const KXModelAtlas* atlas : modelsOf<KXModelAtlas>(KXModelAtlas::kClassName)) {
    SCOPED_TRACE(atlas->framesFile());
    cc::CCDictionary* plist = cc::CCDictionary::createWithContentsOfFile((kGame + "/" + atlas->framesFile()).c_str());
    ASSERT_NE(plist, nullptr);
    const auto* frames = dynamic_cast<const cc::CCDictionary*>(plist->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    std::set<std::string> listed;
    for (const cc::CCDictionary::Entry& frame : frames->entries()) listed.insert(frame.key);
    std::set<std::string> modelled;
    for (const cc::CCObject* object : *atlas->sprites()) {
      const auto* sprite = static_cast<const KXModelSprite*>(object);
      modelled.insert(sprite->frameName());
      ++atlasesOf[sprite];
    }
    EXPECT_EQ(modelled, listed);
  }
  for (const KXModelSprite* sprite : modelsOf<KXModelSprite>(KXModelSprite::kClassName)) {
    const std::string texture = "KXModelSprite_ID" + std::to_string(sprite->id()) + ".png";
    const bool standAlone =
        fs::exists(kGame + "/data/images/" + texture) || fs::exists(kGame + "/data/effects/" + texture);
    EXPECT_TRUE(atlasesOf[sprite] == 1 || (atlasesOf[sprite] == 0 && standAlone)) << sprite->name();
    EXPECT_GT(sprite->sourceSize().width, 0.0f) << sprite->name();
  }
  for (const KXModelSpriteContainer* container : modelsOf<KXModelSpriteContainer>(KXModelSpriteContainer::kClassName)) {
    EXPECT_GT(container->spriteCount(), 0u) << container->name();
  }
  for (const KXModelFont* font : modelsOf<KXModelFont>(KXModelFont::kClassName)) {
    EXPECT_TRUE(fs::exists(kGame + "/" + font->fontFile())) << font->fontFile();
  }
  for (const KXModelSound* sound : modelsOf<KXModelSound>(KXModelSound::kClassName)) {
    EXPECT_TRUE(fs::exists(kGame + "/" + sound->filePath())) << sound->filePath();
  }
  for (const KXModelObjectImage* image : modelsOf<KXModelObjectImage>(KXModelObjectImage::kClassName)) {
    EXPECT_NE(image->image(), nullptr) << image->name();
  }
  for (const KXModelObjectLabel* label : modelsOf<KXModelObjectLabel>(KXModelObjectLabel::kClassName)) {
    EXPECT_NE(label->font(), nullptr) << label->name();
  }
  cc::CCPoolManager::sharedPoolManager()->finalize();
}

}  // namespace
