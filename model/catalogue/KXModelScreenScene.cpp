/*
 * Models a game field on top of the plain screen: world settings held as attributes, an object
 * frame with four edge states, and two optional components that take over the deletion thresholds
 * and the game speeds. The getters for those five values ask the kept component first and fall
 * back to hidden attributes of the field. loadAttributes has to run before loadConnections, which
 * finds the linked components and moves older values into new ones where none is linked. Level
 * sections are found through the field's id, so a copy needs its id before its sections are
 * cloned.
 */
#include "model/catalogue/KXModelScreenScene.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "platform/DebugLog.h"

using namespace cc;
using namespace kx_attributes;

namespace {

// These names are used both to read the component and to fill it during migration. A name the
// component does not have makes componentValue answer quietly with the field's own value, so a
// change of spelling has to be made on both sides.
const char* const kForceMin = "Froce Min";
const char* const kForceMax = "Force Max";
const char* const kForceIncrease = "Force Increase";
const char* const kBackThreshold = "Back Deletion Threshold";
const char* const kSidesThreshold = "Sides Deletion Threshold";
const CCRect kWholeWindow(0.0f, 0.0f, 1.0f, 1.0f);

// Loading and saving share this key: index 2 gives "objectFrameEdgeState_2".
std::string edgeKey(int index) { return "objectFrameEdgeState_" + std::to_string(index); }

}  // namespace

KXModelScreenScene::KXModelScreenScene(const std::string& name)
    : KXModelScreen(kClassName, name), m_objectFrameRect(kWholeWindow) {
  clearSavedMarksOfAdsAndMusic();
  m_world = addAttributeOfKind<KXPAttributeGroup>("World");
  m_gravity = addAttributeOfKind<KXPAttributePoint>("Gravity", 0, m_world);
  m_gravity->setDefaultValue(CCPoint(0.0f, -50.0f));
  m_timeWarp = addFloat(this, "Time Warp", 1.0f, 0, m_world);
  m_gameSpeedMin = addFloat(this, "Game Speed Min", 0.0f, 0, m_world);
  m_gameSpeedMax = addFloat(this, "Game Speed Max", 0.0f, 0, m_world);
  m_speedIncrease = addFloat(this, "Speed Increase", 0.0f, 0, m_world);
  m_friction = addFloat(this, "Friction", 0.0f, 0, m_world);
  m_velocityDrag = addFloat(this, "Velocity Drag", 1.0f, 0, m_world);
  m_bounce = addFloat(this, "Bounce", 0.0f, 0, m_world);
  m_scoreMultiplier = addFloat(this, "Score Multiplier", 1.0f, 0, m_world);
  m_gameDirection = addFloat(this, "Game Direction", 0.0f, 0, m_world);
  m_cameraSmooth = addFloat(this, "Camera Smooth", 0.2f, 0, m_world);
  m_backDeletionThreshold = addFloat(this, kBackThreshold, 300.0f, 0, m_world);
  m_sidesDeletionThreshold = addFloat(this, kSidesThreshold, 550.0f, 0, m_world);
  // Hidden but still needed: they take in the values of older documents, and the getters fall back
  // to them while no component is kept.
  for (KXPAttributeFloat* legacy :
       {m_gameSpeedMin, m_gameSpeedMax, m_speedIncrease, m_backDeletionThreshold, m_sidesDeletionThreshold}) {
    legacy->hide();
  }
  // Documents of the first editor stored their speeds here, with other defaults.
  int major = 0;
  int minor = 0;
  int patch = 0;
  // The version is read once, at construction, so a field made before the controller knows it
  // keeps the zero speed defaults set above.
  KXModelController::editorVersion(major, minor, patch);
  if (major == 1) {
    m_gameSpeedMin->setDefaultValue(3.0f);
    m_gameSpeedMax->setDefaultValue(10.0f);
    m_speedIncrease->setDefaultValue(0.1f);
  }
}

CCPoint KXModelScreenScene::gravity() const { return m_gravity->value(); }
float KXModelScreenScene::timeWarp() const { return m_timeWarp->value(); }
float KXModelScreenScene::friction() const { return m_friction->value(); }
float KXModelScreenScene::velocityDrag() const { return m_velocityDrag->value(); }
float KXModelScreenScene::bounce() const { return m_bounce->value(); }
float KXModelScreenScene::scoreMultiplier() const { return m_scoreMultiplier->value(); }
float KXModelScreenScene::gameDirection() const { return m_gameDirection->value(); }
float KXModelScreenScene::cameraSmooth() const { return m_cameraSmooth->value(); }

// The fallback answers in three cases: no component, no attribute of that name on it, or an
// attribute that is not a float. None of them is logged.
float KXModelScreenScene::componentValue(const KXModelComponent* component, const char* attribute,
                                         const KXPAttributeFloat* fallback) const {
  if (component == nullptr) return fallback->value();
  const KXPAttributeFloat* value = dynamic_cast<const KXPAttributeFloat*>(component->attributeNamed(attribute));
  return value != nullptr ? value->value() : fallback->value();
}

float KXModelScreenScene::gameSpeedMin() const { return componentValue(m_forcedMovement, kForceMin, m_gameSpeedMin); }

float KXModelScreenScene::gameSpeedMax() const { return componentValue(m_forcedMovement, kForceMax, m_gameSpeedMax); }

float KXModelScreenScene::speedIncrease() const {
  return componentValue(m_forcedMovement, kForceIncrease, m_speedIncrease);
}

float KXModelScreenScene::backDeletionThreshold() const {
  return componentValue(m_deletionThreshold, kBackThreshold, m_backDeletionThreshold);
}

float KXModelScreenScene::sidesDeletionThreshold() const {
  return componentValue(m_deletionThreshold, kSidesThreshold, m_sidesDeletionThreshold);
}

int KXModelScreenScene::edgeState(int index) const { return index >= 0 && index < 4 ? m_edgeStates[index] : 0; }

// Tries 1, 2, 3 and so on against every registered field: with 1 and 3 taken the answer is
// "KXPScreenScene 2". The number of fields is finite, so the loop ends. A key is not reserved by
// being returned; it counts as taken once a registered field carries it.
std::string KXModelScreenScene::uniqueKey() {
  const std::vector<KXModel*> scenes = KXModelController::sharedInstance()->modelsOfClass(kClassName);
  for (unsigned int n = 1;; ++n) {
    const std::string key = "KXPScreenScene " + std::to_string(n);
    bool taken = false;
    for (const KXModel* model : scenes) {
      const KXModelScreenScene* scene = dynamic_cast<const KXModelScreenScene*>(model);
      if (scene != nullptr && scene->key() == key) {
        taken = true;
        break;
      }
    }
    if (!taken) return key;
  }
}

KXModelScreenScene* KXModelScreenScene::sceneForKey(const std::string& key) {
  if (!key.empty()) {
    for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
      KXModelScreenScene* scene = dynamic_cast<KXModelScreenScene*>(model);
      if (scene != nullptr && scene->key() == key) return scene;
    }
  }
  KXModelScreenScene* scene = new KXModelScreenScene("Untitled");
  // The key is chosen before registration, so uniqueKey compares it with the other fields only.
  scene->setKey(key.empty() ? uniqueKey() : key);
  registerNew(scene);
  return scene;
}

CCArray* KXModelScreenScene::childrenOfClass(const std::string& className) const {
  CCArray* found = CCArray::create();
  const CCArray* sections = KXModelLevelSection::sectionsOfScreen(static_cast<int>(id()));
  for (const CCObject* object : *sections) {
    const KXModelLevelSection* section = static_cast<const KXModelLevelSection*>(object);
    // Matches from sections go in ahead of the field's own, and nothing filters duplicates. The
    // qualified base call below the loop adds the own children without coming back into this
    // override.
    for (CCObject* child : *section->children()) {
      if (static_cast<KXModel*>(child)->isClass(className)) found->addObject(child);
    }
  }
  found->addObjectsFromArray(KXModelScreen::childrenOfClass(className));
  return found;
}

// The last component added of either class becomes the kept one, and the getters switch to its
// values at once. A null pointer reaches the base but changes nothing here.
void KXModelScreenScene::addComponent(KXModelComponent* component) {
  KXModelScreen::addComponent(component);
  if (component == nullptr) return;
  if (component->isClass(kDeletionThresholdClass)) {
    m_deletionThreshold = component;
  } else if (component->isClass(kForcedMovementClass)) {
    m_forcedMovement = component;
  }
}

void KXModelScreenScene::removeComponent(KXModelComponent* component) {
  KXModelScreen::removeComponent(component);
  if (component == nullptr) return;
  // Removing another component of the same class leaves the kept pointer alone. Removing the kept
  // one clears it, and the getters go back to the field's own values.
  if (component->isClass(kDeletionThresholdClass) && m_deletionThreshold == component) m_deletionThreshold = nullptr;
  if (component->isClass(kForcedMovementClass) && m_forcedMovement == component) m_forcedMovement = nullptr;
}

void KXModelScreenScene::loadAttributes(const CCDictionary* entry) {
  KXModelScreen::loadAttributes(entry);
  if (entry == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    const std::string key = edgeKey(i);
    if (kx_document::isPresent(entry, key.c_str())) m_edgeStates[i] = entry->valueForKey(key)->intValue();
  }
  kx_document::readRect(entry, "objectFrameRect", m_objectFrameRect, *this);
}

CCDictionary* KXModelScreenScene::saveAttributes() const {
  CCDictionary* entry = KXModelScreen::saveAttributes();
  for (int i = 0; i < 4; ++i) kx_catalogue::setInt(entry, edgeKey(i).c_str(), m_edgeStates[i]);
  // Four decimals are kept, so a fraction such as 0.33333 comes back as 0.3333. The whole window
  // is written as "{{0.0000,0.0000},{1.0000,1.0000}}".
  entry->setObject(
      CCString::createWithFormat("{{%.4f,%.4f},{%.4f,%.4f}}", static_cast<double>(m_objectFrameRect.origin.x),
                                 static_cast<double>(m_objectFrameRect.origin.y),
                                 static_cast<double>(m_objectFrameRect.size.width),
                                 static_cast<double>(m_objectFrameRect.size.height)),
      "objectFrameRect");
  return entry;
}

void KXModelScreenScene::migrateIntoComponent(const char* className,
                                              std::initializer_list<std::pair<const char*, float>> values) {
  KXModelController* controller = KXModelController::sharedInstance();
  // The factory is asked first, so an unknown class ends in the log line below. The values then
  // still work, because the getters read the hidden attributes while the kept pointer is null.
  KXModel* made = controller->hasFactory(className) ? controller->createModel(className) : nullptr;
  KXModelComponent* component = dynamic_cast<KXModelComponent*>(made);
  if (component == nullptr) {
    debugLog("[KXModelScreenScene] - %s: no %s to keep its older values in; they stay on the scene",
             kx_document::describe(*this).c_str(), className);
    return;
  }
  for (const auto& [name, value] : values) {
    if (KXPAttributeFloat* attribute = dynamic_cast<KXPAttributeFloat*>(component->attributeNamed(name))) {
      attribute->setValue(value);
    }
  }
  // Going through addComponent also sets the kept pointer, so from here on the getters read the
  // component instead of the field.
  addComponent(component);
}

void KXModelScreenScene::loadConnections(const CCDictionary* entry) {
  KXModelScreen::loadConnections(entry);
  // Looked up only after the base has loaded the links. Done earlier, a linked component would
  // seem to be absent and the migration below would add a second one.
  m_deletionThreshold = componentOfClass(kDeletionThresholdClass);
  m_forcedMovement = componentOfClass(kForcedMovementClass);
  // 300 and 550 repeat the constructor's defaults and must change together with them: a field that
  // still has both gets no component. One differing value moves the pair, so 400 and 550 give a
  // component holding 400 and 550.
  if (m_deletionThreshold == nullptr &&
      (m_backDeletionThreshold->value() != 300.0f || m_sidesDeletionThreshold->value() != 550.0f)) {
    migrateIntoComponent(kDeletionThresholdClass, {{kBackThreshold, m_backDeletionThreshold->value()},
                                                   {kSidesThreshold, m_sidesDeletionThreshold->value()}});
  }
  // The test is against zero, not against the attributes' defaults. Under editor version 1 the
  // defaults are 3, 10 and 0.1, so a field without this component gets one even when its document
  // stored no speeds.
  if (m_forcedMovement == nullptr &&
      (m_gameSpeedMin->value() != 0.0f || m_gameSpeedMax->value() != 0.0f || m_speedIncrease->value() != 0.0f)) {
    migrateIntoComponent(kForcedMovementClass, {{kForceMin, m_gameSpeedMin->value()},
                                                {kForceMax, m_gameSpeedMax->value()},
                                                {kForceIncrease, m_speedIncrease->value()}});
  }
  for (KXPAttributeFloat* legacy :
       {m_backDeletionThreshold, m_sidesDeletionThreshold, m_gameSpeedMin, m_gameSpeedMax, m_speedIncrease}) {
    legacy->hide();
  }
}

KXModel* KXModelScreenScene::clone() const {
  KXModelScreenScene* copy = new KXModelScreenScene("Untitled");
  // Registration comes first because copyFrom writes the copy's id into the cloned sections.
  // Components are cloned separately, since copyFrom does not bring them along.
  registerNew(copy);
  copy->cloneComponentsFrom(this);
  copy->copyFrom(this);
  return copy;
}

void KXModelScreenScene::copyFrom(const KXModel* other) {
  KXModelScreen::copyFrom(other);
  const KXModelScreenScene* source = dynamic_cast<const KXModelScreenScene*>(other);
  if (source == nullptr || source == this) return;
  m_objectFrameRect = source->m_objectFrameRect;
  for (int i = 0; i < 4; ++i) m_edgeStates[i] = source->m_edgeStates[i];
  // Set after the base copy, which gives the screen a plain screen key; this call resolves to the
  // field's own uniqueKey.
  setKey(uniqueKey());
  // The matches are gathered before the first clone is made, so new sections cannot join the walk.
  // Each clone is then pointed at this field, as sections belong to a field only by the id they
  // hold.
  std::vector<KXModelLevelSection*> sections;
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelLevelSection::kClassName)) {
    KXModelLevelSection* section = dynamic_cast<KXModelLevelSection*>(model);
    if (section != nullptr && section->parentScreenId() == static_cast<int>(source->id())) sections.push_back(section);
  }
  for (const KXModelLevelSection* section : sections) {
    if (KXModelLevelSection* copy = dynamic_cast<KXModelLevelSection*>(section->clone())) {
      copy->setParentScreenId(static_cast<int>(id()));
    }
  }
}
