/*
 * Holds a plain pointer to another registered model and stores it as that model's id, so the
 * target must be registered before the links are loaded. Setting the model notifies through
 * valueChanged; loading and copying do not.
 */
#include "model/core/KXPAttributeAsset.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

using namespace cc;

void KXPAttributeAsset::setModel(KXModel* model) {
  m_model = model;
  valueChanged();
}

void KXPAttributeAsset::loadConnections(const CCDictionary* links) {
  if (!kx_document::isPresent(links, "value")) return;
  // Written "%d": ids past the int range come back through the unsigned reading unchanged.
  const unsigned int id = links->valueForKey("value")->uintValue();
  // An unknown id replaces an earlier link with null, while a missing entry leaves it untouched.
  m_model = KXModelController::sharedInstance()->modelById(id);
  if (m_model == nullptr) {
    debugLog("[KXPAttributeAsset] - %s links id %u, which no registered model has; unlinked", describe().c_str(), id);
  }
}

CCDictionary* KXPAttributeAsset::saveConnections() const {
  CCDictionary* links = KXPAttribute::saveConnections();
  if (links != nullptr && m_model != nullptr) {
    links->setObject(CCString::createWithFormat("%d", static_cast<int>(m_model->id())), "value");
  }
  return links;
}

void KXPAttributeAsset::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeAsset* source = dynamic_cast<const KXPAttributeAsset*>(other);
  // Both attributes then point to the same model; a source without a link clears this one.
  if (source != nullptr && source != this) m_model = source->m_model;
}
