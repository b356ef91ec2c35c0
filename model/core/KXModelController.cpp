/*
 * Registers models under their id and in an ordered list per class, builds them from named
 * factories, and owns the reference of each one until clean. A registered model sits in both
 * indexes; removal takes it out of both and moves its reference to m_kept, so plain pointers to it
 * stay valid until clean releases everything. Adding or removing a model also carries a particle
 * asset's emitters along, or runs the refreshers for its class. Ids come from a counter that
 * document ids push upwards and clean sets back to zero.
 */
#include "model/core/KXModelController.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "engine/base/CCAutoreleasePool.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXModelLoaderState.h"
#include "model/core/KXModelRefreshers.h"
#include "model/core/KXPAttributeParticlesEmitters.h"
#include "model/core/detail/KXIdIndex.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

// Set by the constructor and cleared by the destructor, so it is null whenever no controller
// exists.
KXModelController* g_shared = nullptr;
// Mirrors m_autoRefresh so that it can be read without an instance. The constructor,
// setAutoRefresh and clean keep the two equal.
bool g_autoRefreshEnabled = true;

// Far above any index in classOrder(), so classes missing from that list sort behind the listed
// ones, in the order they register.
constexpr int kUnrankedBase = 1 << 20;

// Every model registered is compared with it: a view, which needs no string made for the comparison.
constexpr std::string_view kParticlesClass = "KXModelObjectAssetParticles";

void eachEmitterOf(KXModel* particles, const std::function<void(KXModel*)>& visit) {
  for (int i = 0; i < particles->attributeCount(); ++i) {
    const auto* emitters = dynamic_cast<const KXPAttributeParticlesEmitters*>(particles->attributeAt(i));
    if (emitters == nullptr) continue;
    // A copy: registering or removing an emitter must not disturb the walk.
    const std::vector<KXModel*> list = emitters->emitters();
    for (KXModel* emitter : list) visit(emitter);
  }
}

// Leading integer of text, saturating; the cursor moves past it.
int readVersionNumber(const char*& cursor) {
  char* end = nullptr;
  // strtol skips leading white space and accepts a sign. Where long is wider than int, the two
  // checks below do the clamping.
  const long value = std::strtol(cursor, &end, 10);
  // Without digits the result is 0 and the cursor stays where it was.
  if (end == cursor) return 0;
  cursor = end;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Shared instance

KXModelController* KXModelController::sharedInstance() {
  // The result is not stored here because the constructor puts itself in g_shared.
  if (g_shared == nullptr) new KXModelController();
  return g_shared;
}

KXModelController* KXModelController::existingInstance() { return g_shared; }

bool KXModelController::autoRefreshEnabled() { return g_autoRefreshEnabled; }

KXModelController::KXModelController()
    : m_nextUnrankedRank(kUnrankedBase),
      m_idIndex(std::make_unique<kx_detail::KXIdIndex>()),
      m_loaderState(std::make_unique<KXModelLoaderState>()) {
  // Set before the factories register: a call to sharedInstance during registration would
  // otherwise start building a second controller.
  g_shared = this;
  g_autoRefreshEnabled = true;
  registerAllFactories();
}

KXModelController::~KXModelController() {
  // Runs while g_shared still points here, so the destructors of the released models reach this
  // controller and do not create another.
  clean();
  if (g_shared == this) g_shared = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Factories

const std::vector<std::string>& KXModelController::classOrder() {
  // A class's position here is its rank, which orders factoryNames() and the release order in
  // clean. Moving a name changes both.
  static const std::vector<std::string> order = {
      "KXModelAnimation",
      "KXModelAtlas",
      "KXModelFont",
      "KXModelGeneralSettings",
      "KXModelLevelSection",
      "KXModelLinker",
      "KXModelScreen",
      "KXModelScreenScene",
      "KXModelSound",
      "KXModelSprite",
      "KXModelSpriteContainer",
      "KXModelComponentCharacterGameplaySettings",
      "KXModelComponentCharacterIcon",
      "KXModelComponentDamage",
      "KXModelComponentHealth",
      "KXModelComponentIsoJump",
      "KXModelComponentMotor",
      "KXModelComponentMove",
      "KXModelComponentRotationMapper",
      "KXModelComponentSlide",
      "KXModelComponentSpawner",
      "KXModelComponentWakeup",
      "KXModelComponentForcedMovement",
      "KXModelComponentDeletionThreshold",
      "KXNodeScene",
      "KXNodeUI",
      "KXNodeUIStart",
      "KXModelAssetCharacter",
      "KXModelAssetObstacle",
      "KXModelAssetPowerup",
      "KXModelObject",
      "KXModelObjectAccelerometer",
      "KXModelObjectAsset",
      "KXModelObjectAssetCharacter",
      "KXModelObjectAssetFlag",
      "KXModelObjectAssetGatekeeper",
      "KXModelObjectAssetLight",
      "KXModelObjectAssetLogic",
      "KXModelObjectAssetMirror",
      "KXModelObjectAssetParticles",
      "KXModelObjectAssetParticlesEmitter",
      "KXModelObjectAssetPath",
      "KXModelObjectAssetPowerup",
      "KXModelObjectAssetScreenJump",
      "KXModelObjectAssetTeleport",
      "KXModelObjectAssetTrail",
      "KXModelObjectAssetUnit",
      "KXModelObjectBackground",
      "KXModelObjectButton",
      "KXModelObjectButtonCharacterUnlock",
      "KXModelObjectButtonControl",
      "KXModelObjectButtonFacebook",
      "KXModelObjectButtonPowerup",
      "KXModelObjectButtonPurchase",
      "KXModelObjectButtonSoundControl",
      "KXModelObjectButtonSwitch",
      "KXModelObjectButtonUrl",
      "KXModelObjectCharacterSelector",
      "KXModelObjectEventObserver",
      "KXModelObjectGroup",
      "KXModelObjectImage",
      "KXModelObjectInstance",
      "KXModelObjectLabel",
      "KXModelObjectLoadingBar",
      "KXModelObjectLockButton",
      "KXModelObjectManipulator",
      "KXModelObjectUnlocker",
      "KXModelObjectSwipeControl",
  };
  return order;
}

// The catalogue's classes take their places in classOrder() whoever registers first.
void KXModelController::registerAllFactories() {
  registerFactory("KXModelGeneralSettings", [] { return new KXModelGeneralSettings(); });
  registerFactory("KXModelLinker", [] { return new KXModelLinker(); });
  registerCatalogueFactories(*this);
}

void KXModelController::registerFactory(const std::string& className, Factory factory) {
  // An empty function is refused because makeModel calls whatever it finds without a further
  // check.
  if (!factory) return;
  const auto existing = m_factoryIndex.find(className);
  if (existing != m_factoryIndex.end()) {
    // A replacement keeps the rank and the place of the first registration, so the index stays
    // valid.
    m_factories[existing->second].factory = std::move(factory);
    return;
  }
  const std::vector<std::string>& order = classOrder();
  const auto ranked = std::find(order.begin(), order.end(), className);
  // KXModelGeneralSettings gets rank 3 and KXModelLinker rank 5; the first class outside the list
  // gets 1048576 and the next 1048577.
  const int rank = ranked != order.end() ? static_cast<int>(ranked - order.begin()) : m_nextUnrankedRank++;
  // upper_bound finds the first entry of a higher rank, which keeps m_factories sorted without
  // sorting it again.
  const auto at = std::upper_bound(m_factories.begin(), m_factories.end(), rank,
                                   [](int value, const FactoryEntry& entry) { return value < entry.rank; });
  m_factories.insert(at, FactoryEntry{className, rank, std::move(factory)});
  // The insertion shifts the entries behind it, so their stored positions must be rebuilt.
  rebuildFactoryIndex();
}

void KXModelController::removeFactory(const std::string& className) {
  const auto existing = m_factoryIndex.find(className);
  if (existing == m_factoryIndex.end()) return;
  m_factories.erase(m_factories.begin() + static_cast<std::ptrdiff_t>(existing->second));
  rebuildFactoryIndex();
}

void KXModelController::rebuildFactoryIndex() {
  m_factoryIndex.clear();
  for (size_t i = 0; i < m_factories.size(); ++i) m_factoryIndex[m_factories[i].className] = i;
}

bool KXModelController::hasFactory(const std::string& className) const { return findFactory(className) != nullptr; }

const KXModelController::Factory* KXModelController::findFactory(const std::string& className) const {
  const auto found = m_factoryIndex.find(className);
  // The pointer leads into m_factories, so it holds only until a factory is added or removed.
  return found == m_factoryIndex.end() ? nullptr : &m_factories[found->second].factory;
}

std::vector<std::string> KXModelController::factoryNames() const {
  std::vector<std::string> names;
  names.reserve(m_factories.size());
  for (const FactoryEntry& entry : m_factories) names.push_back(entry.className);
  return names;
}

KXModel* KXModelController::makeModel(const std::string& className) const {
  const Factory* factory = findFactory(className);
  return factory != nullptr ? (*factory)() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Registry

KXModel* KXModelController::createModel(const std::string& className) {
  KXModel* model = makeModel(className);
  if (model == nullptr) {
    debugLog("[KXModelController] - no class %s to create", className.c_str());
    return nullptr;
  }
  if (!addModel(model, -1)) {
    debugLog("[KXModelController] - the new %s has id %u, which is taken; it stays unregistered",
             model->className().c_str(), model->id());
    // The caller still gets a usable model, and the kept list takes its reference so that clean
    // can release it.
    keepUntilClean(model);
  }
  return model;
}

bool KXModelController::addModel(KXModel* model, int index) {
  if (model == nullptr) return false;
  // Refuses a taken id, including a second registration of the same model. Nothing has changed at
  // that point, so a refusal leaves the registry as it was and the caller still has the reference.
  if (!m_idIndex->insert(model->id(), model)) return false;
  if (!m_kept.empty()) {
    // A model taken out earlier comes back with the reference the controller kept for it.
    const auto kept = std::find(m_kept.begin(), m_kept.end(), model);
    // Without this, clean would find the model both in its class list and in m_kept and release it
    // twice.
    if (kept != m_kept.end()) m_kept.erase(kept);
  }
  std::vector<KXModel*>& list = m_classIndex[model->className()];
  // A negative index becomes a huge unsigned number (-1 gives 4294967295), so it fails the size
  // test and appends, as does an index past the end.
  const unsigned int position = static_cast<unsigned int>(index);
  if (position < list.size()) {
    list.insert(list.begin() + position, model);
  } else {
    list.push_back(model);
  }
  // Called once both indexes hold the model, so the refreshers and emitter registrations it starts
  // can already find it.
  modelAdded(model);
  return true;
}

bool KXModelController::removeModel(KXModel* model) {
  if (model == nullptr) return false;
  // The id must lead to this very model: an unregistered one may carry an id that belongs to
  // another.
  if (m_idIndex->find(model->id()) != model) return false;
  m_idIndex->erase(model->id());
  const auto list = m_classIndex.find(model->className());
  if (list != m_classIndex.end()) {
    const auto found = std::find(list->second.begin(), list->second.end(), model);
    if (found != list->second.end()) list->second.erase(found);
  }
  // The registry's reference passes to the kept list without a retain or release.
  m_kept.push_back(model);
  modelRemoved(model);
  return true;
}

bool KXModelController::reKey(KXModel* model, unsigned int oldId) {
  // Expects the model to carry its new id already. On a refusal the index still lists it under
  // oldId, so the caller has to check beforehand that the new id is free, as loadAttributes does.
  if (model == nullptr || oldId == model->id()) return false;
  if (m_idIndex->find(oldId) != model) return false;
  if (m_idIndex->find(model->id()) != nullptr) return false;
  m_idIndex->erase(oldId);
  m_idIndex->insert(model->id(), model);
  return true;
}

KXModel* KXModelController::modelById(unsigned int id) const {
  return m_idIndex->find(id);
}

unsigned int KXModelController::modelCount() const { return static_cast<unsigned int>(m_idIndex->size()); }

bool KXModelController::isRegistered(const KXModel* model) const {
  // Compares the pointer too, since an unregistered model can share its id with a registered one.
  return model != nullptr && modelById(model->id()) == model;
}

std::vector<KXModel*> KXModelController::modelsOfClass(const std::string& className) const {
  const auto found = m_classIndex.find(className);
  // Returns a copy, so a caller may register or remove models while walking it.
  return found == m_classIndex.end() ? std::vector<KXModel*>() : found->second;
}

KXModel* KXModelController::firstModelOfClass(const std::string& className) const {
  const auto found = m_classIndex.find(className);
  return found == m_classIndex.end() || found->second.empty() ? nullptr : found->second.front();
}

int KXModelController::indexInClass(const KXModel* model) const {
  if (model == nullptr) return -1;
  const auto found = m_classIndex.find(model->className());
  if (found == m_classIndex.end()) return -1;
  const auto at = std::find(found->second.begin(), found->second.end(), model);
  return at == found->second.end() ? -1 : static_cast<int>(at - found->second.begin());
}

unsigned int KXModelController::nextId() {
  // Only a counter that wrapped past the largest id can meet a registered one.
  do {
    // Incremented before use, so the first id after clean is 1, and after a document id of 40 the
    // next is 41.
    ++m_idCounter;
  } while (m_idIndex->find(m_idCounter) != nullptr);
  return m_idCounter;
}

void KXModelController::noteDocumentId(unsigned int id) {
  // Only ever raises the counter; lowering it could lead back to ids already handed out.
  if (id > m_idCounter) m_idCounter = id;
}

void KXModelController::keepUntilClean(KXModel* model) {
  // Takes over the caller's reference. Clean releases once per entry, so a model must be handed
  // over only once.
  if (model != nullptr) m_kept.push_back(model);
}

void KXModelController::forgetDestroyedModel(KXModel* model) {
  // Called from the base destructor's body, where the class name and id can still be read. During
  // clean the indexes are already empty, so models released there pass through without a log line.
  if (m_idIndex->find(model->id()) == model) {
    debugLog("[KXModelController] - %s %u was destroyed while registered", model->className().c_str(), model->id());
    m_idIndex->erase(model->id());
    const auto list = m_classIndex.find(model->className());
    if (list != m_classIndex.end()) {
      const auto found = std::find(list->second.begin(), list->second.end(), model);
      if (found != list->second.end()) list->second.erase(found);
    }
  }
  if (!m_kept.empty()) {
    const auto kept = std::find(m_kept.begin(), m_kept.end(), model);
    // Drops the kept entry as well, or clean would release a model that no longer exists.
    if (kept != m_kept.end()) m_kept.erase(kept);
  }
}

void KXModelController::modelAdded(KXModel* model) {
  if (model->className() == kParticlesClass) {
    eachEmitterOf(model, [this](KXModel* emitter) {
      // An emitter is skipped when its id is in use, whether by itself, being registered already,
      // or by another model.
      if (modelById(emitter->id()) == nullptr) addModel(emitter, -1);
    });
    // No refresher is lost by returning here, since runClassRefreshers has no case for the
    // particles class.
    return;
  }
  runClassRefreshers(model->className());
}

void KXModelController::modelRemoved(KXModel* model) {
  if (model->className() == kParticlesClass) {
    eachEmitterOf(model, [this](KXModel* emitter) {
      // Removes an emitter only if it is the registered holder of its id; another model with the
      // same id stays.
      if (modelById(emitter->id()) == emitter) removeModel(emitter);
    });
    return;
  }
  runClassRefreshers(model->className());
}

// The option lists that name models of these classes.
void KXModelController::runClassRefreshers(const std::string& className) const {
  // While this is off, changes are not recorded, so the lists stay behind until setAutoRefresh
  // catches up or a later change of the same class runs them.
  if (!m_autoRefresh) return;
  if (className == "KXNodeScene") {
    KXModelRefreshers::run(KXModelRefresher::kLabels);
  } else if (className == "KXModelObjectLockButton") {
    KXModelRefreshers::run(KXModelRefresher::kUnlockerButtonLists);
  } else if (className == "KXModelAssetCharacter") {
    KXModelRefreshers::run(KXModelRefresher::kUnlockerCharacterLists);
    KXModelRefreshers::run(KXModelRefresher::kCharacterUnlockButtons);
  } else if (className == "KXModelAssetPowerup") {
    KXModelRefreshers::run(KXModelRefresher::kPowerupButtons);
    KXModelRefreshers::run(KXModelRefresher::kPurchaseButtons);
  }
}

void KXModelController::editorVersion(int& major, int& minor, int& patch) {
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  if (settings == nullptr) {
    // Without a settings model the version counts as 2.0.0.
    major = 2;
    minor = 0;
    patch = 0;
    return;
  }
  // An integer, one separator, an integer, one separator, an integer.
  const std::string& text = settings->editorVersion();
  const char* cursor = text.c_str();
  major = readVersionNumber(cursor);
  // Any single character serves as separator: "1.12.3" gives 1, 12 and 3. At the end of the text
  // the cursor stays put, so "2.1" gives patch 0.
  if (*cursor != '\0') ++cursor;
  minor = readVersionNumber(cursor);
  if (*cursor != '\0') ++cursor;
  patch = readVersionNumber(cursor);
}

// ---------------------------------------------------------------------------------------------------
// Lifetime

void KXModelController::clean() {
  debugLog("[KXModelController] -- Cleaning");
  // Every registered model is in exactly one class list. Released in the loader's class order and in
  // registration order within a class, they go in about the order they were made, so dropping a large
  // document walks its memory forwards rather than in the id table's scattered order.
  std::vector<KXModel*> models;
  models.reserve(m_idIndex->size() + m_kept.size());
  for (const FactoryEntry& entry : m_factories) {
    const auto list = m_classIndex.find(entry.className);
    if (list != m_classIndex.end()) models.insert(models.end(), list->second.begin(), list->second.end());
  }
  for (const auto& [className, list] : m_classIndex) {
    // Picks up classes without a factory, which the loop above cannot reach. The count test keeps
    // the others from being collected, and so released, twice.
    if (m_factoryIndex.count(className) == 0) models.insert(models.end(), list.begin(), list.end());
  }
  models.insert(models.end(), m_kept.begin(), m_kept.end());
  // From here the local vector alone tracks the references, so destructors that call back into the
  // controller cannot disturb the release loop.
  m_kept.clear();
  m_classIndex.clear();
  m_idIndex->clear();
  // The next document's ids start from 1 again.
  m_idCounter = 0;
  m_loaderState->reset();
  m_reading.reset();
  m_parsedAttributeFiles.clear();
  m_failedFiles.clear();
  // After the indexes are empty: a destructor finds an empty registry.
  for (KXModel* model : models) model->release();
  CCPoolManager::sharedPoolManager()->finalize();
  if (!m_autoRefresh) {
    // Set directly, without running refreshers, as no models are left to list. A load that
    // switched refreshing off thus cannot leave it off for the next document.
    m_autoRefresh = true;
    g_autoRefreshEnabled = true;
  }
}

void KXModelController::setAutoRefresh(bool enabled, bool refreshNow) {
  // An unchanged state ends here, so refreshNow has no effect when refreshing is already on.
  if (enabled == m_autoRefresh) return;
  m_autoRefresh = enabled;
  g_autoRefreshEnabled = enabled;
  // Changes made while refreshing was off ran no refreshers, so switching it on with refreshNow
  // runs the full set, whatever classes changed.
  if (!enabled || !refreshNow) return;
  KXModelRefreshers::run(KXModelRefresher::kNodeUI);
  KXModelRefreshers::run(KXModelRefresher::kLabels);
  KXModelRefreshers::run(KXModelRefresher::kUnlockerButtonLists);
  KXModelRefreshers::run(KXModelRefresher::kUnlockerCharacterLists);
  KXModelRefreshers::run(KXModelRefresher::kPowerupButtons);
  KXModelRefreshers::run(KXModelRefresher::kPurchaseButtons);
  KXModelRefreshers::run(KXModelRefresher::kCharacterUnlockButtons);
}
