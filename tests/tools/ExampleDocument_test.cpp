// The example game's document read as the player reads it: through the incremental loader, one file a
// call, logging nothing but the files it reads (and the character-unlock buttons' trace of their
// character lists when loading completes); the screens and the screen flow the player starts from are
// there, every class the controller makes is used, the game holds what a runner needs, and every
// asset file the models name exists. Beyond what is there, what it means when the game runs: units
// behave as their object types say, velocities and forces are not left blank or at zero, every
// component is triggered by keys its runtime reads from controls that exist, keyboard keys are codes
// of the key table, power-ups change only what they promise, ids are unique, and the behaviours of
// the button, observer and unlocker kinds are in use.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "model/catalogue/KXModelComponentIsoJump.h"
#include "model/catalogue/KXModelComponentMotor.h"
#include "model/catalogue/KXModelComponentMove.h"
#include "model/catalogue/KXModelComponentSlide.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAccelerometer.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetFlag.h"
#include "model/catalogue/KXModelObjectAssetLight.h"
#include "model/catalogue/KXModelObjectAssetLogic.h"
#include "model/catalogue/KXModelObjectAssetParticles.h"
#include "model/catalogue/KXModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/KXModelObjectAssetPath.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetScreenJump.h"
#include "model/catalogue/KXModelObjectAssetTeleport.h"
#include "model/catalogue/KXModelObjectAssetTrail.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/KXModelObjectButtonControl.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectButtonSwitch.h"
#include "model/catalogue/KXModelObjectCharacterSelector.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectInstance.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLockButton.h"
#include "model/catalogue/KXModelObjectSwipeControl.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributePoint.h"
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

std::vector<KXNode*> allNodes() {
  std::vector<KXNode*> nodes;
  for (const char* className : {KXNodeUIStart::kClassName, KXNodeUI::kClassName, KXNodeScene::kClassName}) {
    for (KXNode* node : modelsOf<KXNode>(className)) nodes.push_back(node);
  }
  return nodes;
}

KXModelScreen* screenOfNode(const std::string& name) {
  for (KXNode* node : allNodes()) {
    if (node->name() == name) return node->linkedModel();
  }
  return nullptr;
}

KXNode* nodeOfScreen(const KXModelScreen* screen) {
  for (KXNode* node : allNodes()) {
    if (node->linkedModel() == screen) return node;
  }
  return nullptr;
}

const KXModelScreenScene* theField() { return dynamic_cast<const KXModelScreenScene*>(screenOfNode("Lantern Run")); }

// Every registered model of every class the controller makes.
std::vector<KXModel*> allModels() {
  std::vector<KXModel*> models;
  for (const std::string& row : controller().factoryNames()) {
    for (KXModel* model : controller().modelsOfClass(row)) models.push_back(model);
  }
  return models;
}

// The placed objects of the game field's level sections.
std::vector<KXModelObject*> fieldObjects() {
  std::vector<KXModelObject*> objects;
  const KXModelScreenScene* field = theField();
  if (field == nullptr) return objects;
  for (const cc::CCObject* section : *KXModelLevelSection::sectionsOfScreen(static_cast<int>(field->id()))) {
    for (KXModelObject* object :
         childrenOf<KXModelObject>(static_cast<const KXModelLevelSection*>(section)->children())) {
      objects.push_back(object);
    }
  }
  return objects;
}

template <class Component>
std::vector<Component*> componentsOf(const KXModelCompound* compound) {
  std::vector<Component*> found;
  if (compound == nullptr) return found;
  for (KXModelComponent* component : compound->components()) {
    if (auto* typed = dynamic_cast<Component*>(component)) found.push_back(typed);
  }
  return found;
}

// The "id" of every entry of the attributes files and of every dictionary inside them (the shapes
// that attributes own carry ids too).
void collectIds(const cc::CCObject* value, std::vector<std::string>& ids) {
  if (const auto* dictionary = dynamic_cast<const cc::CCDictionary*>(value)) {
    for (const cc::CCDictionary::Entry& entry : dictionary->entries()) {
      if (entry.key == "id") {
        if (const auto* text = dynamic_cast<const cc::CCString*>(entry.value)) ids.push_back(text->m_sString);
      } else {
        collectIds(entry.value, ids);
      }
    }
  } else if (const auto* array = dynamic_cast<const cc::CCArray*>(value)) {
    for (const cc::CCObject* element : *array) collectIds(element, ids);
  }
}

// The document's key codes that the key table gives a key (letters, digits and punctuation by their
// character, named keys from 0x01000000 on).
bool isKeyTableCode(int code) {
  static const std::set<int> named = {0x01000000, 0x01000001, 0x01000005, 0x01000006, 0x01000007,
                                      0x01000010, 0x01000011, 0x01000012, 0x01000013, 0x01000014,
                                      0x01000015, 0x01000020, 0x01000021, 0x01000023, 0x01000024};
  static const std::string characters = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ`-=[]\\;',./*+";
  if (code >= 0x01000030 && code <= 0x0100003B) return true;  // F1 to F12
  return named.count(code) == 1 ||
         (code > 0 && code < 0x80 && characters.find(static_cast<char>(code)) != std::string::npos);
}

// The trigger key of a component model.
std::string eventOf(const KXModel& component) {
  const auto* event = dynamic_cast<const KXPAttributeEnum*>(component.attributeNamed("Event"));
  return event != nullptr ? event->value() : "(no Event)";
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
  // sold here and used on the HUD, the level-select buttons and the sections they start from.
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
  ASSERT_EQ(locks.size(), 2u);
  std::set<unsigned int> selectable;
  for (const KXModelObjectLockButton* lock : locks) {
    SCOPED_TRACE(lock->name());
    EXPECT_EQ(lock->destination(), KXModelObjectLockButton::kSceneDestination);
    const auto* section = dynamic_cast<const KXModelLevelSection*>(controller().modelById(std::stoul(lock->scene())));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(std::to_string(section->parentScreenId()), lock->world());
    EXPECT_FALSE(section->isInitSection());
    selectable.insert(section->id());
  }
  EXPECT_EQ(selectable.size(), 2u);

  // The HUD: distance and coin scores, the pause button, and the observers whose names the flow's
  // links follow.
  const KXModelScreen* hud = screenOfNode("HUD");
  ASSERT_NE(hud, nullptr);
  std::set<std::string> scores;
  for (const KXModelObjectLabel* label : childrenOf<KXModelObjectLabel>(hud->children())) {
    if (label->action() == KXModelObjectLabel::kScoreVector) scores.insert(label->scoreType());
  }
  EXPECT_EQ(scores, (std::set<std::string>{"kScoreCoins", "kScoreDistance"}));
  EXPECT_EQ(buttonsOf(hud).count(KXModelObjectButton::kPauseButton), 1u);
  std::set<std::string> events;
  for (const KXModelObjectEventObserver* observer : childrenOf<KXModelObjectEventObserver>(hud->children())) {
    events.insert(observer->eventType());
  }
  EXPECT_EQ(events.count(KXModelObjectEventObserver::kGameOver), 1u);
  const auto shieldButtons = childrenOf<KXModelObjectButtonPowerup>(hud->children());
  ASSERT_GE(shieldButtons.size(), 1u);
  EXPECT_EQ(shieldButtons[0]->action(), std::to_string(shield->id()));

  // The pause, dawn and game-over overlays go back to the main menu; the dawn and game-over overlays
  // restart the run, the pause overlay as well.
  for (const char* overlay : {"Pause", "Dawn", "Game Over"}) {
    const auto buttons = buttonsOf(screenOfNode(overlay));
    EXPECT_EQ(buttons.count(KXModelObjectButton::kRestartButton), 1u) << overlay;
    bool menuButton = false;
    for (auto [at, end] = buttons.equal_range(KXModelObjectButton::kBackToButton); at != end; ++at) {
      menuButton |= at->second->backTo() == "KXPScreenMainMenu" && at->second->backToWorld().empty();
    }
    EXPECT_TRUE(menuButton) << overlay;
  }
  // The checkpoint lantern is worth lighting: the game-over overlay starts again from it.
  EXPECT_EQ(buttonsOf(screenOfNode("Game Over")).count("kRestartCheckpointButton"), 1u);
}

TEST_F(ExampleDocument, HoldsTheGameFieldARunnerNeeds) {
  ASSERT_TRUE(m_complete);
  const KXModelScreenScene* field = theField();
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
  for (const char* type : {KXModelAssetPowerup::kPowerupMagnet, KXModelAssetPowerup::kPowerupInvincibility,
                           KXModelAssetPowerup::kPowerupCheckpoint, KXModelAssetPowerup::kPowerupGameplay}) {
    EXPECT_EQ(powerupTypes.count(type), 1u) << type;
  }
  EXPECT_EQ(teleportGroups.size(), 1u);
  EXPECT_EQ(teleportGroups.begin()->second, 2);
  for (const char* className : {KXModelObjectAssetCharacter::kClassName, KXModelObjectAssetFlag::kClassName,
                                KXModelObjectAssetLight::kClassName, KXModelObjectAssetTrail::kClassName,
                                KXModelObjectAssetParticles::kClassName, KXModelObjectAssetPath::kClassName,
                                KXModelObjectAssetLogic::kClassName, KXModelObjectAssetScreenJump::kClassName}) {
    EXPECT_GE(placed[className], 1) << className;
  }
  // Walking and flying enemies, all woken by the runner coming near.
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

// Models that attributes own (collision shapes) are written with ids of their own: none may be the
// id of another model, or a reader that registers it would lose the other.
TEST_F(ExampleDocument, GivesEveryModelAnIdOfItsOwn) {
  ASSERT_TRUE(m_complete);
  std::vector<std::string> ids;
  for (const fs::directory_entry& entry : fs::directory_iterator(kGame + "/data")) {
    const std::string name = entry.path().filename().string();
    if (name.find(".attributes.xml") == std::string::npos) continue;
    collectIds(cc::CCDictionary::createWithContentsOfFile(entry.path().c_str()), ids);
  }
  std::map<std::string, int> uses;
  for (const std::string& id : ids) ++uses[id];
  EXPECT_GT(uses.size(), controller().modelCount());
  for (const auto& [id, count] : uses) EXPECT_EQ(count, 1) << "id " << id;
  cc::CCPoolManager::sharedPoolManager()->finalize();
}

// The object type of a unit is a preset of its collision, destroy and movement types; the document
// must hold what the preset gives (or a deliberate change on top of it), else decorations block the
// runner, loose objects never fall and enemies hurt nobody.
TEST_F(ExampleDocument, PlacesUnitsThatDoWhatTheirObjectTypesSay) {
  ASSERT_TRUE(m_complete);
  using Unit = KXModelObjectAssetUnit;
  struct Preset {
    const char* objectType;
    const char* collision;
    const char* movement;  // null: either
    bool hurtsRunners;
  };
  const Preset presets[] = {
      {Unit::kDecorationObjectType, Unit::kNoCollision, Unit::kMovementLinear, false},
      {Unit::kPlatformObjectType, Unit::kCharacterCollision, Unit::kMovementLinear, false},
      {Unit::kPhysicsObjectType, Unit::kCharacterCollision, Unit::kMovementPhysics, false},
      {Unit::kEnemyObjectType, Unit::kCharacterCollision, nullptr, true},
      {Unit::kBulletObjectType, Unit::kNoCollision, Unit::kMovementLinear, true},
      {Unit::kWheelObjectType, Unit::kCharacterCollision, Unit::kMovementPhysics, false},
  };
  std::map<std::string, int> used;
  for (const Unit* unit : modelsOf<Unit>(Unit::kClassName)) {
    SCOPED_TRACE(unit->name());
    const KXModelAssetObstacle* asset = unit->obstacleAsset();
    ASSERT_NE(asset, nullptr);
    const Preset* preset = nullptr;
    for (const Preset& candidate : presets) {
      if (unit->objectType() == candidate.objectType) preset = &candidate;
    }
    ASSERT_NE(preset, nullptr) << unit->objectType();
    ++used[preset->objectType];
    EXPECT_EQ(unit->collisionType(), preset->collision);
    if (preset->movement != nullptr) {
      EXPECT_EQ(unit->movementType(), preset->movement);
    }
    // A unit hurts a runner on touch with the destroy type that hits characters; its damage
    // component only says how much.
    const bool hurts =
        unit->destroyType() == Unit::kDestroyCollision || unit->destroyType() == Unit::kDestroyAllCollision;
    const bool damages = asset->componentOfClass(KXModelComponentDamage::kClassName) != nullptr;
    if (preset->hurtsRunners) {
      EXPECT_TRUE(hurts);
    }
    EXPECT_EQ(hurts, damages) << unit->destroyType();
    // A fixed-movement body is held at the unit's own velocity every frame, which would undo what a
    // move component sets; a move needs a physics body.
    if (!componentsOf<KXModelComponentMove>(asset).empty()) {
      EXPECT_EQ(unit->movementType(), Unit::kMovementPhysics);
    }
    // The wheel turns on a joint: a linker of its section holds it to another object.
    if (unit->objectType() == std::string(Unit::kWheelObjectType)) {
      bool held = false;
      for (const KXModelLinker* linker : modelsOf<KXModelLinker>(KXModelLinker::kClassName)) {
        held |= linker->objectB() == unit && linker->objectA() != nullptr;
      }
      EXPECT_TRUE(held);
      EXPECT_FALSE(componentsOf<KXModelComponentMotor>(asset).empty());
    }
    // Flying enemies and bullets move by their own velocity.
    if (unit->movementType() == std::string(Unit::kMovementLinear) && preset->hurtsRunners &&
        componentsOf<KXModelComponentMove>(asset).empty()) {
      EXPECT_LT(unit->linearVelocity().x, 0.0f);
    }
  }
  for (const Preset& preset : presets) EXPECT_GE(used[preset.objectType], 1) << preset.objectType;
}

// A runner that falls where a section has no ground must meet something that ends the run: nothing
// else kills a falling character, which would fall under the view for ever while the run goes on.
// So along every section, each point has a solid unit under it (ground, spikes) and every spike that
// fills a gap takes a runner's whole health at one touch.
TEST_F(ExampleDocument, LeavesNoGapInASectionWithoutSpikesThatEndTheRun) {
  ASSERT_TRUE(m_complete);
  using Unit = KXModelObjectAssetUnit;
  int mostHealth = 0;
  for (const KXModelAssetCharacter* runner : modelsOf<KXModelAssetCharacter>(KXModelAssetCharacter::kClassName)) {
    if (const auto* health =
            dynamic_cast<const KXModelComponentHealth*>(runner->componentOfClass(KXModelComponentHealth::kClassName))) {
      mostHealth = std::max(mostHealth, health->health());
    }
  }
  ASSERT_GT(mostHealth, 0);
  // Where the runner stands at the start: what lies lower is the ground level, what lies higher are
  // the platforms a runner jumps onto by choice.
  const std::vector<KXModelObjectAssetCharacter*> placedRunners =
      modelsOf<KXModelObjectAssetCharacter>(KXModelObjectAssetCharacter::kClassName);
  ASSERT_FALSE(placedRunners.empty());
  const float standing = placedRunners.front()->position(0.0f, 0).y;
  for (const KXModelLevelSection* section : modelsOf<KXModelLevelSection>(KXModelLevelSection::kClassName)) {
    SCOPED_TRACE(section->name());
    struct Span {
      float left, right;  // points along the section
      bool lethal;
    };
    std::vector<Span> spans;
    for (const cc::CCObject* child : *section->children()) {
      const auto* placed = dynamic_cast<const KXModelObject*>(child);
      const auto* unit = dynamic_cast<const Unit*>(placed);
      if (const auto* instance = dynamic_cast<const KXModelObjectInstance*>(placed)) {
        unit = dynamic_cast<const Unit*>(instance->resolvedReference());
      }
      if (unit == nullptr || unit->obstacleAsset() == nullptr || unit->isHidden() ||
          unit->objectType() != std::string(Unit::kPlatformObjectType)) {
        continue;
      }
      const KXModelPolygon* shape = unit->obstacleAsset()->collisionShape();
      if (shape == nullptr || shape->isEmpty()) continue;
      const cc::CCPoint at = placed->position(0.0f, 0);
      if (at.y >= standing) continue;
      float left = shape->pointAt(0).x, right = left;
      for (const cc::CCPoint& point : shape->points()) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
      }
      const cc::CCPoint scale = placed->scale(0.0f, 0);
      const auto* damage = dynamic_cast<const KXModelComponentDamage*>(
          unit->obstacleAsset()->componentOfClass(KXModelComponentDamage::kClassName));
      // Spikes that only hurt leave a runner alive in the gap, which is neither ground nor an end.
      const bool hurts = unit->destroyType() != Unit::kDestroyNo;
      if (hurts && (damage == nullptr || damage->damage() < mostHealth)) continue;
      spans.push_back({at.x + left * scale.x, at.x + right * scale.x, hurts});
    }
    ASSERT_FALSE(spans.empty());
    for (float x = 1.0f; x < section->width() - 1.0f; x += 4.0f) {
      bool ground = false;
      bool spikes = false;  // lethal ones
      for (const Span& span : spans) {
        if (x < span.left - 0.5f || x > span.right + 0.5f) continue;
        (span.lethal ? spikes : ground) = true;
      }
      if (!ground && !spikes) {
        ADD_FAILURE() << "neither ground nor spikes that end the run under x = " << x << " points";
        break;
      }
    }
  }
}

// Values that readers skip when they are marked empty, and the runner's own numbers in the units the
// game field applies them in.
TEST_F(ExampleDocument, GivesMovesRealVelocitiesAndTheRunnerAPlayablePace) {
  ASSERT_TRUE(m_complete);
  for (const KXModelComponentMove* move : modelsOf<KXModelComponentMove>(KXModelComponentMove::kClassName)) {
    SCOPED_TRACE(move->name());
    EXPECT_TRUE(move->hasLinearVelocityX() || move->hasLinearVelocityY() || move->hasAngularVelocity());
    if (move->hasLinearVelocityX()) {
      EXPECT_NE(move->linearVelocity().x, 0.0f);
    }
    if (move->hasLinearVelocityY()) {
      EXPECT_NE(move->linearVelocity().y, 0.0f);
    }
    // With an animation the move swaps in its own shape: without one the owner would lose its fixture.
    if (move->animation() != nullptr) {
      ASSERT_NE(move->collisionShape(), nullptr);
      EXPECT_FALSE(move->collisionShape()->isEmpty());
    }
  }
  for (const KXModelComponentSlide* slide : modelsOf<KXModelComponentSlide>(KXModelComponentSlide::kClassName)) {
    ASSERT_NE(slide->collisionShape(), nullptr);
    EXPECT_FALSE(slide->collisionShape()->isEmpty()) << slide->name();
  }
  for (const KXModelObjectAssetLogic* logic : modelsOf<KXModelObjectAssetLogic>(KXModelObjectAssetLogic::kClassName)) {
    SCOPED_TRACE(logic->name());
    const KXPAttributePoint* velocity = logic->linearVelocityModifierAttribute();
    EXPECT_FALSE(velocity->isXEmpty() && velocity->isYEmpty());
    EXPECT_NE(controller().modelById(static_cast<unsigned int>(std::stoul(logic->affectedAsset()))), nullptr);
  }

  // Bodies move in metres per second at 20 points per metre, one 1/60 s step per frame; the view
  // scrolls by the game speed in points per step. The runner must keep up with the view, jump, and
  // land without bouncing off again.
  const KXModelScreenScene* field = theField();
  ASSERT_NE(field, nullptr);
  EXPECT_LT(field->gravity().y, 0.0f);
  EXPECT_GT(field->gameSpeedMin(), 0.0f);
  for (const KXModelAssetCharacter* character : modelsOf<KXModelAssetCharacter>(KXModelAssetCharacter::kClassName)) {
    SCOPED_TRACE(character->name());
    const auto* settings = dynamic_cast<const KXModelComponentCharacterGameplaySettings*>(
        character->componentOfClass(KXModelComponentCharacterGameplaySettings::kClassName));
    ASSERT_NE(settings, nullptr);
    EXPECT_GE(settings->maxSpeed().x * 20.0f / 60.0f, field->gameSpeedMax());
    EXPECT_GT(settings->jumpForce().y, 0.0f);
    EXPECT_GE(settings->jumpCounter(), 1.0f);
    EXPECT_EQ(settings->bounceForce().y, 0.0f);
    EXPECT_TRUE(settings->forcedMovement());
  }
}

// Each component is triggered only by keys its runtime reads, each control key names a control the
// HUD has, and the components that answer every action-button press without a name (the slide, a
// button-driven motor) have one such control to answer.
TEST_F(ExampleDocument, TriggersEveryComponentWithWhatItReads) {
  ASSERT_TRUE(m_complete);
  const KXModelScreen* hud = screenOfNode("HUD");
  ASSERT_NE(hud, nullptr);
  std::set<std::string> swipes, buttons, switches;
  for (const KXModelObjectSwipeControl* swipe : childrenOf<KXModelObjectSwipeControl>(hud->children())) {
    swipes.insert(swipe->name());
  }
  int actionButtonControls = 0;
  for (const KXModelObjectButton* button : childrenOf<KXModelObjectButton>(hud->children())) {
    if (button->action() != "kInputControllerActionButton") continue;
    ++actionButtonControls;
    if (button->isClass(KXModelObjectButtonSwitch::kClassName)) switches.insert(button->name());
    if (button->isClass(KXModelObjectButtonControl::kClassName)) buttons.insert(button->name());
  }

  // "kButton-Name-0", "kSwitch-Name-0|1" and "kSwipe-Name-0..3": the control must exist by that name.
  const auto controlExists = [&](const std::string& key) {
    static const std::regex control(R"((kButton|kSwitch|kSwipe)-([^-]*)-([0-3]))");
    std::smatch match;
    if (!std::regex_match(key, match, control)) return false;
    const std::string kind = match[1].str(), name = match[2].str(), digit = match[3].str();
    if (kind == "kButton") return digit == "0" && buttons.count(name) == 1;
    if (kind == "kSwitch") return digit <= "1" && switches.count(name) == 1;
    return swipes.count(name) == 1;
  };
  struct Reads {
    const char* className;
    std::set<std::string> keys;  // the kEvent keys it reads
    bool controlKeys;
  };
  const Reads reads[] = {
      {KXModelComponentMove::kClassName, {"kEventNone", "kEventStart", "kEventCollision"}, true},
      {KXModelComponentIsoJump::kClassName, {}, true},
      {KXModelComponentSlide::kClassName, {"kEventButton"}, false},
      {KXModelComponentMotor::kClassName, {"kEventNone", "kEventButton", "kEventCollision"}, false},
  };
  bool answersEveryPress = false;
  for (const Reads& kind : reads) {
    for (KXModel* model : controller().modelsOfClass(kind.className)) {
      const std::string key = eventOf(*model);
      SCOPED_TRACE(model->name() + ": " + key);
      EXPECT_TRUE(kind.keys.count(key) == 1 || (kind.controlKeys && controlExists(key)));
      answersEveryPress |= key == "kEventButton";
    }
  }
  if (answersEveryPress) {
    EXPECT_EQ(actionButtonControls, 1);
  }

  // One motor per asset: two would each pin the same body's velocity every frame.
  for (const std::string& className :
       {std::string(KXModelAssetObstacle::kClassName), std::string(KXModelAssetCharacter::kClassName)}) {
    for (const KXModelCompound* asset : modelsOf<KXModelCompound>(className)) {
      EXPECT_LE(componentsOf<KXModelComponentMotor>(asset).size(), 1u) << asset->name();
    }
  }
}

// Keyboard keys are codes of the key table; power-ups do what their names promise.
TEST_F(ExampleDocument, BindsKeysAndPowerupsThatWork) {
  ASSERT_TRUE(m_complete);
  for (KXModel* model : allModels()) {
    for (int i = 0; i < model->attributeCount(); ++i) {
      const auto* key = dynamic_cast<const KXPAttributeKey*>(model->attributeAt(i));
      if (key == nullptr || key->value() == -1) continue;
      EXPECT_TRUE(isKeyTableCode(key->value())) << model->name() << " " << key->name() << " " << key->value();
    }
  }
  // Escape leaves the menu, goes back and pauses.
  std::set<std::string> onEscape;
  for (const KXModelObjectButton* button : modelsOf<KXModelObjectButton>(KXModelObjectButton::kClassName)) {
    if (button->keyboardKey() == 0x01000000) onEscape.insert(button->action());
  }
  for (const char* action : {"kExitButton", "kBackButton", "kPauseButton", "kBackToButton"}) {
    EXPECT_EQ(onEscape.count(action), 1u) << action;
  }

  const KXModelScreenScene* field = theField();
  ASSERT_NE(field, nullptr);
  const auto* runner = dynamic_cast<const KXModelComponentCharacterGameplaySettings*>(
      modelsOf<KXModelAssetCharacter>(KXModelAssetCharacter::kClassName)
          .at(0)
          ->componentOfClass(KXModelComponentCharacterGameplaySettings::kClassName));
  ASSERT_NE(runner, nullptr);
  bool gameplay = false;
  for (const KXModelAssetPowerup* powerup : modelsOf<KXModelAssetPowerup>(KXModelAssetPowerup::kClassName)) {
    SCOPED_TRACE(powerup->name());
    EXPECT_NE(powerup->idleAnimation(), nullptr);
    // A start animation that replaces the taker's picture hides the runner while the power-up lasts.
    if (powerup->animationBehaviour() == KXModelAssetPowerup::kReplaceBehaviour) {
      EXPECT_NE(powerup->animationPlacement(), KXModelAssetPowerup::kPowerupCharacterConstraint);
    }
    if (powerup->powerupType() == KXModelAssetPowerup::kPowerupCoin) {
      EXPECT_GT(powerup->rewardCoins(), 0);
    }
    if (powerup->powerupType() != KXModelAssetPowerup::kPowerupGameplay) continue;
    // Every gameplay value is put in force while it lasts: what it does not mean to change must be
    // what the runner and the field have, in the settings' units.
    gameplay = true;
    const KXPowerupGameplayValues values = powerup->gameplayValues();
    EXPECT_EQ(values.gravity.y, field->gravity().y);
    EXPECT_EQ(values.simulationTimeScale, field->timeWarp());
    EXPECT_EQ(values.velocityScale, field->velocityDrag());
    EXPECT_EQ(values.upForce.y, runner->jumpForce().y);
    EXPECT_EQ(values.upForceCounter, runner->jumpCounter());
    EXPECT_EQ(values.upForceDuration, runner->jumpTimeout());
    EXPECT_EQ(values.bounceForce.y, runner->bounceForce().y);
    EXPECT_EQ(values.rotationScale, runner->rotationDrag());
    EXPECT_EQ(values.characterFriction.x, runner->airDrag().x);
    EXPECT_EQ(values.characterFriction.y, runner->airDrag().y);
    EXPECT_EQ(values.fixedRotation, runner->fixedRotation());
    EXPECT_GT(values.scoreMultiplier, 0.0f);
    // The star's dash: faster, and the view keeps up.
    EXPECT_GT(values.moveSpeed.x, runner->maxSpeed().x);
    EXPECT_GE(values.moveSpeed.x * 20.0f / 60.0f, values.gameSpeedMax);
    EXPECT_GT(values.gameSpeedMin, field->gameSpeedMin());
  }
  EXPECT_TRUE(gameplay);
}

// Navigation buttons and observers follow links of their names from their screen's node, screen
// jumps from the field's node; the behaviours of the button and observer kinds are all in use.
TEST_F(ExampleDocument, LinksEveryNavigationAndUsesEveryButtonBehaviour) {
  ASSERT_TRUE(m_complete);
  const auto leadsOn = [](const KXNode* node, const std::string& name) { return follow(node, name) != nullptr; };
  for (const char* className : {KXModelScreen::kClassName, KXModelScreenScene::kClassName}) {
    for (const KXModelScreen* screen : modelsOf<KXModelScreen>(className)) {
      const KXNode* node = nodeOfScreen(screen);
      ASSERT_NE(node, nullptr) << screen->name();
      // Plain buttons and lock buttons navigate; the other kinds act on their own when pressed.
      for (const KXModelObjectButton* button : childrenOf<KXModelObjectButton>(screen->children())) {
        const bool navigates =
            button->isClass(KXModelObjectButton::kClassName) || button->isClass(KXModelObjectLockButton::kClassName);
        if (navigates && button->hasScreenLink()) {
          EXPECT_TRUE(leadsOn(node, button->name())) << screen->name() << ": " << button->name();
        }
      }
      for (const KXModelObjectEventObserver* observer : childrenOf<KXModelObjectEventObserver>(screen->children())) {
        EXPECT_TRUE(leadsOn(node, observer->name())) << screen->name() << ": " << observer->name();
      }
    }
  }
  const KXNode* fieldNode = nodeOfScreen(theField());
  for (const KXModelObject* object : fieldObjects()) {
    if (object->isClass(KXModelObjectAssetScreenJump::kClassName)) {
      EXPECT_TRUE(leadsOn(fieldNode, object->name()));
    }
  }

  // A back-to button whose screen is reached twice from the field names the world to go back to.
  bool twoEntries = false;
  for (const KXModelObjectButton* button : modelsOf<KXModelObjectButton>(KXModelObjectButton::kClassName)) {
    if (button->action() != KXModelObjectButton::kBackToButton) continue;
    if (button->backToEntries(button->backTo()).size() < 2) continue;
    twoEntries = true;
    EXPECT_EQ(button->backToWorld(), theField()->key()) << button->name();
  }
  EXPECT_TRUE(twoEntries);

  // Power-up buttons: one refilled after a while, one of unlimited use; purchases: a coin-paid
  // removal of the ads that takes effect when bought, shown on every n-th game over.
  bool refills = false, unlimited = false, noAds = false;
  for (const auto* button : modelsOf<KXModelObjectButtonPowerup>(KXModelObjectButtonPowerup::kClassName)) {
    refills |= !button->unlimitedUse() && button->refillTimeout() > 0 && button->maxRefill() > 0;
    unlimited |= button->unlimitedUse();
  }
  for (const auto* button : modelsOf<KXModelObjectButtonPurchase>(KXModelObjectButtonPurchase::kClassName)) {
    if (button->purchaseType() != KXModelObjectButtonPurchase::kPurchaseRemoveAds) continue;
    noAds = button->purchaseMethod() == KXModelObjectButtonPurchase::kInGameCurrency && button->buyAndUse() &&
            button->price() > 0 && button->interval() > 1;
  }
  EXPECT_TRUE(refills);
  EXPECT_TRUE(unlimited);
  EXPECT_TRUE(noAds);

  // Lock buttons: one bought with coins; the unlockers of the current and the next section each have
  // a level-select button to open (the next: a section that follows another of the same field).
  const std::vector<KXModelObjectLockButton*> locks =
      modelsOf<KXModelObjectLockButton>(KXModelObjectLockButton::kClassName);
  bool bought = false, follows = false;
  const std::vector<KXModel*> sections = controller().modelsOfClass(KXModelLevelSection::kClassName);
  for (const KXModelObjectLockButton* lock : locks) {
    bought |= lock->unlockMethod() == KXModelObjectLockButton::kInGameCurrency && lock->price() > 0;
    for (size_t i = 1; i < sections.size(); ++i) follows |= lock->scene() == std::to_string(sections[i]->id());
  }
  EXPECT_TRUE(bought);
  EXPECT_TRUE(follows);
  std::set<std::string> unlocking;
  for (const auto* unlocker : modelsOf<KXModelObjectUnlocker>(KXModelObjectUnlocker::kClassName)) {
    if (unlocker->unlockType() == KXModelObjectUnlocker::kButtonUnlock) unlocking.insert(unlocker->object());
  }
  EXPECT_EQ(unlocking.count(KXModelObjectUnlocker::kUnlockNext), 1u);
  EXPECT_EQ(unlocking.count(KXModelObjectUnlocker::kUnlockCurrent), 1u);

  // Observers of a score limit and of the plays of their screen; the tilt in its rotating mode.
  std::set<std::string> events;
  for (const auto* observer : modelsOf<KXModelObjectEventObserver>(KXModelObjectEventObserver::kClassName)) {
    events.insert(observer->eventType());
    if (observer->eventType() == KXModelObjectEventObserver::kSecondPlay) {
      EXPECT_GE(observer->playsBeforeRedirect(), 1);
    }
  }
  EXPECT_EQ(events.count(KXModelObjectEventObserver::kSecondPlay), 1u);
  EXPECT_EQ(events.count("kScoreSessionDistance"), 1u);
  bool rotating = false;
  for (const auto* tilt : modelsOf<KXModelObjectAccelerometer>(KXModelObjectAccelerometer::kClassName)) {
    rotating |= tilt->controlType() == KXModelObjectAccelerometer::kControlTypeRotate;
  }
  EXPECT_TRUE(rotating);
}

}  // namespace

TEST_F(ExampleDocument, KeepsEveryButtonsCaptionWithItsButtonAtTheWindowsEdges) {
  ASSERT_TRUE(m_complete);
  // A picture (a button too) keeps to the window's edges unless told otherwise, a label only when
  // told: a caption that does not follow its button is left behind, or cut off, when the window is
  // narrower or wider than the design frame.
  size_t captions = 0;
  for (const KXModelScreen* screen : modelsOf<KXModelScreen>(KXModelScreen::kClassName)) {
    std::map<std::string, const KXModelObjectButton*> buttons;
    for (const KXModelObjectButton* button : childrenOf<KXModelObjectButton>(screen->children())) {
      buttons[button->name()] = button;
    }
    for (const KXModelObjectLabel* label : childrenOf<KXModelObjectLabel>(screen->children())) {
      const std::string suffix = " Caption";
      const std::string& name = label->name();
      if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      const auto button = buttons.find(name.substr(0, name.size() - suffix.size()));
      if (button == buttons.end()) continue;
      ++captions;
      EXPECT_EQ(label->stickToEdge(), button->second->stickToEdge()) << screen->key() << ": " << name;
    }
  }
  EXPECT_GE(captions, 6u) << "the menus' captioned buttons";
}
