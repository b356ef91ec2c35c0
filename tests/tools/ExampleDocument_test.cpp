// The example game's document read as the player reads it: through the incremental loader, one file a
// call, logging nothing but the files it reads (and the character-unlock buttons' trace of their
// character lists when loading completes); the screens and the screen flow the player starts from are
// there, every class the controller makes is used, the game holds what a runner needs, and every
// asset file the models name exists.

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
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelComponentCharacterIcon.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetFlag.h"
#include "model/catalogue/KXModelObjectAssetLight.h"
#include "model/catalogue/KXModelObjectAssetParticles.h"
#include "model/catalogue/KXModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/KXModelObjectAssetPath.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetTeleport.h"
#include "model/catalogue/KXModelObjectAssetTrail.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectCharacterSelector.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectInstance.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLockButton.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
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

  // When loading completes, each character-unlock button rebuilds its list of characters and traces
  // it: "update", then "update: <Name>.<id>" per character asset.
  std::vector<std::string> refreshTrace;
  for (size_t i = 0; i < controller().modelsOfClass(KXModelObjectButtonCharacterUnlock::kClassName).size(); ++i) {
    refreshTrace.push_back("update");
    for (const KXModel* character : controller().modelsOfClass(KXModelAssetCharacter::kClassName)) {
      refreshTrace.push_back("update: " + character->name() + "." + std::to_string(character->id()));
    }
  }
  // Every other line is a complaint: an unknown class, a taken id, a link to nothing or to a model of
  // the wrong kind, a value that is not a number.
  static const std::regex reading(R"(\[KXModelController\] load data\(([01])\) for class from file: data/(.+))");
  std::set<std::string> read[2];
  std::vector<std::string> traced;
  for (const std::string& line : m_lines) {
    std::smatch match;
    if (std::regex_match(line, match, reading)) {
      read[match[1].str() == "1" ? 1 : 0].insert(match[2].str());
    } else if (line.rfind("update", 0) == 0) {
      traced.push_back(line);
    } else if (line != "[KXModelController] -- Cleaning") {
      ADD_FAILURE() << line;
    }
  }
  EXPECT_EQ(traced, refreshTrace);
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

// Every row of the controller's factory table has a file of its own in the document, whose entries
// name that row and are read as models of the class the row's factory makes (the asset-object row
// makes plain objects).
TEST_F(ExampleDocument, UsesEveryClassTheControllerMakes) {
  ASSERT_TRUE(m_complete);
  const std::vector<std::string> rows = controller().factoryNames();
  EXPECT_EQ(rows.size(), 68u);
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    KXModel* made = controller().makeModel(row);
    ASSERT_NE(made, nullptr);
    const std::string madeClass = made->className();
    made->release();
    cc::CCDictionary* file =
        cc::CCDictionary::createWithContentsOfFile((kGame + "/data/" + row + ".0.attributes.xml").c_str());
    ASSERT_NE(file, nullptr) << "no file";
    const auto* entries = dynamic_cast<const cc::CCArray*>(file->objectForKey("ROOT"));
    ASSERT_NE(entries, nullptr);
    EXPECT_GT(entries->count(), 0u);
    for (const cc::CCObject* object : *entries) {
      const auto* entry = static_cast<const cc::CCDictionary*>(object);
      EXPECT_EQ(entry->valueForKey("className")->m_sString, row);
      const KXModel* loaded = controller().modelById(entry->valueForKey("id")->uintValue());
      ASSERT_NE(loaded, nullptr) << entry->valueForKey("id")->m_sString;
      EXPECT_EQ(loaded->className(), madeClass);
    }
  }
  cc::CCPoolManager::sharedPoolManager()->finalize();
}

namespace {

template <class Model>
std::vector<Model*> childrenOf(const cc::CCArray* children) {
  std::vector<Model*> found;
  for (cc::CCObject* child : *children) {
    if (Model* typed = dynamic_cast<Model*>(child)) found.push_back(typed);
  }
  return found;
}

// The buttons of the screen by "Action" key.
std::multimap<std::string, const KXModelObjectButton*> buttonsOf(const KXModelScreen* screen) {
  std::multimap<std::string, const KXModelObjectButton*> buttons;
  if (screen == nullptr) return buttons;
  for (const KXModelObjectButton* button : childrenOf<KXModelObjectButton>(screen->children())) {
    buttons.emplace(button->action(), button);
  }
  return buttons;
}

KXModelScreen* screenOfNode(const std::string& name) {
  for (const char* className : {KXNodeUIStart::kClassName, KXNodeUI::kClassName, KXNodeScene::kClassName}) {
    for (KXNode* node : modelsOf<KXNode>(className)) {
      if (node->name() == name) return node->linkedModel();
    }
  }
  return nullptr;
}

}  // namespace

TEST_F(ExampleDocument, HoldsTheMenusControlsAndOverlaysOfTheGame) {
  ASSERT_TRUE(m_complete);
  const auto menu = buttonsOf(screenWithKey("KXPScreenMainMenu"));
  for (const char* action : {"kFullscreen", "kWindowed", "kExitButton"}) EXPECT_EQ(menu.count(action), 1u) << action;
  for (const char* action : {"kMuteSoundEffects", "kMuteBackgroundMusic"}) {
    ASSERT_EQ(menu.count(action), 1u) << action;
    EXPECT_NE(dynamic_cast<const KXModelObjectButtonSoundControl*>(menu.find(action)->second), nullptr) << action;
  }
  std::set<std::string> menuNames;
  for (const auto& [action, button] : menu) {
    menuNames.insert(button->name());
    EXPECT_NE(button->image(), nullptr) << button->name();
    EXPECT_NE(button->clickSound(), nullptr) << button->name();
  }
  EXPECT_EQ(menuNames.count("Play"), 1u);
  EXPECT_EQ(menuNames.count("Characters"), 1u);

  // Two characters, the second sold for coins behind the character screen's unlock button.
  const std::vector<KXModelAssetCharacter*> characters =
      modelsOf<KXModelAssetCharacter>(KXModelAssetCharacter::kClassName);
  ASSERT_EQ(characters.size(), 2u);
  EXPECT_EQ(characters[0]->purchaseMethod(), KXModelAssetCharacter::kFree);
  EXPECT_EQ(characters[1]->purchaseMethod(), KXModelAssetCharacter::kInGameCurrency);
  EXPECT_GT(characters[1]->price(), 0.0f);
  for (const KXModelAssetCharacter* character : characters) {
    EXPECT_NE(character->componentOfClass(KXModelComponentCharacterIcon::kClassName), nullptr) << character->name();
    EXPECT_NE(character->componentOfClass(KXModelComponentCharacterGameplaySettings::kClassName), nullptr);
    EXPECT_NE(character->componentOfClass(KXModelComponentHealth::kClassName), nullptr);
    EXPECT_NE(character->defaultAnimation(), nullptr);
    EXPECT_TRUE(character->hasValidCollisionShape(1, 1)) << character->name();
  }
  const KXModelScreen* characterScreen = screenOfNode("Characters");
  ASSERT_NE(characterScreen, nullptr);
  EXPECT_EQ(childrenOf<KXModelObjectCharacterSelector>(characterScreen->children()).size(), 1u);
  const auto unlocks = childrenOf<KXModelObjectButtonCharacterUnlock>(characterScreen->children());
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0]->character(), std::to_string(characters[1]->id()));

  // The selections the option-list refreshers rebuild when loading completes are kept: the shields
  // sold here and used on the HUD, the bridge button the game-over overlay unlocks and the section it
  // starts from.
  const KXModelAssetPowerup* shield = nullptr;
  for (const KXModelAssetPowerup* powerup : modelsOf<KXModelAssetPowerup>(KXModelAssetPowerup::kClassName)) {
    if (powerup->powerupType() == KXModelAssetPowerup::kPowerupInvincibility) shield = powerup;
  }
  ASSERT_NE(shield, nullptr);
  const auto purchases = childrenOf<KXModelObjectButtonPurchase>(characterScreen->children());
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]->action(), std::to_string(shield->id()));
  EXPECT_EQ(purchases[0]->purchaseMethod(), KXModelObjectButtonPurchase::kInGameCurrency);
  const auto locks = childrenOf<KXModelObjectLockButton>(screenWithKey("KXPScreenMainMenu")->children());
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0]->destination(), KXModelObjectLockButton::kSceneDestination);
  const auto* bridge = dynamic_cast<const KXModelLevelSection*>(controller().modelById(std::stoul(locks[0]->scene())));
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(std::to_string(bridge->parentScreenId()), locks[0]->world());
  const auto unlockers = childrenOf<KXModelObjectUnlocker>(screenOfNode("Game Over")->children());
  ASSERT_EQ(unlockers.size(), 1u);
  EXPECT_EQ(unlockers[0]->unlockType(), KXModelObjectUnlocker::kButtonUnlock);
  EXPECT_EQ(unlockers[0]->object(), locks[0]->name());

  // The HUD: distance and coin scores, the pause button, and the observer whose name the flow's
  // game-over link follows.
  const KXModelScreen* hud = screenOfNode("HUD");
  ASSERT_NE(hud, nullptr);
  std::set<std::string> scores;
  for (const KXModelObjectLabel* label : childrenOf<KXModelObjectLabel>(hud->children())) {
    if (label->action() == KXModelObjectLabel::kScoreVector) scores.insert(label->scoreType());
  }
  EXPECT_EQ(scores, (std::set<std::string>{"kScoreCoins", "kScoreDistance"}));
  EXPECT_EQ(buttonsOf(hud).count(KXModelObjectButton::kPauseButton), 1u);
  const auto observers = childrenOf<KXModelObjectEventObserver>(hud->children());
  ASSERT_EQ(observers.size(), 1u);
  EXPECT_EQ(observers[0]->eventType(), KXModelObjectEventObserver::kGameOver);
  EXPECT_EQ(observers[0]->name(), "Game Over");
  const auto shieldButtons = childrenOf<KXModelObjectButtonPowerup>(hud->children());
  ASSERT_EQ(shieldButtons.size(), 1u);
  EXPECT_EQ(shieldButtons[0]->action(), std::to_string(shield->id()));

  // Both overlays restart the run and go back to the main menu.
  for (const char* overlay : {"Pause", "Game Over"}) {
    const auto buttons = buttonsOf(screenOfNode(overlay));
    EXPECT_EQ(buttons.count(KXModelObjectButton::kRestartButton), 1u) << overlay;
    ASSERT_EQ(buttons.count(KXModelObjectButton::kBackToButton), 1u) << overlay;
    EXPECT_EQ(buttons.find(KXModelObjectButton::kBackToButton)->second->backTo(), "KXPScreenMainMenu") << overlay;
  }
}

TEST_F(ExampleDocument, HoldsTheGameFieldARunnerNeeds) {
  ASSERT_TRUE(m_complete);
  const auto* field = dynamic_cast<const KXModelScreenScene*>(screenOfNode("Lantern Run"));
  ASSERT_NE(field, nullptr);
  EXPECT_NE(field->forcedMovementComponent(), nullptr);
  EXPECT_NE(field->deletionThresholdComponent(), nullptr);
  EXPECT_EQ(field->childrenOfClass(KXModelObjectBackground::kClassName)->count(), 3u);

  // What the sections place, by class; every section stands on ground and holds coins.
  std::map<std::string, int> placed;
  std::set<std::string> powerupTypes;
  std::map<float, int> teleportGroups;
  cc::CCArray* sections = KXModelLevelSection::sectionsOfScreen(static_cast<int>(field->id()));
  ASSERT_EQ(sections->count(), 3u);
  for (const cc::CCObject* object : *sections) {
    const auto* section = static_cast<const KXModelLevelSection*>(object);
    SCOPED_TRACE(section->name());
    bool ground = false;
    int coins = 0;
    for (const KXModelObject* child : childrenOf<KXModelObject>(section->children())) {
      ++placed[child->className()];
      if (const auto* unit = dynamic_cast<const KXModelObjectAssetUnit*>(child)) {
        ground |= unit->objectType() == KXModelObjectAssetUnit::kPlatformObjectType &&
                  unit->obstacleAsset() != nullptr && unit->hasValidCollisionShape();
      }
      if (const auto* powerup = dynamic_cast<const KXModelObjectAssetPowerup*>(child)) {
        ASSERT_NE(powerup->powerupAsset(), nullptr) << powerup->name();
        powerupTypes.insert(powerup->powerupType());
        coins += powerup->powerupType() == KXModelAssetPowerup::kPowerupCoin ? 1 : 0;
      }
      if (const auto* teleport = dynamic_cast<const KXModelObjectAssetTeleport*>(child)) {
        ++teleportGroups[teleport->groupId()];
      }
      if (const auto* particles = dynamic_cast<const KXModelObjectAssetParticles*>(child)) {
        EXPECT_GE(particles->emitters().size(), 1u);
        for (const KXModelObjectAssetParticlesEmitter* emitter : particles->emitters()) {
          EXPECT_NE(emitter->texture(), nullptr) << emitter->name();
        }
      }
      if (const auto* copy = dynamic_cast<const KXModelObjectInstance*>(child)) {
        EXPECT_NE(copy->resolvedReference(), nullptr) << copy->name();
      }
    }
    EXPECT_TRUE(ground);
    EXPECT_GT(coins, 0);
  }
  // Two kinds of power-up besides the coins, and the checkpoint.
  for (const char* type : {KXModelAssetPowerup::kPowerupMagnet, KXModelAssetPowerup::kPowerupInvincibility,
                           KXModelAssetPowerup::kPowerupCheckpoint}) {
    EXPECT_EQ(powerupTypes.count(type), 1u) << type;
  }
  EXPECT_EQ(teleportGroups.size(), 1u);
  EXPECT_EQ(teleportGroups.begin()->second, 2);
  for (const char* className : {KXModelObjectAssetCharacter::kClassName, KXModelObjectAssetFlag::kClassName,
                                KXModelObjectAssetLight::kClassName, KXModelObjectAssetTrail::kClassName,
                                KXModelObjectAssetParticles::kClassName, KXModelObjectAssetPath::kClassName}) {
    EXPECT_GE(placed[className], 1) << className;
  }
  // Walking and flying enemies.
  std::set<std::string> enemies;
  for (const KXModelObjectAssetUnit* unit : modelsOf<KXModelObjectAssetUnit>(KXModelObjectAssetUnit::kClassName)) {
    if (unit->objectType() != KXModelObjectAssetUnit::kEnemyObjectType) continue;
    ASSERT_NE(unit->obstacleAsset(), nullptr);
    EXPECT_NE(unit->wakeupComponent(), nullptr) << unit->name();
    EXPECT_NE(unit->obstacleAsset()->componentOfClass(KXModelComponentDamage::kClassName), nullptr);
    enemies.insert(unit->obstacleAsset()->name());
  }
  EXPECT_EQ(enemies, (std::set<std::string>{"Gloom", "Moth"}));
}

}  // namespace
