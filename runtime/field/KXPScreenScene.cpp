// KXPScreenScene: set-up, level start and restart.

#include "runtime/field/KXPScreenScene.h"

#include <algorithm>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

KXPScreenNavigator* navigator() { return KXPScreenNavigator::sharedInstance(); }

template <typename Value>
void restoreFromSnapshot(Value& value) {
  value.restoreSnapshot();
}

void restoreRecord(KXScoreRecord& record) {
  restoreFromSnapshot(record.distance);
  restoreFromSnapshot(record.points);
  restoreFromSnapshot(record.coins);
}

// current := 0 and the snapshot's current := 0 (made when missing).
template <typename Value>
void zeroWithSnapshot(Value& value) {
  value.current = 0;
  value.saveSnapshot();
}

void zeroRecord(KXScoreRecord& record) {
  zeroWithSnapshot(record.distance);
  zeroWithSnapshot(record.points);
  zeroWithSnapshot(record.coins);
}

void clearCurrentCheckpoint() {
  if (KXCheckpointRecord* checkpoint = currentWorldCheckpoint()) *checkpoint = KXCheckpointRecord();
}

}  // namespace

KXPScreenScene* KXPScreenScene::create() {
  auto* field = new KXPScreenScene();
  if (!field->init()) {
    field->release();
    return nullptr;
  }
  field->autorelease();
  return field;
}

CCScene* KXPScreenScene::scene() {
  KXPScreenScene* field = create();
  if (field == nullptr) return nullptr;
  CCScene* scene = CCScene::create();
  scene->addChild(field, 0, 0);
  return scene;
}

KXModelScreen* KXPScreenScene::screenModelForKey(const std::string& key) {
  return KXModelScreenScene::sceneForKey(key);
}

KXModelScreenScene* KXPScreenScene::sceneModel() const { return dynamic_cast<KXModelScreenScene*>(screenModel()); }

bool KXPScreenScene::init() {
  initWithScreenKey(navigator()->sceneName());
  if (!KXPScreen::init()) return false;
  schedule(schedule_selector(KXPScreenScene::update));
  bindButton("kPauseButton", this, menu_selector(KXPScreenScene::pauseGame));
  bindButton("kRestartButton", this, menu_selector(KXPScreenScene::restartButtonPressed));
  const std::string uiName = navigator()->currentUiName();
  if (!uiName.empty()) {
    if (KXPScreenUi* ui = KXPScreenUi::create()) {
      addChildScreen(ui, kOverlayZ);
      m_overlay = ui;
      m_seenUiNames.insert(uiName);
    }
  }
  return true;
}

void KXPScreenScene::onEnter() {
  KXPScreen::onEnter();
  startLevel();
}

// ---- level

void KXPScreenScene::startLevel() {
  if (KXModelScreen* model = screenModel()) {
    KXModelSound* music = model->music();
    const bool playing = music != nullptr && music->isMusic() && SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying();
    if (music != nullptr && !playing) music->playMusic(model->loopMusic());
  }
  zeroWithSnapshot(currentWorldScoreRecord().coins);
  m_paused = false;
  m_gameOver = false;
  restoreRecord(currentWorldScoreRecord());
  restoreRecord(scoreRecordForKey(""));
  for (const auto& [model, node] : objects()) model->setAnimationTime(0.0f);
  KXPSettingsController::sharedInstance()->save();
}

void KXPScreenScene::restartLevel(bool backToSceneUi) {
  clearCurrentCheckpoint();
  clearSwitchStates();
  KXScoreRecord& global = scoreRecordForKey("");
  KXScoreRecord& world = currentWorldScoreRecord();
  restoreRecord(global);
  if (&world != &global) {
    restoreRecord(world);
    // The attempt's gains leave the global record with it.
    global.distance.current = std::max(0.0f, global.distance.current - world.distance.current);
    global.points.current = std::max(0, global.points.current - world.points.current);
    global.coins.current = std::max(0, global.coins.current - world.coins.current);
    zeroRecord(world);
  }
  global.saveSnapshot();
  if (runningScreen() == this) {
    m_gameOver = false;
    startLevel();
    showAds();
  }
  if (backToSceneUi) this->backToSceneUi();
  KXPSettingsController::sharedInstance()->save();
}

void KXPScreenScene::restartButtonPressed(CCObject*) {
  clearSwitchStates();
  clearCurrentCheckpoint();
  KXScoreRecord& global = scoreRecordForKey("");
  KXScoreRecord& world = currentWorldScoreRecord();
  if (&world != &global) zeroRecord(world);
  restoreRecord(global);
  startLevel();
}

void KXPScreenScene::setGameOver(bool over) {
  if (m_gameOver && over) return;
  m_gameOver = over;
  if (!over) {
    startLevel();
    showAds();
    return;
  }
  pauseObjects(true);
  KXPlatformController* platform = KXPlatformController::sharedInstance();
  if (platform->isGameServicesEnabled()) platform->reportScore();
  KXPSettingsController::sharedInstance()->save();
  clearSwitchStates();
  if (m_overlay != nullptr) m_overlay->setButtonsEnabled(false);
}
