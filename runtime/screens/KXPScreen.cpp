/*
 * Turns a screen model into live nodes, drives them frame by frame and tears them down.
 * initWithScreenKey or rebuildFromModel takes the model and passes its children through
 * buildObject, which puts each node on the objects layer and into the object map. init then wires
 * the buttons it finds on that layer, so it has to follow the build. update advances one clock
 * that moves the screen from open to idle, while closeThen enters the close state and leaves its
 * action to a timer.
 */
#include "runtime/screens/KXPScreen.h"

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/menus/CCMenu.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelScreen.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/objects/KXPObject.h"
#include "runtime/screens/KXPScreenObjectFactory.h"
#include "runtime/screens/KXSoundController.h"
#include "runtime/ui/KXPObjectButton.h"

using namespace cc;

KXPScreen::KXPScreen() : m_objectsLayer(CCNode::create()), m_soundController(new KXSoundController(this)) {
  // create() hands back an autoreleased node, and the layer becomes a child only when the screen
  // is built. This retain bridges the gap and is paired with the release in the destructor.
  m_objectsLayer->retain();
}

KXPScreen::~KXPScreen() {
  // A waiting action may hold a button model, so it is dropped before the nodes and the screen
  // model go.
  m_pendingCloseAction = nullptr;
  for (auto& entry : m_objects) entry.second.node->release();
  m_objects.clear();
  // The sound controller holds buttons, and every object points at its model: all of them go before
  // the screen model can.
  m_soundController->release();
  removeAllChildrenWithCleanup(true);
  m_objectsLayer->release();
  if (m_screenModel != nullptr) m_screenModel->release();
}

// ---- building

KXModelScreen* KXPScreen::screenModelForKey(const std::string& key) { return KXModelScreen::screenForKey(key); }

std::string KXPScreen::screenKey() const { return m_screenModel != nullptr ? m_screenModel->key() : std::string(); }

bool KXPScreen::initWithScreenKey(const std::string& key) {
  // A screen is built once by key; a second call leaves the existing objects alone and returns
  // false. Replacing the content goes through rebuildFromModel.
  if (m_screenModel != nullptr) {
    debugLog("[KXPScreen] - screen \"%s\": built already; not built again as \"%s\"", screenKey().c_str(), key.c_str());
    return false;
  }
  m_objectsHiddenTime = 0.0f;
  m_objectsShowPending = false;
  m_screenModel = screenModelForKey(key);
  // A missing model is not a failure here: the layer is still attached, buildObjects returns at
  // once and the result is true.
  if (m_screenModel == nullptr) {
    debugLog("[KXPScreen] - screen \"%s\": no screen model for the key; the screen stays empty", key.c_str());
  } else {
    m_screenModel->retain();
  }
  if (m_objectsLayer->getParent() == nullptr) addChild(m_objectsLayer, kObjectsLayerZ);
  buildObjects();
  setAnimationState(kOpenState);
  return true;
}

void KXPScreen::rebuildFromModel(KXModelScreen* model) {
  // The new model is retained before the old one is released, because both may be the same object
  // and the release could otherwise free it.
  if (model != nullptr) model->retain();
  // The objects go while the old model is still held, since map entries point at its children
  // without retaining them.
  removeAllObjects();
  if (m_screenModel != nullptr) m_screenModel->release();
  m_screenModel = model;
  if (m_objectsLayer->getParent() == nullptr) addChild(m_objectsLayer, kObjectsLayerZ);
  buildObjects();
  setAnimationState(kOpenState);
}

void KXPScreen::buildObjects() {
  if (m_screenModel == nullptr) return;
  // A copy: unlockers may change the document while the screen is built.
  std::vector<KXModelObject*> children;
  for (CCObject* child : *m_screenModel->children()) {
    if (auto* object = dynamic_cast<KXModelObject*>(child)) children.push_back(object);
  }
  for (KXModelObject* child : children) buildObject(child);
}

void KXPScreen::removeAllObjects() {
  m_soundController->unbindButtons();
  // Off the stage first (touch delegates unregister as they leave), then the map lets go.
  m_objectsLayer->removeAllChildrenWithCleanup(true);
  for (auto& entry : m_objects) entry.second.node->release();
  m_objects.clear();
}

// Three cases leave the model without a node: its class has no row, its create function returns
// null, or it is an unlocker, which does its work inside create and returns null on purpose.
void KXPScreen::buildObject(KXModelObject* model) {
  const KXPScreenObjectKind* kind = screenObjectKind(model->className());
  if (kind == nullptr) return;
  CCNode* node = kind->create(model, this);
  if (node == nullptr) return;
  if (kind->placement == KXPScreenObjectKind::kInButtonMenu) {
    auto* button = dynamic_cast<KXModelObjectButton*>(model);
    // Each button gets a menu of its own, so the model's z depth is applied to the menu on the
    // objects layer. The menu sits at the origin, which keeps button positions comparable across
    // menus; moveHilight relies on that.
    CCMenu* menu = CCMenu::create(button != nullptr ? button->blockTouch() : true);
    menu->setAnchorPoint(CCPointZero);
    menu->setPosition(CCPointZero);
    menu->setTag(kButtonMenuTag);
    menu->addChild(node, 0);
    m_objectsLayer->addChild(menu, model->zDepth());
  } else {
    m_objectsLayer->addChild(node, model->zDepth());
  }
  // Adding to the map comes after adding to the layer, as dropDetachedObjects would discard an
  // entry whose node has no place in the tree.
  addObject(model, node);
  if (kind->updateOnceAdded) node->update(0.0f);
}

bool KXPScreen::init() {
  if (!CCLayer::init()) return false;
  wireButtons();
  return true;
}

void KXPScreen::wireButtons() {
  for (KXPObjectButton* button : allButtons()) {
    // Power-up and purchase buttons keep the target they were created with; the generic callback
    // would replace it.
    const KXModelObjectButton* model = button->model();
    if (model != nullptr &&
        (model->isClass("KXModelObjectButtonPowerup") || model->isClass("KXModelObjectButtonPurchase"))) {
      continue;
    }
    button->setTarget(this, menu_selector(KXPScreen::buttonCallback));
  }
  // These two bindings come after the loop because they overwrite the generic target it has just
  // set. They go by action key alone, so they also reach button classes the loop skipped.
  bindButton("kRestorePurchasesButton", this, menu_selector(KXPScreen::restorePurchasesPressed));
  bindButton("kGameServices", this, menu_selector(KXPScreen::requestReview));
  m_soundController->bindButtons();
}

// ---- frame and animation

void KXPScreen::keepAliveThisFrame() {
  // The extra reference is handed to the autorelease pool, so a release or removal later in this
  // frame cannot destroy the screen while its own code is still running.
  retain();
  autorelease();
}

void KXPScreen::update(float dt) {
  // An object's update may take this screen off the stage (an observer following a link).
  keepAliveThisFrame();
  m_animationClock += dt;
  if (m_screenModel != nullptr) {
    const double clock = m_animationClock;
    // Frames become seconds at 30 per second: 45 open frames end the open state once the clock
    // reaches 1.5. At most one change happens per update, and setAnimationState puts the clock
    // back to zero, so time beyond the limit is not carried over. The close state has no branch
    // and stays until something else changes it.
    if (m_animationState == kOpenState) {
      if (clock >= m_screenModel->openFrames() / 30.0) setAnimationState(kIdleState);
    } else if (m_animationState == kIdleState) {
      if (m_screenModel->loopIdleAnimation() && clock >= m_screenModel->idleFrames() / 30.0) {
        setAnimationState(kIdleState);
      }
    }
    // Runs after the state change, so objects receive this frame's dt on their new track. They are
    // updated even while the layer is hidden.
    forEachObject([dt](KXModel*, CCNode* node) { node->update(dt); });
  }
  dropDetachedObjects();
  // The frame that uses up the time still returns here, and the layer reappears on the next
  // update. With 0.5 s left and steps of 0.25 s, the third update shows it.
  if (m_objectsHiddenTime > 0.0f) {
    m_objectsHiddenTime -= dt;
    return;
  }
  if (m_objectsShowPending) {
    m_objectsShowPending = false;
    m_objectsLayer->setVisible(true);
  }
}

void KXPScreen::setAnimationState(int state) {
  // The order is state, then tracks, then resetObjects, so each object starts over on the track it
  // has just been given. Entering the current state again is allowed and is how the idle animation
  // loops.
  m_animationState = state;
  if (m_screenModel != nullptr) {
    for (CCObject* child : *m_screenModel->children()) {
      auto* model = dynamic_cast<KXModel*>(child);
      CCNode* node = objectForModel(model);
      // This also covers a child that is not a KXModel: the cast gives null, objectForModel
      // answers null, and the model is not dereferenced below.
      if (node == nullptr) continue;
      const KXPScreenObjectKind* kind = screenObjectKind(model->className());
      if (kind != nullptr && kind->setTrack != nullptr) kind->setTrack(node, state);
    }
  }
  resetObjects();
}

void KXPScreen::resetObjects() {
  m_animationClock = 0.0f;
  if (m_screenModel == nullptr) return;
  for (CCObject* child : *m_screenModel->children()) {
    auto* model = dynamic_cast<KXModel*>(child);
    CCNode* node = objectForModel(model);
    if (node == nullptr) continue;
    const KXPScreenObjectKind* kind = screenObjectKind(model->className());
    // A kind's own reset function takes precedence. Kinds without one fall back to
    // KXPObject::reset, and a node that is not a KXPObject is left as it is.
    if (kind != nullptr && kind->reset != nullptr) {
      kind->reset(node);
    } else if (auto* object = dynamic_cast<KXPObject*>(node)) {
      object->reset();
    }
  }
}

void KXPScreen::closeThen(std::function<void()> action) {
  if (!action) return;
  const int closeFrames = m_screenModel != nullptr ? m_screenModel->closeFrames() : 0;
  if (closeFrames <= 0) {
    // With no close frames the action runs inside the caller's stack, often a button's own
    // handler, and may remove this screen.
    keepAliveThisFrame();
    action();
    return;
  }
  m_pendingCloseAction = std::move(action);
  // Repeat count 0 makes the timer fire once. For 15 close frames it fires after 0.5 s, and
  // entering the close state just below starts the animation clock at about the same moment.
  schedule(schedule_selector(KXPScreen::closeTimerFired), static_cast<float>(closeFrames) / 30.0f, 0, 0.0f);
  setAnimationState(kCloseState);
}

void KXPScreen::closeTimerFired(float) {
  // Moved out first: the action may close this screen again, which stores a new one.
  std::function<void()> action = std::move(m_pendingCloseAction);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly;
  // hasPendingCloseAction depends on that.
  m_pendingCloseAction = nullptr;
  if (!action) return;
  keepAliveThisFrame();
  action();
}

// ---- objects

void KXPScreen::addObject(KXModel* model, CCNode* node) {
  node->retain();
  m_objects.emplace(model->id(), ObjectEntry{model, node});
}

CCNode* KXPScreen::objectForModel(const KXModel* model) const {
  if (model == nullptr) return nullptr;
  // Several models may share an id, so the id only narrows the search and the pointer decides.
  const auto range = m_objects.equal_range(model->id());
  for (auto entry = range.first; entry != range.second; ++entry) {
    if (entry->second.model == model) return entry->second.node;
  }
  return nullptr;
}

std::vector<std::pair<KXModel*, CCNode*>> KXPScreen::objects() const {
  std::vector<std::pair<KXModel*, CCNode*>> all;
  all.reserve(m_objects.size());
  for (const auto& entry : m_objects) all.emplace_back(entry.second.model, entry.second.node);
  return all;
}

void KXPScreen::forEachObject(const std::function<void(KXModel*, CCNode*)>& walker) const {
  // The walk uses a snapshot because a walker may add or remove map entries. All nodes are
  // retained before the first call, so one walker call cannot free a node that a later one
  // receives.
  const std::vector<std::pair<KXModel*, CCNode*>> all = objects();
  for (const auto& [model, node] : all) node->retain();
  for (const auto& [model, node] : all) walker(model, node);
  for (const auto& [model, node] : all) node->release();
}

void KXPScreen::dropDetachedObjects() {
  for (auto entry = m_objects.begin(); entry != m_objects.end();) {
    CCNode* parent = entry->second.node->getParent();
    // On the objects layer, or in a button menu on it.
    const bool attached = parent == m_objectsLayer || (parent != nullptr && parent->getParent() == m_objectsLayer);
    if (attached) {
      ++entry;
      continue;
    }
    // The map's reference is given up before the entry is erased; erase returns the next position,
    // which keeps the loop valid.
    entry->second.node->release();
    entry = m_objects.erase(entry);
  }
}

void KXPScreen::removeObjectForModel(const KXModel* model) {
  if (model == nullptr) return;
  const auto entry = m_objects.find(model->id());
  if (entry == m_objects.end()) return;
  CCNode* node = entry->second.node;
  // The entry goes first, so code triggered by the removal no longer finds the node in the map.
  // The map's reference is released last and keeps the node alive until then. A button's menu
  // stays behind on the layer.
  m_objects.erase(entry);
  node->removeFromParent();
  node->release();
}

void KXPScreen::setObjectsVisible(bool visible) {
  if (m_objectsLayer != nullptr) m_objectsLayer->setVisible(visible);
}

bool KXPScreen::areObjectsVisible() const { return m_objectsLayer != nullptr && m_objectsLayer->isVisible(); }

void KXPScreen::hideObjects() {
  for (CCObject* child : *m_objectsLayer->getChildren()) {
    // Visibility is cleared on each child, so making the layer visible again through
    // setObjectsVisible does not undo this.
    if (auto* node = dynamic_cast<CCNode*>(child)) node->setVisible(false);
  }
}

void KXPScreen::removeFromParent() {
  hideObjects();
  CCLayer::removeFromParent();
}

void KXPScreen::onEnter() {
  CCLayer::onEnter();
  showAds();
}

// ---- buttons

std::vector<KXPObjectButton*> KXPScreen::allButtons() const {
  std::vector<KXPObjectButton*> buttons;
  for (CCObject* child : *m_objectsLayer->getChildren()) {
    auto* menu = dynamic_cast<CCNode*>(child);
    if (menu == nullptr || menu->getTag() != kButtonMenuTag) continue;
    for (CCObject* item : *menu->getChildren()) {
      if (auto* button = dynamic_cast<KXPObjectButton*>(item)) buttons.push_back(button);
    }
  }
  return buttons;
}

std::vector<KXPObjectButton*> KXPScreen::buttonsWithKey(const std::string& action) const {
  std::vector<KXPObjectButton*> buttons;
  for (KXPObjectButton* button : allButtons()) {
    const KXModelObjectButton* model = button->model();
    if (model != nullptr && model->action() == action) buttons.push_back(button);
  }
  return buttons;
}

KXPObjectButton* KXPScreen::buttonWithKey(const std::string& action) const {
  const std::vector<KXPObjectButton*> buttons = buttonsWithKey(action);
  return buttons.empty() ? nullptr : buttons.front();
}

void KXPScreen::bindButton(const std::string& action, CCObject* target, SEL_MenuHandler selector) {
  for (KXPObjectButton* button : buttonsWithKey(action)) button->setTarget(target, selector);
}

void KXPScreen::bindControlButton(const std::string& action, CCObject* controller, SEL_MenuHandler onPress,
                                  SEL_MenuHandler onRelease) {
  for (KXPObjectButton* button : buttonsWithKey(action)) button->setInputHandlers(controller, onPress, onRelease);
}

std::shared_ptr<CCObject> KXPScreen::hold(CCObject* object) {
  if (object == nullptr) return nullptr;
  object->retain();
  // The custom deleter releases the engine reference instead of deleting. The handle can be
  // copied, which std::function requires of what a lambda captures.
  return std::shared_ptr<CCObject>(object, [](CCObject* held) { held->release(); });
}

std::shared_ptr<KXModelObjectButton> KXPScreen::heldButtonModel(CCObject* sender) {
  auto* node = dynamic_cast<CCNode*>(sender);
  auto* model = node != nullptr ? dynamic_cast<KXModelObjectButton*>(node->getUserObject()) : nullptr;
  if (model == nullptr) return nullptr;
  model->retain();
  return std::shared_ptr<KXModelObjectButton>(model, [](KXModelObjectButton* held) { held->release(); });
}

void KXPScreen::buttonCallback(CCObject* sender) {
  std::shared_ptr<KXModelObjectButton> model = heldButtonModel(sender);
  if (model == nullptr) return;
  // The held model stays valid through the close animation even if its button goes. The bare this
  // is enough because a delayed action is stored in the screen itself and is destroyed with it.
  closeThen([this, model] { buttonAction(model.get()); });
}

void KXPScreen::buttonAction(KXModelObjectButton*) {}

// ---- the screen tree and scenes

KXPScreenScene* KXPScreen::parentScreenScene() const { return dynamic_cast<KXPScreenScene*>(getParent()); }

void KXPScreen::addChildScreen(KXPScreen* screen, int zOrder) {
  if (screen == nullptr) return;
  if (!screen->bannerWillShow()) hideAdsOf(screenKey());
  // Only the objects layer is hidden. The child is added to the screen itself, so it stays
  // visible.
  m_objectsLayer->setVisible(false);
  addChild(screen, zOrder);
}

void KXPScreen::closeScreen() {
  // removeFromParent at the end may drop the last reference to this screen. It has to come last,
  // because the steps before it still look up the parent.
  keepAliveThisFrame();
  stopMusic();
  hideAdsOf(screenKey());
  if (KXPScreenScene* field = parentScreenScene()) {
    field->childScreenClosed();
  } else if (auto* parent = dynamic_cast<KXPScreen*>(getParent())) {
    parent->setObjectsVisible(true);
    parent->showAds();
  }
  removeFromParent();
}

void KXPScreen::replaceScene(CCScene* scene) {
  if (scene == nullptr) return;
  // Stops a pending close timer too, so its action cannot run while the scene change is under way.
  unscheduleAllSelectors();
  hideObjects();
  auto* next = dynamic_cast<KXPScreen*>(scene->getChildByTag(0));
  if (next != nullptr && !next->bannerWillShow()) hideAds();
  CCDirector::sharedDirector()->replaceScene(scene);
}

KXPScreen* KXPScreen::runningScreen() {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
  return dynamic_cast<KXPScreen*>(scene->getChildren()->objectAtIndex(0));
}

KXPScreen* KXPScreen::topScreen() {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  if (scene == nullptr) return nullptr;
  KXPScreen* top = nullptr;
  for (CCObject* child : *scene->getChildren()) {
    // top is assigned on each pass, so it ends up null when no child of the scene is a screen.
    if ((top = dynamic_cast<KXPScreen*>(child)) != nullptr) break;
  }
  // Goes one level deeper per round. top keeps the last screen found, and the loop ends when that
  // screen has no screen among its children.
  for (KXPScreen* inner = top; inner != nullptr;) {
    top = inner;
    inner = nullptr;
    for (CCObject* child : *top->getChildren()) {
      if ((inner = dynamic_cast<KXPScreen*>(child)) != nullptr) break;
    }
  }
  return top;
}
