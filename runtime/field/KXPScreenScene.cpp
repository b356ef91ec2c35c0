// KXPScreenScene: set-up and teardown, level start, checkpoints, restarts and the services power-ups
// call on the field.

#include "runtime/field/KXPScreenScene.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/director/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXColorSprite.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "runtime/field/GLESDebugDraw.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPPhysicsWorld.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "runtime/screens/KXPScreenUi.h"
#include "runtime/ui/KXPObjectBackgroundLayer.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

constexpr const char* kCheckpointPowerup = "kPowerupCheckpoint";
constexpr float kFlashLayerScale = 1.2f;            // of the window
constexpr float kCheckpointSearchStep = 100.0f;     // points
constexpr float kCheckpointSearchEnd = 1000000.0f;  // points
// How often a section may turn up again in the search for a checkpoint before
// activateNextCheckpoint gives up.
constexpr int kCheckpointSearchRevisits = 10;
constexpr float kExistingCheckpointRange = 10000.0f;  // points
constexpr float kProjectionLength = 100000000.0f;     // points

KXPScreenNavigator* navigator() { return KXPScreenNavigator::sharedInstance(); }
KXPGameplaySettings* gameplay() { return KXPGameplaySettings::sharedInstance(); }

// Built on the first call, so a maker can be registered from another file's static initialiser
// whatever the order. One maker serves all fields.
KXPScreenScene::TemporaryPowerupMaker& temporaryPowerupMaker() {
  static KXPScreenScene::TemporaryPowerupMaker maker;
  return maker;
}

void restoreRecord(KXScoreRecord& record) {
  record.distance.restoreSnapshot();
  record.points.restoreSnapshot();
  record.coins.restoreSnapshot();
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

// Autoreleased; it holds the children while a walk calls out of the field.
CCArray* copyOfChildren(const CCNode* node) {
  CCArray* copy = CCArray::createWithCapacity(node->getChildrenCount());
  copy->addObjectsFromArray(node->getChildren());
  return copy;
}

// Walks the whole subtree, through plain nodes too, so that an object hanging below another node
// also loses its pointer to the camera.
void forgetLayer(CCNode* node) {
  for (CCObject* child : *node->getChildren()) {
    if (auto* object = dynamic_cast<KXPObject*>(child)) object->setLayer(nullptr);
    forgetLayer(static_cast<CCNode*>(child));
  }
}

bool isFinite(const CCPoint& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// The general settings' platform values ask for the physics debug draw.
bool settingsAskForPhysicsDraw() {
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  if (settings == nullptr || settings->platformSpecificValues() == nullptr) return false;
  const CCString* value =
      kx_document::textOf(settings->platformSpecificValues()->objectForKey(KXPScreenScene::kPhysicsDebugDrawKey));
  return value != nullptr && value->boolValue();
}

// The model id an "Action" text names; 0 when it names none.
unsigned int idOfText(const std::string& text) {
  if (text.empty()) return 0;
  // strtoul sets errno on failure but does not clear it on success, so an older error would
  // otherwise be taken for this call's.
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  // The whole text has to be a number that fits 32 bits: "42" gives 42, while "42x", "abc" and
  // "4294967296" give 0. Where long has 32 bits, errno catches the last one instead of the
  // comparison.
  if (errno != 0 || end == text.c_str() || *end != '\0' || value > 0xFFFFFFFFul) return 0;
  return static_cast<unsigned int>(value);
}

KXPObjectAsset* firstCharacterObject(const KXPInputController* controller) {
  if (controller == nullptr || controller->characters().empty()) return nullptr;
  return dynamic_cast<KXPObjectAsset*>(controller->characters().front()->characterObject());
}

std::string powerupTypeOf(const KXPObject* object) {
  const auto* model = dynamic_cast<const KXModelObjectAssetPowerup*>(object->model());
  return model != nullptr ? model->powerupType() : std::string();
}

}  // namespace

void KXPScreenScene::setTemporaryPowerupMaker(TemporaryPowerupMaker maker) {
  temporaryPowerupMaker() = std::move(maker);
}

// ---- set-up

KXPScreenScene* KXPScreenScene::create() {
  auto* field = new KXPScreenScene();
  if (!field->init()) {
    // The destructor then runs on a field that is only partly set up, so the pointers it uses have
    // to be tested for null there.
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

KXPScreenScene::KXPScreenScene() = default;

KXPScreenScene::~KXPScreenScene() {
  debugLog("KXPScreenScene - deallocated");
  // Gives back the retain taken in createBackgroundLayers; the camera's child list holds its own.
  for (KXPObjectBackgroundLayer* layer : m_backgroundLayers) layer->release();
  m_backgroundLayers.clear();
  // Bodies before the world: the objects outlive it on the camera until the node base lets them go,
  // and one held elsewhere may outlive the camera too: it forgets the camera as its layer.
  if (m_physics != nullptr) m_physics->destroyWorld();
  if (m_camera != nullptr) forgetLayer(m_camera);
  dropQueuedWork();
  for (KXPObject* removed : m_removed) removed->release();
  m_removed.clear();
  // Comes after destroyWorld, because the joints lost there are still taken off this controller's
  // motors.
  if (m_inputController != nullptr) {
    // The shared instance may by now be another field's controller. Purging would then take that
    // one away, so this field deletes its own directly.
    if (KXPInputController::existingInstance() == m_inputController) {
      KXPInputController::purgeSharedInstance();
    } else {
      delete m_inputController;
    }
    m_inputController = nullptr;
  }
  // The music stops only while it is still this field's: a screen built since plays its own.
  if (KXModelScreen* model = screenModel()) {
    if (KXModelSound* music = model->music()) music->stop(-1);
  }
  if (m_levelSections != nullptr) m_levelSections->release();
}

KXModelScreen* KXPScreenScene::screenModelForKey(const std::string& key) {
  return KXModelScreenScene::sceneForKey(key);
}

KXModelScreenScene* KXPScreenScene::sceneModel() const { return dynamic_cast<KXModelScreenScene*>(screenModel()); }

bool KXPScreenScene::init() {
  initWithScreenKey(navigator()->sceneName());
  if (!KXPScreen::init()) return false;
  KXModelScreenScene* model = sceneModel();
  // Has to come before the gravity is read, since both go through the same gameplay settings
  // object.
  gameplay()->applySceneSettings(model);

  const CCPoint gravity = gameplay()->gravity();
  m_physics = std::make_unique<KXPPhysicsWorld>(b2Vec2(gravity.x, gravity.y));
  m_debugDraw = std::make_unique<GLESDebugDraw>();
  m_debugDraw->SetFlags(m_debugDrawSettings.drawFlags());
  // The world keeps a bare pointer, so m_debugDraw has to stay alive for as long as the world may
  // draw.
  m_physics->physicsWorld()->SetDebugDraw(m_debugDraw.get());
  m_drawPhysics = settingsAskForPhysicsDraw();

  m_camera = KXPGameFieldCamera::create();
  m_camera->setScreenModel(model);
  addChild(m_camera);
  m_physics->setObjectLayer(m_camera);

  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  // Larger than the window and centred on it: 480 points become 576, which leaves 48 spare on
  // either side. With opacity 0 it stays invisible until a flash, and being added after the camera
  // at the same depth it draws above the objects.
  m_flashLayer = createColorSprite(CCSize(window.width * kFlashLayerScale, window.height * kFlashLayerScale),
                                   ccColor4B{255, 255, 255, 255});
  m_flashLayer->setPosition(CCPoint(window.width / 2.0f, window.height / 2.0f));
  m_flashLayer->setColor(ccColor3B{255, 255, 255});
  m_flashLayer->setOpacity(0);
  addChild(m_flashLayer);

  m_inputController = new KXPInputController();
  m_gameOverCountdown = KXModelGeneralSettings::gameOverDelay();
  schedule(schedule_selector(KXPScreenScene::update));
  setTouchMode(kCCTouchesAllAtOnce);
  setTouchEnabled(true);

  bindButton("kPauseButton", this, menu_selector(KXPScreenScene::pauseGame));
  bindButton("kRestartButton", this, menu_selector(KXPScreenScene::restartButtonPressed));

  // Without a model the sections are asked for with id -1. The list is retained for the field's
  // lifetime and released in the destructor.
  m_levelSections = KXModelLevelSection::sectionsOfScreen(model != nullptr ? static_cast<int>(model->id()) : -1);
  m_levelSections->retain();
  if (m_levelSections->count() == 0) {
    debugLog("[KXPScreenScene] - field \"%s\": no level sections; the field shows only its own objects",
             screenKey().c_str());
  }
  createBackgroundLayers();

  const std::string uiName = navigator()->currentUiName();
  if (!uiName.empty()) {
    if (KXPScreenUi* ui = KXPScreenUi::create()) {
      addChildScreen(ui, kOverlayZ);
      m_overlay = ui;
      m_seenUiNames.insert(uiName);
    }
  }
  // Without an overlay the shared accelerometer loses its model; the accelerometer control clears it
  // here once it exists.
  return true;
}

void KXPScreenScene::createBackgroundLayers() {
  KXModelScreenScene* model = sceneModel();
  if (model == nullptr || m_camera == nullptr) return;
  for (CCObject* child : *model->childrenOfClass(KXModelObjectBackground::kClassName)) {
    auto* background = dynamic_cast<KXModelObjectBackground*>(child);
    if (background == nullptr || background->isHidden()) continue;
    CCPoint scale = background->scale(0.0f, 0);
    // Written as a negated comparison so that NaN is caught as well as zero and negative values.
    // The correction goes into the model itself, and the scale is read again before y is tested so
    // that the new x is kept: (-1, 0) becomes (0.1, 0) and then (0.1, 0.1).
    if (!(scale.x > 0.0f)) background->setScale(CCPoint(0.1f, scale.y));
    scale = background->scale(0.0f, 0);
    if (!(scale.y > 0.0f)) background->setScale(CCPoint(scale.x, 0.1f));
    KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(background);
    if (layer == nullptr) continue;
    m_camera->addChild(layer, background->zDepth());
    // Retained apart from the camera's hold, because m_backgroundLayers uses the pointers across
    // level starts and in the destructor.
    layer->retain();
    m_backgroundLayers.push_back(layer);
  }
}

void KXPScreenScene::onEnter() {
  KXPScreen::onEnter();
  // Runs whenever the field enters the stage, so entering again starts the level again.
  startLevel();
}

// ---- physics host

b2World* KXPScreenScene::physicsWorld() const { return m_physics != nullptr ? m_physics->physicsWorld() : nullptr; }

CCNode* KXPScreenScene::objectLayer() const { return m_camera; }

void KXPScreenScene::requestPhysicsChange(CCObject* requester, std::function<void()> change) {
  if (m_physics != nullptr) m_physics->requestPhysicsChange(requester, std::move(change));
}

bool KXPScreenScene::isStepping() const {
  const b2World* world = physicsWorld();
  return world != nullptr && world->IsLocked();
}

// Lets a method put itself off: when this returns true the caller returns at once, and the stored
// call enters the method again after the step, when the world is unlocked and it runs through. The
// field is passed as requester, so it stays retained while the call waits.
bool KXPScreenScene::deferPastStep(std::function<void()> call) {
  if (!isStepping()) return false;
  m_physics->requestPhysicsChange(this, std::move(call));
  return true;
}

// ---- level

void KXPScreenScene::dropQueuedWork() {
  // The queues hold retained objects: a teleport record holds both its object and its destination,
  // and a mirror is held for itself. A queue therefore has to be released entry by entry before it
  // is cleared.
  for (KXSectionQueueEntry& entry : m_creationQueue) dropEntry(entry);
  m_creationQueue.clear();
  for (KXTeleportRecord& record : m_teleportQueue) {
    record.object->release();
    record.destination->release();
  }
  m_teleportQueue.clear();
  for (KXPObject* mirror : m_mirrors) mirror->release();
  m_mirrors.clear();
}

void KXPScreenScene::clearCameraObjects() {
  ++m_levelRun;
  // Before the camera is emptied, so no queued section or teleport of the old run is carried out
  // in the new one.
  dropQueuedWork();
  if (m_camera == nullptr) return;
  // A copy: removal callbacks may take further objects off the camera.
  CCArray* children = copyOfChildren(m_camera);
  for (CCObject* child : *children) {
    auto* node = static_cast<CCNode*>(child);
    auto* object = dynamic_cast<KXPObject*>(node);
    // Background layers stay on the camera; startLevel resets them instead of building them again.
    if (object != nullptr && object->kind() == KXPObjectKindBackground) continue;
    // The state first, while the camera still holds the object; the bodies go at once, so nothing of
    // the old run collides in the first step of the new one.
    if (object != nullptr) object->setState(KXPObjectStateRemoved);
    destroyBodies(node);
    node->removeFromParentAndCleanup(true);
  }
}

void KXPScreenScene::startLevel() {
  // Starting rebuilds bodies, which a stepping world does not allow, so a start asked for from a
  // contact waits for the end of the step.
  if (deferPastStep([this] { startLevel(); })) return;
  KXModelScreenScene* model = sceneModel();
  if (model != nullptr) {
    KXModelSound* music = model->music();
    // Music that is already playing goes on through a restart. A model sound that is not music
    // does not count as playing and is started again.
    const bool playing =
        music != nullptr && music->isMusic() && SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying();
    if (music != nullptr && !playing) music->playMusic(model->loopMusic());
  }
  // The snapshot is zeroed too; otherwise restoreRecord further down would bring the old coins
  // back, as it does on purpose for distance and points.
  zeroWithSnapshot(currentWorldScoreRecord().coins);
  if (m_inputController != nullptr) m_inputController->reset();
  if (m_camera != nullptr) {
    m_camera->reset();
    m_camera->setPosition(CCPointZero);
    // Full correction while the level is being built, so the camera lands on the characters at
    // once. The model's own smoothing is set at the end of the start.
    m_camera->setSmoothing(1.0f);
  }
  m_speedDecrement = 0.0f;
  m_gameOverCountdown = KXModelGeneralSettings::gameOverDelay();
  flash(0.0f);
  shake(0.0f);

  clearCameraObjects();
  for (KXPObjectBackgroundLayer* layer : m_backgroundLayers) layer->reset();
  if (m_inputController != nullptr) {
    m_inputController->clearMotors();
    m_inputController->clearActionListeners();
  }
  countDownSectionCooldowns();
  m_paused = false;
  m_gameOver = false;
  m_travelled = kStartLead;
  m_nextSectionStart = 0.0f;

  const int selected = navigator()->selectedLevelSectionId();
  bool startedAtSelected = false;
  if (selected != 0 && m_levelSections != nullptr) {
    for (CCObject* entry : *m_levelSections) {
      auto* section = static_cast<KXModelLevelSection*>(entry);
      // The walk does not stop at a match: a further entry with the same id would be laid behind
      // the first, because m_nextSectionStart has moved on by then.
      if (static_cast<int>(section->id()) != selected) continue;
      m_nextSectionStart += addLevelSection(section, m_nextSectionStart);
      startedAtSelected = true;
    }
  }
  // A selected id that none of the field's sections carries leads to the ordinary start as well.
  if (startedAtSelected) {
    completeCreationQueue("[destinetion] updaing object creation queue");
  } else {
    startObjectCreationQueue();
  }

  if (const KXCheckpointRecord* checkpoint = currentWorldCheckpoint()) {
    // A stored position of exactly (0, 0) means that no checkpoint has been reached. The restore
    // comes after the opening sections are laid, because it may have to go on from where they end.
    if (checkpoint->position.x != 0.0f || checkpoint->position.y != 0.0f) restoreCheckpoint(*checkpoint);
  }

  restoreRecord(currentWorldScoreRecord());
  KXScoreRecord& global = scoreRecordForKey("");
  // The current world's record can be the global record itself, which must not be restored a
  // second time.
  if (&global != &currentWorldScoreRecord()) restoreRecord(global);
  for (const auto& [object, node] : objects()) {
    (void)node;
    object->setAnimationTime(0.0f);
  }
  // Back to the slowest speed before the first update, so the new run does not inherit the pace of
  // the last one.
  gameplay()->setGameSpeed(gameplay()->gameSpeedMin());
  m_magnetActive = false;
  refillPowerupsAtStart();

  update(0.0f);
  // Whatever the update has queued is built before the next line asks whether a character exists.
  completeCreationQueue("updaing object creation queue");
  spawnMissingCharacters(selected);
  if (m_camera != nullptr && model != nullptr) m_camera->setSmoothing(model->cameraSmooth());
  KXPSettingsController::sharedInstance()->save();
}

void KXPScreenScene::completeCreationQueue(const char* logLine) {
  // Until every queued section is complete: a call that finishes one section may leave others.
  while (!m_creationQueue.empty() && !isStepping()) {
    debugLog("%s", logLine);
    updateObjectCreationQueue();
  }
}

void KXPScreenScene::restoreCheckpoint(const KXCheckpointRecord& checkpoint) {
  // A single NaN or infinite value would spread into section starts, body positions and the
  // camera, so the whole checkpoint is refused and the level stands as startLevel has built it.
  if (!isFinite(checkpoint.position) || !isFinite(checkpoint.cameraOffset) ||
      !std::isfinite(checkpoint.sectionDistance)) {
    if (!m_reportedCheckpoint) {
      debugLog(
          "[KXPScreenScene] - field \"%s\": the checkpoint holds a value that is no number; the level starts "
          "from the beginning",
          screenKey().c_str());
      m_reportedCheckpoint = true;
    }
    return;
  }
  // Kept for the case that the checkpoint's section cannot be laid; the sections then go on from
  // here.
  const float resume = m_nextSectionStart;
  const float distance = checkpoint.sectionDistance;
  m_nextSectionStart = distance;
  // Looks 100 points before the checkpoint's section for its neighbour. With a start at 3000 the
  // lookup is at 2900, and a neighbour 800 wide is laid at 2200 so that it ends at 3000.
  KXModelLevelSection* previous = levelSectionAtDistance(distance - kCheckpointSearchStep);
  if (previous != nullptr && !previous->isInitSection()) {
    // The section before the checkpoint's ends where the checkpoint's begins.
    addLevelSection(previous, distance - previous->width());
    completeCreationQueue("updaing object creation queue");
  }
  KXModelLevelSection* section = sectionWithId(checkpoint.sectionId);
  if (section != nullptr && !section->isInitSection()) {
    // The following section goes where this one ends: a start at 3000 and a returned length of 800
    // give 3800.
    m_nextSectionStart = distance + addLevelSection(section, distance);
  } else {
    if (section == nullptr && !m_reportedCheckpoint) {
      debugLog(
          "[KXPScreenScene] - field \"%s\": the checkpoint's section %d is none of the field's; the sections "
          "go on from where the start left them",
          screenKey().c_str(), checkpoint.sectionId);
      m_reportedCheckpoint = true;
    }
    m_nextSectionStart = resume;
  }
  completeCreationQueue("updaing object creation queue");

  // The sections are complete by now, so the characters are set down among objects that already
  // exist.
  if (m_inputController != nullptr) m_inputController->placeCharacters(checkpoint.position);
  debugLog("Restore Camera Positon: %f %f", static_cast<double>(checkpoint.cameraOffset.x),
           static_cast<double>(checkpoint.cameraOffset.y));
  if (m_camera != nullptr) m_camera->setPosition(checkpoint.cameraOffset);
  // The offset's length is the way already covered: (-3000, 0) adds 3000 to the distance
  // travelled.
  m_travelled += checkpoint.cameraOffset.getLength();
  for (KXPObjectBackgroundLayer* layer : m_backgroundLayers) {
    // The layers are children of the camera and would move away with it. Subtracting the offset
    // cancels that: with (-3000, 0) a layer moves by +3000 and keeps its place on the screen.
    layer->setPosition(layer->getPosition() - checkpoint.cameraOffset);
  }
  // Replaces the (0, 0) that the camera's reset left as target, so the next update follows the
  // characters at their new place.
  if (m_camera != nullptr && m_inputController != nullptr) m_camera->setTarget(m_inputController->charactersCenter());
}

void KXPScreenScene::refillPowerupsAtStart() {
  KXModelController* controller = KXModelController::sharedInstance();
  KXPSettingsController* store = KXPSettingsController::sharedInstance();
  for (KXModel* entry : controller->modelsOfClass("KXModelObjectButtonPowerup")) {
    auto* button = dynamic_cast<KXModelObjectButtonPowerup*>(entry);
    // The walk covers the buttons of the whole model, not just this field's, and leaves out those
    // that lie on no screen.
    if (button == nullptr || !button->refillAtStart() || KXModelScreen::screenContaining(button) == nullptr) continue;
    auto* powerup = dynamic_cast<KXModelAssetPowerup*>(controller->modelById(idOfText(button->action())));
    if (powerup == nullptr) continue;
    // Fills up but never takes away: with a limit of 3 a stock of 1 becomes 3 and one of 5 stays
    // 5. When several buttons name the same power-up, the highest limit decides.
    if (store->inventoryCount(powerup) < button->maxRefill()) store->setInventoryCount(powerup, button->maxRefill());
  }
}

void KXPScreenScene::spawnMissingCharacters(int sectionId) {
  // A fallback for a level started at a selected section, where the initial section that holds the
  // characters may not have been laid.
  if (m_inputController == nullptr || !m_inputController->characters().empty()) return;
  auto* named = dynamic_cast<KXModelLevelSection*>(
      KXModelController::sharedInstance()->modelById(sectionId > 0 ? static_cast<unsigned int>(sectionId) : 0u));
  if (named == nullptr) return;
  for (KXModel* entry : KXModelController::sharedInstance()->modelsOfClass(KXModelLevelSection::kClassName)) {
    auto* section = dynamic_cast<KXModelLevelSection*>(entry);
    // Only initial sections on the same screen as the selected one may supply characters.
    if (section == nullptr || !section->isInitSection() || section->parentScreenId() != named->parentScreenId()) {
      continue;
    }
    // Collected before anything is created, so the section's child list is not being walked while
    // createQueuedObject runs.
    std::vector<KXModelObject*> characters;
    for (CCObject* child : *section->children()) {
      auto* model = dynamic_cast<KXModelObject*>(child);
      if (model != nullptr && model->isClass(KXModelObjectAssetCharacter::kClassName) && !model->isHidden()) {
        characters.push_back(model);
      }
    }
    for (KXModelObject* model : characters) {
      createQueuedObject(model, static_cast<int>(section->id()), CCPointZero, false);
    }
  }
}

KXModelLevelSection* KXPScreenScene::sectionWithId(int id) const {
  // Ids of 0 and below name no section, and the search covers this field's sections rather than
  // the whole model.
  if (m_levelSections == nullptr || id <= 0) return nullptr;
  for (CCObject* entry : *m_levelSections) {
    auto* section = static_cast<KXModelLevelSection*>(entry);
    if (static_cast<int>(section->id()) == id) return section;
  }
  return nullptr;
}

// ---- restarts and the end of the game

void KXPScreenScene::restartLevel(bool backToSceneUi) {
  if (deferPastStep([this, backToSceneUi] { restartLevel(backToSceneUi); })) return;
  clearCurrentCheckpoint();
  clearSwitchStates();
  KXScoreRecord& global = scoreRecordForKey("");
  KXScoreRecord& world = currentWorldScoreRecord();
  // Both records go back to their snapshots before they are compared, so gains since the last
  // snapshot are gone from both and are not subtracted as well.
  restoreRecord(global);
  if (&world != &global) {
    restoreRecord(world);
    // The attempt's gains leave the global record with it.
    global.distance.current = std::max(0.0f, global.distance.current - world.distance.current);
    global.points.current = std::max(0, global.points.current - world.points.current);
    global.coins.current = std::max(0, global.coins.current - world.coins.current);
    zeroRecord(world);
  }
  // Has to come before startLevel, which restores the global record from its snapshot and would
  // otherwise undo the subtraction.
  global.saveSnapshot();
  // When another screen is running, the scores and the checkpoint are still reset but no level is
  // started behind it.
  if (runningScreen() == this) {
    m_gameOver = false;
    startLevel();
    showAds();
  }
  // The parameter hides the method of the same name, so this-> is needed to call it.
  if (backToSceneUi) this->backToSceneUi();
  KXPSettingsController::sharedInstance()->save();
}

void KXPScreenScene::restartButtonPressed(CCObject*) {
  if (deferPastStep([this] { restartButtonPressed(nullptr); })) return;
  clearSwitchStates();
  clearCurrentCheckpoint();
  KXScoreRecord& global = scoreRecordForKey("");
  KXScoreRecord& world = currentWorldScoreRecord();
  // Unlike restartLevel, this takes nothing out of the global record: the world's record goes to
  // zero and the global one merely returns to its snapshot.
  if (&world != &global) zeroRecord(world);
  restoreRecord(global);
  startLevel();
}

bool KXPScreenScene::spendLife() {
  KXModelComponentHealth* health = m_inputController != nullptr ? m_inputController->firstCharacterHealth() : nullptr;
  if (health == nullptr) return false;
  const int lives = health->remainingLives();
  // The result says whether a life is left after this one: 3 becomes 2 and gives true, 1 becomes 0
  // and gives false. A count of 0 or below is set to 0 and gives false, as does a missing health
  // component.
  if (lives > 0) {
    health->setRemainingLives(lives - 1);
    return lives - 1 > 0;
  }
  health->setRemainingLives(0);
  return false;
}

void KXPScreenScene::setGameOver(bool over) {
  // Once the game is over, a repeated report must not spend a life or send the score again.
  if (m_gameOver && over) return;
  if (deferPastStep([this, over] { setGameOver(over); })) return;
  if (over && spendLife()) {
    // A life is left, so the game is not over: m_gameOver stays false and the restart is only
    // noted here, not carried out.
    m_restartRequested = true;
    return;
  }
  m_gameOver = over;
  if (!over) {
    startLevel();
    showAds();
    return;
  }
  enterGameOver();
}

void KXPScreenScene::enterGameOver() {
  m_gameOver = true;
  pauseObjects(true);
  KXPlatformController* platform = KXPlatformController::sharedInstance();
  if (platform->isGameServicesEnabled()) platform->reportScore();
  // Reaches power-ups at any depth below the camera, including those attached to other objects.
  if (m_camera != nullptr) expireAllPowerups(m_camera);
  KXPSettingsController::sharedInstance()->save();
  clearSwitchStates();
  if (m_overlay != nullptr) m_overlay->setButtonsEnabled(false);
}

// ---- checkpoints

void KXPScreenScene::setCheckpoint(const CCPoint& position, int sectionId) {
  KXCheckpointRecord* checkpoint = currentWorldCheckpoint();
  if (checkpoint == nullptr) return;
  if (!isFinite(position)) {
    debugLog("[KXPScreenScene] - field \"%s\": a checkpoint at a position that is no number; none is kept",
             screenKey().c_str());
    return;
  }
  if (const KXModelLevelSection* section = sectionWithId(sectionId)) {
    checkpoint->sectionDistance = sectionStartDistance(section);
  }
  checkpoint->position = position;
  checkpoint->sectionId = sectionId;
  const CCPoint start = m_inputController != nullptr ? m_inputController->startCharactersPosition() : CCPointZero;
  // Stretched to a far point, so that the line from (0, 0) to it stands for the gameplay
  // direction.
  const CCPoint direction = gameplay()->gameplayDirection() * kProjectionLength;
  const CCPoint relative = position - start;
  // Keeps just the way along the gameplay direction. With direction (1, 0), a start at (100, 50)
  // and a checkpoint at (1100, 200), the relative point (1000, 150) projects to (1000, 0). The
  // sign turns because the camera moves against the view, so the offset is (-1000, 0).
  checkpoint->cameraOffset = -projectPointOntoLine(0.0f, 0.0f, direction.x, direction.y, relative.x, relative.y);
  // The snapshots fix the score reached here, and startLevel returns to them when the run resumes
  // from this checkpoint.
  currentWorldScoreRecord().saveSnapshot();
  KXScoreRecord& global = scoreRecordForKey("");
  if (&global != &currentWorldScoreRecord()) global.saveSnapshot();
  KXPSettingsController::sharedInstance()->save();
}

void KXPScreenScene::activateNextCheckpoint() {
  if (deferPastStep([this] { activateNextCheckpoint(); })) return;
  if (m_camera == nullptr) return;
  // First choice is the nearest checkpoint power-up already on the camera that is not moving yet;
  // the sections still to come are searched only when there is none.
  KXPObjectAsset* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (CCObject* child : *m_camera->getChildren()) {
    auto* object = dynamic_cast<KXPObjectAsset*>(child);
    if (object == nullptr || object->kind() != KXPObjectKindPowerup || object->state() == KXPObjectStateMoving ||
        powerupTypeOf(object) != kCheckpointPowerup) {
      continue;
    }
    const float distance = object->distanceToCharacters();
    // Distances of 0 and below, and those from 10000 up, do not count: of -200, 500 and 300 the
    // one at 300 is chosen.
    if (distance > 0.0f && distance < kExistingCheckpointRange && (nearest == nullptr || distance < nearestDistance)) {
      nearest = object;
      nearestDistance = distance;
    }
  }
  if (nearest != nullptr) {
    nearest->setState(KXPObjectStateMoving);
    debugLog("Checkpoint powerup activated for object that already created with distance: %f",
             static_cast<double>(nearestDistance));
    return;
  }

  const CCPoint direction = gameplay()->gameplayDirection();
  std::map<const KXModelLevelSection*, int> visits;
  // Starts where the next section would be laid, so it looks at sections that are not on the field
  // yet.
  float distance = m_nextSectionStart;
  // A section width that is NaN or infinite makes the distance so too and ends the search.
  while (std::isfinite(distance)) {
    KXModelLevelSection* section = levelSectionAtDistance(distance);
    if (section == nullptr || section->children() == nullptr) {
      // A gap without a section is crossed in steps of 100 points; past 1000000 the search ends in
      // silence.
      distance += kCheckpointSearchStep;
      if (distance > kCheckpointSearchEnd) return;
      continue;
    }
    std::vector<KXModelObject*> checkpoints;
    for (CCObject* child : *section->children()) {
      auto* model = dynamic_cast<KXModelObjectAssetPowerup*>(child);
      if (model != nullptr && model->isClass(KXModelObjectAssetPowerup::kClassName) &&
          model->powerupType() == kCheckpointPowerup) {
        checkpoints.push_back(model);
      }
    }
    for (KXModelObject* model : checkpoints) {
      KXPObject* object = createQueuedObject(model, static_cast<int>(section->id()), direction * distance, true);
      if (object == nullptr) continue;
      // Only the power-up is created here, not its whole section, so the section's start is noted
      // by hand before the object changes state.
      m_sectionStarts[section->id()] = distance;
      object->setState(KXPObjectStateMoving);
      debugLog("Checkpoint powerup activated for object that was not creatied at distance %f",
               static_cast<double>(distance));
      return;
    }
    distance += section->width();
    auto seen = visits.find(section);
    if (seen == visits.end()) {
      visits[section] = 0;
    } else if (++seen->second > kCheckpointSearchRevisits) {
      debugLog("Warning: checkpoint powerup NOT found");
      return;
    }
  }
}

// ---- power-up services

KXModelObjectAssetPowerup* KXPScreenScene::temporaryPowerupModel(KXModelAssetPowerup* powerup) {
  auto known = m_temporaryPowerups.find(powerup);
  KXModelController* controller = KXModelController::sharedInstance();
  // The controller may have dropped the model since, so the stored pointer is only looked up, not
  // followed, until it proves to be registered. Otherwise a new model replaces the entry.
  if (known != m_temporaryPowerups.end() && controller->isRegistered(known->second)) return known->second;
  // Registered, so that the controller keeps it as long as the objects that play it may live; one per
  // asset serves every use on this field.
  auto* model =
      dynamic_cast<KXModelObjectAssetPowerup*>(controller->createModel(KXModelObjectAssetPowerup::kClassName));
  if (model == nullptr) return nullptr;
  model->setAsset(powerup);
  m_temporaryPowerups[powerup] = model;
  return model;
}

void KXPScreenScene::applyPowerup(KXModelAssetPowerup* powerup, bool aboveCharacter) {
  if (powerup == nullptr || m_camera == nullptr) return;
  if (deferPastStep([this, powerup, aboveCharacter] { applyPowerup(powerup, aboveCharacter); })) return;
  const TemporaryPowerupMaker& make = temporaryPowerupMaker();
  // Without an installed maker a power-up applied this way has no effect; the test comes before a
  // model is created for it.
  if (!make) return;
  KXModelObjectAssetPowerup* model = temporaryPowerupModel(powerup);
  if (model == nullptr) return;
  KXPObjectAsset* object = make(model);
  if (object == nullptr) return;
  object->setPosition(m_inputController != nullptr ? m_inputController->charactersCenter() : CCPointZero);
  const int characterZ = m_inputController != nullptr ? m_inputController->firstCharacterZOrder() : 0;
  // Directly in front of or behind the first character: at depth 5 the power-up gets 6 or 4, and
  // without an input controller 1 or -1.
  m_camera->addChild(object, aboveCharacter ? characterZ + 1 : characterZ - 1);
  object->setLayer(m_camera);
  if (KXPObjectAsset* character = firstCharacterObject(m_inputController)) {
    // The contact is reported by hand, since the power-up is put on the character without a
    // collision; there is no fixture to name, hence the null.
    object->beginContact(character, nullptr, false);
  }
  object->setState(KXPObjectStateMoving);
  object->createPhysicsBody(this, false);
  object->update(0.0f);
}

void KXPScreenScene::expireAllPowerups(CCNode* node) {
  if (node == nullptr) return;
  CCArray* children = copyOfChildren(node);
  for (CCObject* child : *children) {
    auto* object = dynamic_cast<KXPObjectAsset*>(child);
    // Tested as a bit, so a kind that combines power-up with other bits counts too, whereas the
    // checkpoint search compares the whole kind.
    if (object != nullptr && (object->kind() & KXPObjectKindPowerup) != 0) object->setState(KXPObjectStateDying);
    auto* childNode = static_cast<CCNode*>(child);
    // The copied array still holds the child here, even if its change of state has taken it off
    // its parent.
    if (childNode->getChildrenCount() > 0) expireAllPowerups(childNode);
  }
}

void KXPScreenScene::killAllEnemies() {
  if (m_camera == nullptr) return;
  std::vector<CCNode*> pending{m_camera};
  // The whole subtree is gathered and retained before the first enemy dies, so a death that
  // removes nodes can neither upset the walk nor free an object still to be looked at.
  CCArray* held = CCArray::create();
  while (!pending.empty()) {
    CCNode* node = pending.back();
    pending.pop_back();
    for (CCObject* child : *node->getChildren()) {
      held->addObject(child);
      pending.push_back(static_cast<CCNode*>(child));
    }
  }
  for (CCObject* child : *held) {
    auto* object = dynamic_cast<KXPObjectAsset*>(child);
    // Only enemies that collisions can destroy and that are activated and visible die; those not
    // yet activated are spared.
    if (object != nullptr && (object->kind() & KXPObjectKindUnit) != 0 &&
        object->destroyType() == KXPDestroyTypeCollision && object->isActivated() && object->isVisible() &&
        object->objectType() == KXPObjectTypeEnemy) {
      object->setState(KXPObjectStateDying);
    }
  }
}

// Looks at the camera's direct children alone and returns the first match. Through except, a
// running power-up can ask whether another of its type is active without finding itself.
KXPObjectAsset* KXPScreenScene::activePowerupOfKind(const std::string& powerupType, const KXPObject* except) {
  if (m_camera == nullptr) return nullptr;
  for (CCObject* child : *m_camera->getChildren()) {
    auto* object = dynamic_cast<KXPObjectAsset*>(child);
    if (object == nullptr || object == except || object->kind() != KXPObjectKindPowerup ||
        object->state() != KXPObjectStateMoving) {
      continue;
    }
    if (powerupTypeOf(object) == powerupType) return object;
  }
  return nullptr;
}
