/*
 * Holds a position in the screen flow as keys and turns it into an engine scene lazily. The
 * methods that move the position edit the scene key and the UI stack, and forget the cached scene
 * where it no longer fits; getScene later builds a new one from whatever the keys then say. Links
 * are resolved from the node of the current position, so a link has to be looked up before the
 * keys change. The same holds for the score snapshots, which pick the world record by the scene
 * key still set.
 */
#include "runtime/flow/KXPScreenNavigator.h"

#include <climits>

#include "engine/base/CCObject.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXNode.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeAction.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

// Set by the constructor and cleared by the destructor of the same object, so a newer navigator
// keeps its place when an older one is destroyed.
KXPScreenNavigator* g_shared = nullptr;

}  // namespace

// The user object of the cached scene: the scene releases it when it is destroyed (before its
// children), which tells the navigator to forget the scene.
class KXPScreenNavigator::SceneMark : public CCObject {
 public:
  explicit SceneMark(KXPScreenNavigator* navigator) : m_navigator(navigator) {}
  // Passes itself along so that the navigator can tell the mark of its present scene from an older
  // one. After detach nothing is reported.
  ~SceneMark() override {
    if (m_navigator != nullptr) m_navigator->cachedSceneMarkGone(this);
  }
  void detach() { m_navigator = nullptr; }

 private:
  KXPScreenNavigator* m_navigator;  // not owned; detached when the navigator drops the scene
};

KXPScreenNavigator* KXPScreenNavigator::sharedInstance() {
  if (g_shared == nullptr) new KXPScreenNavigator();  // never destroyed; it stores itself
  return g_shared;
}

KXPScreenNavigator::KXPScreenNavigator() : m_uiStack{kStartScreenKey}, m_currentUiEntry(0) { g_shared = this; }

// Detaches the mark first: the scene may outlive the navigator, and its mark would otherwise call
// into a destroyed object.
KXPScreenNavigator::~KXPScreenNavigator() {
  dropCachedScene();
  if (g_shared == this) g_shared = nullptr;
}

// ---- queries

std::string KXPScreenNavigator::currentUiName() const {
  return hasCurrentEntry() ? m_uiStack[static_cast<size_t>(m_currentUiEntry)] : std::string();
}

KXPScreenScene* KXPScreenNavigator::currentScreenScene() const {
  if (m_sceneName.empty() || m_cachedScene == nullptr) return nullptr;
  return dynamic_cast<KXPScreenScene*>(m_cachedScene->getChildByTag(0));
}

// With a scene set, the overlay of the field is the answer even when it is null. The UI cast below
// is reached when no scene is set or the cached scene has no field under tag 0.
KXPScreen* KXPScreenNavigator::currentScreen() const {
  if (!m_sceneName.empty()) {
    if (KXPScreenScene* field = currentScreenScene()) return field->overlay();
  }
  if (hasCurrentEntry() && m_cachedScene != nullptr) return dynamic_cast<KXPScreen*>(m_cachedScene->getChildByTag(0));
  return nullptr;
}

// One pass in list order: up to the given section it compares ids, after it the parent screen.
// With sections 5 (screen 2), 7 (screen 3) and 9 (screen 2), id 5 gives 9, while 7 and 9 give 0.
int KXPScreenNavigator::nextLevelSectionId(int id) const {
  if (id <= 0) return 0;
  bool found = false;
  int parentScreenId = 0;
  for (const KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelLevelSection::kClassName)) {
    const auto* section = dynamic_cast<const KXModelLevelSection*>(model);
    if (section == nullptr) continue;
    if (!found) {
      if (section->id() == static_cast<unsigned int>(id)) {
        found = true;
        parentScreenId = section->parentScreenId();
      }
      continue;
    }
    // A section whose parent screen id is not positive has no successor, so sections without a
    // screen are not chained together.
    if (parentScreenId > 0 && section->parentScreenId() == parentScreenId) {
      // Section ids are unsigned; one above INT_MAX would not fit the result, so it is answered as
      // 0, the value for no next section.
      return section->id() <= static_cast<unsigned int>(INT_MAX) ? static_cast<int>(section->id()) : 0;
    }
  }
  return 0;
}

// ---- links

const KXNode* KXPScreenNavigator::nodeForScreen(const char* nodeClass, const std::string& key) {
  for (const KXModel* model : KXModelController::sharedInstance()->modelsOfClass(nodeClass)) {
    const auto* node = dynamic_cast<const KXNode*>(model);
    if (node == nullptr || node->linkedModel() == nullptr) continue;
    if (node->linkedModel()->key() == key) return node;
  }
  return nullptr;
}

const KXNode* KXPScreenNavigator::sceneNode() const {
  if (m_sceneName.empty()) return nullptr;
  return nodeForScreen(KXNodeScene::kClassName, m_sceneName);
}

const KXNode* KXPScreenNavigator::currentUiNode() const {
  if (!hasCurrentEntry()) return nullptr;
  const std::string entry = currentUiName();
  // The start screen has its own node class, so its key decides which class is searched.
  return nodeForScreen(entry == kStartScreenKey ? KXNodeUIStart::kClassName : KXNodeUI::kClassName, entry);
}

KXPAttribute* KXPScreenNavigator::sceneNodeLink(const std::string& linkName) const {
  const KXNode* node = sceneNode();
  return node != nullptr ? node->attributeNamed(linkName) : nullptr;
}

KXPAttribute* KXPScreenNavigator::uiNodeLink(const std::string& linkName) const {
  const KXNode* node = currentUiNode();
  return node != nullptr ? node->attributeNamed(linkName) : nullptr;
}

// Node and screen in the result are both set or both null, so callers need to test just one of
// them.
KXPScreenNavigator::Target KXPScreenNavigator::linkTarget(const KXPAttribute* link) {
  const auto* action = dynamic_cast<const KXPAttributeAction*>(link);
  if (action == nullptr || !action->isOutput() || action->links().empty()) return {};
  // An output may have several connections; the first one decides where the link leads.
  const KXPAttributeAction* input = action->links().front();
  const auto* node = dynamic_cast<const KXNode*>(input != nullptr ? input->owner() : nullptr);
  if (node == nullptr) return {};
  const KXModelScreen* screen = node->linkedModel();
  if (screen == nullptr || screen->key().empty()) {
    debugLog("[KXPScreenNavigator] - link \"%s\": it leads to node %u, which has %s; not followed",
             action->name().c_str(), node->id(), screen == nullptr ? "no screen" : "a screen without key");
    return {};
  }
  return {node, screen};
}

KXModelScreen* KXPScreenNavigator::linkTargetScreen(const std::string& linkName, bool fromSceneNode) const {
  if (linkName.empty()) return nullptr;
  const Target target = linkTarget(fromSceneNode ? sceneNodeLink(linkName) : uiNodeLink(linkName));
  return const_cast<KXModelScreen*>(target.screen);
}

// Without a scene there is no scene node, and the empty target gives an empty key.
std::string KXPScreenNavigator::sceneUiKey() const {
  const Target target = linkTarget(sceneNodeLink("UI"));
  if (target.node == nullptr) return std::string();
  if (dynamic_cast<const KXNodeUI*>(target.node) == nullptr) {
    debugLog("[KXPScreenNavigator] - scene \"%s\": its \"UI\" link leads to %s %u, not a UI node; no overlay",
             m_sceneName.c_str(), target.node->className().c_str(), target.node->id());
    return std::string();
  }
  return target.screen->key();
}

// ---- state changes

void KXPScreenNavigator::clearStack() {
  m_uiStack.clear();
  m_currentUiEntry = -1;
}

// With entries A, B, C and B current, pushing D leaves A, B, D with D current: going back and then
// on to another screen discards the old way forward. Without a current entry the key is simply
// appended.
void KXPScreenNavigator::pushAfterCurrent(const std::string& key) {
  if (hasCurrentEntry()) m_uiStack.resize(static_cast<size_t>(m_currentUiEntry) + 1);
  m_uiStack.push_back(key);
  m_currentUiEntry = static_cast<int>(m_uiStack.size()) - 1;
}

// The new key must be stored before sceneUiKey runs, since that reads the "UI" link from the node
// of m_sceneName.
void KXPScreenNavigator::setScene(const std::string& key) {
  m_sceneName = key;
  clearStack();
  const std::string uiKey = sceneUiKey();
  if (!uiKey.empty()) pushAfterCurrent(uiKey);
  dropCachedScene();
}

bool KXPScreenNavigator::followSceneLink(const std::string& linkName, bool fromUiNode, bool saveSnapshot) {
  const Target target = linkTarget(fromUiNode ? uiNodeLink(linkName) : sceneNodeLink(linkName));
  if (dynamic_cast<const KXNodeScene*>(target.node) == nullptr) return false;
  // Must come before setScene: the world record is found by the scene key, which still names the
  // world being left.
  snapshotScores(saveSnapshot);
  setScene(target.screen->key());
  return true;
}

bool KXPScreenNavigator::followUILink(const std::string& linkName, bool fromSceneNode) {
  // Resolved before the stack is touched, because the link of a UI node is looked up through the
  // current entry.
  const Target target = linkTarget(fromSceneNode ? sceneNodeLink(linkName) : uiNodeLink(linkName));
  if (dynamic_cast<const KXNodeUI*>(target.node) == nullptr) return false;
  if (currentUiName() == kStartScreenKey) clearStack();
  pushAfterCurrent(target.screen->key());
  // A running field swaps its overlay itself; a UI screen alone needs a new scene.
  if (m_sceneName.empty()) dropCachedScene();
  return true;
}

// Entries ahead of the new current one stay until pushAfterCurrent cuts them off. The test covers
// both the bottom entry (0) and no entry (-1).
bool KXPScreenNavigator::back() {
  if (m_currentUiEntry <= 0) return false;
  --m_currentUiEntry;
  if (m_sceneName.empty()) dropCachedScene();
  return true;
}

// The key is fetched first, so a scene without a "UI" link keeps its stack. The cached scene stays
// too, as a key found here implies that a scene is set.
bool KXPScreenNavigator::resetToSceneUi() {
  const std::string uiKey = sceneUiKey();
  if (uiKey.empty()) return false;
  m_uiStack.assign(1, uiKey);
  m_currentUiEntry = 0;
  return true;
}

// A scene key takes precedence and the UI key then names its overlay; without a scene key the UI
// screen stands alone. Two empty keys change nothing.
int KXPScreenNavigator::switchTo(const std::string& sceneKey, const std::string& uiKey, bool saveSnapshot) {
  if (sceneKey == m_sceneName && hasCurrentEntry() && currentUiName() == uiKey) return 0;
  if (!sceneKey.empty()) {
    if (sceneKey != m_sceneName) {
      snapshotScores(saveSnapshot);
      m_sceneName = sceneKey;
      clearStack();
      dropCachedScene();
    }
    if (!uiKey.empty()) {
      pushAfterCurrent(uiKey);
    } else {
      const std::string sceneUi = sceneUiKey();
      // Reached with a current entry just when the scene did not change, since a change of scene
      // has cleared the stack above. The wanted overlay is then already current.
      if (hasCurrentEntry() && sceneUi == currentUiName()) return 0;
      if (!sceneUi.empty()) {
        pushAfterCurrent(sceneUi);
      } else {
        clearStack();
      }
    }
    // Also 1 for an unchanged scene whose engine scene has died meanwhile, because there is no
    // running field left to swap the overlay.
    return m_cachedScene == nullptr ? 1 : 2;
  }
  if (uiKey.empty()) return 0;
  // Overlays of the scene being left do not belong to the history of standalone UI screens.
  if (!m_sceneName.empty()) clearStack();
  // Needs the old scene key, so it precedes the clear below.
  snapshotScores(saveSnapshot);
  m_sceneName.clear();
  // Appended at the end, not after the current entry: screens that lay ahead stay in the history.
  m_uiStack.push_back(uiKey);
  m_currentUiEntry = static_cast<int>(m_uiStack.size()) - 1;
  dropCachedScene();
  return 1;
}

void KXPScreenNavigator::snapshotScores(bool save) {
  KXScoreRecord& global = scoreRecordForKey("");
  // Without a scene there is no world record, and the global one alone is saved or restored.
  KXScoreRecord* world = m_sceneName.empty() ? nullptr : &scoreRecordForKey(m_sceneName);
  for (KXScoreRecord* record : {world, &global}) {
    if (record == nullptr) continue;
    if (save) {
      record->saveSnapshot();
    } else {
      record->restoreSnapshot();
    }
  }
}

// ---- building

CCScene* KXPScreenNavigator::getScene() {
  // A cached scene is returned untouched: the resets and the update below belong to building and
  // must not hit a running game.
  if (m_cachedScene != nullptr) return m_cachedScene;
  CCScene* scene = nullptr;
  if (m_sceneName.empty() && !hasCurrentEntry()) {
    // Nothing to show: no scene is built.
  } else if (m_host == nullptr) {
    debugLog("[KXPScreenNavigator] - scene: no host builds scenes; none built");
  } else if (!m_sceneName.empty()) {
    scene = m_host->createGameScene();
  } else {
    scene = m_host->createUiScene(currentUiName() == kStartScreenKey);
  }
  if (scene != nullptr) {
    SceneMark* mark = new SceneMark(this);
    scene->setUserObject(mark);
    // Drops the reference from new, leaving the scene as the owner of the mark, so the mark dies
    // with the scene or when its user object is replaced.
    mark->release();
    m_cachedScene = scene;
    m_cachedSceneMark = mark;
  }
  // These resets run even when no scene could be built.
  if (KXPGameplaySettings* settings = KXPGameplaySettings::existingInstance()) settings->resetOverrideDepth();
  clearSwitchStates();
  // Must follow the caching above, since currentScreen finds its screen through the cached scene.
  if (KXPScreen* screen = currentScreen()) screen->update(0.0f);
  return m_cachedScene;
}

// Forgets the scene without releasing it, as no reference was taken. Detaching keeps the later
// death of the old mark from being reported here.
void KXPScreenNavigator::dropCachedScene() {
  if (m_cachedSceneMark != nullptr) m_cachedSceneMark->detach();
  m_cachedSceneMark = nullptr;
  m_cachedScene = nullptr;
}

void KXPScreenNavigator::cachedSceneMarkGone(const SceneMark* mark) {
  if (mark == m_cachedSceneMark) dropCachedScene();
}

// Both sources ask for the shared navigator at each call, so they follow a navigator constructed
// later and may create the first one.
void installNavigatorSources() {
  KXModelObjectLabel::setPickedSectionSource(
      [] { return KXPScreenNavigator::sharedInstance()->selectedLevelSectionId(); });
  setWorldKeySource([] { return KXPScreenNavigator::sharedInstance()->sceneName(); });
}
