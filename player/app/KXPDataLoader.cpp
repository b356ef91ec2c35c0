#include "player/app/KXPDataLoader.h"

#include <string>

#include "engine/director/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLoaderState.h"
#include "platform/DebugLog.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreen.h"
#include "services/platform/KXAdController.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

const char* const kDataFolder = "data";
const char* const kLoadLink = "Load";

// The navigator's scene replaces the running one; false when it builds none.
bool showNavigatorScene() {
  CCScene* scene = KXPScreenNavigator::sharedInstance()->getScene();
  if (scene == nullptr) return false;
  CCDirector::sharedDirector()->replaceScene(scene);
  return true;
}

}  // namespace

KXPDataLoader* KXPDataLoader::sharedInstance() {
  static KXPDataLoader loader;
  return &loader;
}

void KXPDataLoader::restart() {
  m_stage = Stage::kDocument;
  m_atlasIds.clear();
  m_nextAtlas = 0;
}

void KXPDataLoader::step() {
  switch (m_stage) {
    case Stage::kDocument: {
      KXModelController* controller = KXModelController::sharedInstance();
      controller->setAutoRefresh(false, true);
      // A call that finds no further file of its class only moves on to the next class: the next call
      // follows in the same frame, so that each frame reads one file rather than testing for one. A call
      // that read a file leaves the file number past 0.
      for (;;) {
        if (controller->loadNext(kDataFolder)) {
          completeDocument();
          return;
        }
        if (controller->loaderState().fileNumber() > 0) return;
      }
    }
    case Stage::kAtlases:
      loadNextAtlas();
      return;
    case Stage::kFinish:
      finish();
      return;
    case Stage::kStalled:
      return;
  }
}

void KXPDataLoader::completeDocument() {
  KXModelController* controller = KXModelController::sharedInstance();
  controller->setAutoRefresh(true, true);
  debugLog("End loading XML");
  KXPSettingsController::sharedInstance()->load();
  KXPlatformController::sharedInstance();
  KXAdController::sharedInstance()->initAdNetworks();
  debugLog("Start Atlas loading");
  m_atlasIds.clear();
  m_nextAtlas = 0;
  for (const KXModel* atlas : controller->modelsOfClass(KXModelAtlas::kClassName)) m_atlasIds.push_back(atlas->id());
  m_stage = m_atlasIds.empty() ? Stage::kFinish : Stage::kAtlases;
}

void KXPDataLoader::loadNextAtlas() {
  if (m_nextAtlas < m_atlasIds.size()) {
    const unsigned int id = m_atlasIds[m_nextAtlas++];
    debugLog("loading atlas");
    const std::string path = std::string(kDataFolder) + "/atlases/atlas_ID" + std::to_string(id) + ".plist";
    debugLog("%s", path.c_str());
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path.c_str());
  }
  if (m_nextAtlas >= m_atlasIds.size()) m_stage = Stage::kFinish;
}

void KXPDataLoader::finish() {
  KXModelController* controller = KXModelController::sharedInstance();
  for (KXModel* model : controller->modelsOfClass(KXModelObjectButtonPurchase::kClassName)) {
    if (auto* purchase = dynamic_cast<KXModelObjectButtonPurchase*>(model)) purchase->resetInterval();
  }
  for (KXModel* model : controller->modelsOfClass(KXModelComponentHealth::kClassName)) {
    if (auto* health = dynamic_cast<KXModelComponentHealth*>(model)) health->setRemainingLives(health->lives());
  }
  debugLog("loading screens");
  KXPScreenNavigator* navigator = KXPScreenNavigator::sharedInstance();
  if (KXPScreen* loadingScreen = navigator->currentScreen()) loadingScreen->playMusic();

  const FirstScene picked = runPickedSection();
  if (picked == FirstScene::kNotBuilt) {
    // The navigator is on the section's game screen now: the start node's links no longer apply.
    debugLog("[KXPDataLoader] - picked level section %d: its game screen built no scene; staying on the loading "
             "screen",
             navigator->selectedLevelSectionId());
    m_stage = Stage::kStalled;
    return;
  }
  const bool shown = picked == FirstScene::kShown ||
                     (navigator->followSceneLink(kLoadLink, true, false) && showNavigatorScene()) ||
                     (navigator->followUILink(kLoadLink, false) && showNavigatorScene());
  if (shown) {
    // The next step belongs to a loading screen shown again: it reads the document anew.
    restart();
    return;
  }
  debugLog("ERROR! Failed to find ScreenScene attached to Start scene");
  m_stage = Stage::kStalled;
}

KXPDataLoader::FirstScene KXPDataLoader::runPickedSection() {
  KXPScreenNavigator* navigator = KXPScreenNavigator::sharedInstance();
  const int sectionId = navigator->selectedLevelSectionId();
  if (sectionId == 0) return FirstScene::kNone;
  KXModelController* controller = KXModelController::sharedInstance();
  const auto* section =
      dynamic_cast<const KXModelLevelSection*>(controller->modelById(static_cast<unsigned int>(sectionId)));
  const int screenId = section != nullptr ? section->parentScreenId() : 0;
  const auto* screen =
      screenId > 0 ? dynamic_cast<const KXModelScreenScene*>(controller->modelById(static_cast<unsigned int>(screenId)))
                   : nullptr;
  if (screen == nullptr) {
    debugLog("[KXPDataLoader] - picked level section %d: %s; following the start link", sectionId,
             section == nullptr ? "no such section" : "its game screen is gone");
    return FirstScene::kNone;
  }
  navigator->setScene(screen->key());
  return showNavigatorScene() ? FirstScene::kShown : FirstScene::kNotBuilt;
}

void loadGameData() { KXPDataLoader::sharedInstance()->step(); }
