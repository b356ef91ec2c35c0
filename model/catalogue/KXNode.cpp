/*
 * Implements the nodes of the screen flow, whose outputs are kept in step with the buttons and
 * jumps of the linked screen. Loading links the screen, restores outputs stored in the document,
 * and then lets syncActions add those still lacking. Cloning goes through registerCopy, which
 * registers the new node and then has copyFrom duplicate the screen and the attributes. Changes of
 * screen or name also refresh the label models, which depend on them.
 */
#include "model/catalogue/KXNode.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXScreenFlowButton.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeAction.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;

namespace {

// Children that lead somewhere when the screen shows them: buttons (when they say so), then objects
// that always do.
const char* const kButtonClasses[] = {"KXModelObjectButton", "KXModelObjectLockButton"};
const char* const kJumpClasses[] = {"KXModelObjectAssetScreenJump", "KXModelObjectEventObserver"};

}  // namespace

KXNode::KXNode(const std::string& className, const std::string& name) : KXModel(className, name) {
  m_position = addAttributeOfKind<KXPAttributePoint>("Position");
  // The pointer is kept, so subclasses can rename the attribute and input() still finds it.
  m_input = addAttributeOfKind<KXPAttributeAction>("Input", 0, nullptr, KXPAttributeAction::kInput);
}

void KXNode::setLinkedModel(KXModelScreen* screen) {
  m_linkedModel = screen;
  KXModelObjectLabel::refreshAll();
}

KXPAttributeAction* KXNode::output(const std::string& name) const {
  // Inputs are passed over even when the name fits: on a KXNodeScene, whose input is called
  // "Load", asking for "Load" gives null unless an output of that name was added.
  for (int i = 0; i < attributeCount(); ++i) {
    KXPAttributeAction* action = dynamic_cast<KXPAttributeAction*>(attributeAt(i));
    if (action != nullptr && action->isOutput() && action->isNamed(name)) return action;
  }
  return nullptr;
}

KXPAttributeAction* KXNode::addOutput(const std::string& name) {
  return addAttributeOfKind<KXPAttributeAction>(name, 0, nullptr, KXPAttributeAction::kOutput);
}

void KXNode::syncActions() {
  if (m_linkedModel == nullptr) return;
  for (const char* className : kButtonClasses) {
    for (const CCObject* object : *m_linkedModel->childrenOfClass(className)) {
      const KXModel* child = static_cast<const KXModel*>(object);
      // KXScreenFlowButton is not a base of KXModel, so this casts sideways through the object's
      // real type and gives null for a child that does not implement it.
      const KXScreenFlowButton* button = dynamic_cast<const KXScreenFlowButton*>(child);
      if (button == nullptr || !button->hasScreenLink()) continue;
      // The name check makes repeated calls harmless: an output that exists keeps its link, and
      // two buttons of the same name share one output. Outputs are only added here, never taken
      // away.
      if (attributeNamed(child->name()) == nullptr) addOutput(child->name());
    }
  }
  for (const char* className : kJumpClasses) {
    for (const CCObject* object : *m_linkedModel->childrenOfClass(className)) {
      const KXModel* child = static_cast<const KXModel*>(object);
      if (attributeNamed(child->name()) == nullptr) addOutput(child->name());
    }
  }
}

void KXNode::addActionFromDictionary(const std::string& name, const CCDictionary* links) {
  if (!kx_document::isPresent(links, "isAction")) return;
  addOutput(name)->loadConnections(links);
}

CCDictionary* KXNode::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  if (m_linkedModel != nullptr) kx_catalogue::setInt(entry, "modelId", static_cast<int>(m_linkedModel->id()));
  // Lets loadConnections notice outputs beyond the constructor's: a KXNodeUI saved with two button
  // outputs has a count two higher than a new one, which starts the scan of the entry.
  kx_catalogue::setInt(entry, "attributesCount", attributeCount());
  return entry;
}

void KXNode::loadConnections(const CCDictionary* entry) {
  KXModel::loadConnections(entry);
  if (entry == nullptr) return;
  // Written "%d": ids past the int range come back through the unsigned reading unchanged.
  const unsigned int modelId = entry->valueForKey("modelId")->uintValue();
  if (modelId != 0) {
    setLinkedModel(kx_catalogue::resolveId<KXModelScreen>(*this, "modelId", modelId, "a screen"));
  }
  if (entry->valueForKey("attributesCount")->intValue() != attributeCount()) {
    // Goes from the last stored entry to the first, so outputs are appended in reverse order of
    // the entry. Plain values such as "modelId" drop out at the cast, and dictionaries without
    // "isAction" in addActionFromDictionary.
    const CCDictionary::Entries& stored = entry->entries();
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
      if (attributeNamed(it->key) != nullptr) continue;
      if (const CCDictionary* links = dynamic_cast<const CCDictionary*>(it->value)) {
        addActionFromDictionary(it->key, links);
      }
    }
  }
  // Has to come after the stored outputs: an output added here first would take the name, and the
  // loop above would then skip the entry that holds its link.
  syncActions();
}

void KXNode::remove() {
  if (m_linkedModel != nullptr) m_linkedModel->remove();
  KXModel::remove();
}

// Each clone passes in a new object of its own class, so the copy already has the attributes its
// constructor makes before copyFrom runs.
KXModel* KXNode::registerCopy(KXNode* copy) const {
  KXModelController* controller = KXModelController::sharedInstance();
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->copyFrom(this);
  return copy;
}

KXModel* KXNode::clone() const { return registerCopy(new KXNode(kClassName, kClassName)); }

void KXNode::copyFrom(const KXModel* other) {
  const KXNode* source = dynamic_cast<const KXNode*>(other);
  // The self check keeps a node from swapping its own screen for a copy.
  if (source != nullptr && source != this && source->m_linkedModel != nullptr) {
    m_linkedModel = dynamic_cast<KXModelScreen*>(source->m_linkedModel->clone());
    KXModelObjectLabel::refreshAll();
    syncActions();
    // KXModel::copyFrom below matches attributes by index, so the order must agree first. If the
    // source has Play before Back and syncActions added Back before Play, Play is moved up to its
    // index in the source. Going from the front leaves the places already settled untouched.
    for (int i = 0; i < source->attributeCount(); ++i) {
      if (KXPAttribute* same = attributeNamed(source->attributeAt(i)->name())) moveAttribute(same, i);
    }
  }
  KXModel::copyFrom(other);
}

void KXNode::attributeChanged(KXPAttribute* attribute) {
  if (attribute != nullptr && attribute == nameAttribute()) KXModelObjectLabel::refreshAll();
}

KXNodeScene::KXNodeScene(const std::string& name) : KXNode(kClassName, name) {
  input()->setName("Load");
  addOutput("UI");
}

KXModel* KXNodeScene::clone() const { return registerCopy(new KXNodeScene(kClassName)); }

KXNodeUI::KXNodeUI(const std::string& className, const std::string& name) : KXNode(className, name) {
  input()->setName("Load");
}

KXModel* KXNodeUI::clone() const { return registerCopy(new KXNodeUI(kClassName, kClassName)); }

void KXNodeUI::refreshAll() {
  if (!KXModelController::autoRefreshEnabled()) return;
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    KXNodeUI* node = dynamic_cast<KXNodeUI*>(model);
    if (node != nullptr && node->linkedModel() != nullptr) node->linkedModel()->rebuildButtonBackToLists(node);
  }
}

KXNodeUIStart::KXNodeUIStart(const std::string& name) : KXNodeUI(kClassName, name) {
  // The base constructor named the input "Load"; renaming it leaves that name to the output added
  // below, so a lookup by name does not meet the input first.
  input()->setName("---");
  input()->setEnabled(false);
  addOutput("Load");
}

KXModel* KXNodeUIStart::clone() const { return registerCopy(new KXNodeUIStart(kClassName)); }
