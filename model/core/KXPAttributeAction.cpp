/*
 * Keeps links between the outputs and inputs of models the same at both ends. A change begun at
 * one end is repeated at the other by a mutual call, which stops once an end finds the change
 * already made. Loading turns a saved model id and attribute name into a target and passes it to
 * connect, so the link kinds must be set and the target model registered by then.
 */
#include "model/core/KXPAttributeAction.h"

#include <algorithm>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelRefreshers.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

void refreshScreenFlow() {
  if (KXModelController::autoRefreshEnabled()) KXModelRefreshers::run(KXModelRefresher::kNodeUI);
}

}  // namespace

// connect and disconnect call each other on the far end; the "already linked" tests are what end
// the exchange.
void KXPAttributeAction::connect(KXPAttributeAction* other) {
  // Tested before anything changes, so a refused link leaves an output's present one in place.
  if (other == nullptr || other == this || !m_enabled || !other->m_enabled) return;
  if (isOutput()) {
    if (isLinkedTo(other) || !other->isInput()) return;
    // An output holds one link, so its former input must drop it before the new one is stored.
    unlink();
    m_links.assign(1, other);
    other->connect(this);
    return;
  }
  if (!other->isOutput() || isLinkedTo(other)) return;
  m_links.push_back(other);
  // The output stores this input and calls back; that call returns at isLinkedTo because the push
  // came first.
  other->connect(this);
  refreshScreenFlow();
}

void KXPAttributeAction::disconnect(KXPAttributeAction* other) {
  if (isOutput()) return;
  const auto found = std::find(m_links.begin(), m_links.end(), other);
  if (found == m_links.end()) return;
  m_links.erase(found);
  // When the output began the exchange, its list is already empty and this call returns at once.
  // Otherwise the output clears itself, and its call back to disconnect finds no entry.
  other->unlink();
  refreshScreenFlow();
}

bool KXPAttributeAction::isLinkedTo(const KXPAttributeAction* other) const {
  return std::find(m_links.begin(), m_links.end(), other) != m_links.end();
}

KXPAttributeAction* KXPAttributeAction::linkedInput() const {
  return isOutput() && !m_links.empty() ? m_links.front() : nullptr;
}

void KXPAttributeAction::unlink() {
  if (isOutput()) {
    if (m_links.empty()) return;
    KXPAttributeAction* input = m_links.front();
    m_links.clear();
    input->disconnect(this);
    return;
  }
  std::vector<KXPAttributeAction*> outputs;
  // Moved out first, because each output calls disconnect on this input, which would otherwise
  // erase from the vector being walked. It also means three outputs cause one refresh, not four.
  outputs.swap(m_links);
  for (KXPAttributeAction* output : outputs) output->unlink();
  refreshScreenFlow();
}

void KXPAttributeAction::loadConnections(const CCDictionary* links) {
  if (!isOutput()) return;
  // Written "%d": ids past the int range come back through the unsigned reading unchanged.
  const unsigned int id = links->valueForKey("connectedModelId")->uintValue();
  if (id == 0) return;
  KXModel* model = KXModelController::sharedInstance()->modelById(id);
  if (model == nullptr) {
    debugLog("[KXPAttributeAction] - %s links model %u, which is not registered; unlinked", describe().c_str(), id);
    return;
  }
  KXPAttributeAction* target = nullptr;
  const CCString* attributeName = links->valueForKey("attributeName");
  // A saved name decides alone: when it matches no action, the index is not tried.
  if (attributeName->length() > 0) {
    for (int i = 0; i < model->attributeCount() && target == nullptr; ++i) {
      KXPAttribute* attribute = model->attributeAt(i);
      if (attribute->type() == KXPAttributeType::kAction && attribute->isNamed(attributeName->m_sString)) {
        target = dynamic_cast<KXPAttributeAction*>(attribute);
      }
    }
    if (target == nullptr) {
      debugLog("[KXPAttributeAction] - %s: %s %u has no action \"%s\"; unlinked", describe().c_str(),
               model->className().c_str(), id, attributeName->getCString());
      return;
    }
  } else {
    const int index = links->valueForKey("connectedAttrIndex")->intValue();
    if (index < 1) return;
    target = dynamic_cast<KXPAttributeAction*>(model->attributeAt(index));
    if (target == nullptr) {
      debugLog("[KXPAttributeAction] - %s: attribute %d of %s %u is not an action; unlinked", describe().c_str(), index,
               model->className().c_str(), id);
      return;
    }
  }
  connect(target);
}

CCDictionary* KXPAttributeAction::saveConnections() const {
  CCDictionary* links = KXPAttribute::saveConnections();
  const KXPAttributeAction* input = linkedInput();
  if (links == nullptr || input == nullptr) return links;
  // An input without an owner is written as 0, which loadConnections takes for no link.
  const int ownerId = input->owner() != nullptr ? static_cast<int>(input->owner()->id()) : 0;
  links->setObject(CCString::createWithFormat("%d", ownerId), "connectedModelId");
  links->setObject(CCString::createWithFormat("%s", input->name().c_str()), "attributeName");
  links->setObject(CCString::create("true"), "isAction");
  return links;
}

void KXPAttributeAction::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeAction* source = dynamic_cast<const KXPAttributeAction*>(other);
  // An input's links are not copied: an output has one input, so taking them over would pull them
  // from the source.
  if (source == nullptr || source == this || !isOutput() || !source->isOutput()) return;
  if (KXPAttributeAction* input = source->linkedInput()) connect(input);
}
