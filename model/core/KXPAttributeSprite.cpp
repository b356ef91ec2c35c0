/*
 * Keeps a link to a sprite container model and hands the container the texture flag whenever a
 * link succeeds. The setter links a model directly and notifies; loading resolves a stored id
 * through the model controller without telling the owner; saving writes that id back. A model that
 * asSpriteContainer refuses ends as a null link.
 */
#include "model/core/KXPAttributeSprite.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinkTargets.h"
#include "platform/DebugLog.h"

using namespace cc;

void KXPAttributeSprite::setSpriteContainer(KXModel* container) {
  KXModel* checked = asSpriteContainer(container);
  // Null is a plain unlink and logs nothing; only a model of the wrong kind does.
  if (container != nullptr && checked == nullptr) {
    debugLog("[KXPAttributeSprite] - %s: %s %u is not a sprite container; unlinked", describe().c_str(),
             container->className().c_str(), container->id());
  }
  m_spriteContainer = checked;
  if (KXSpriteContainerLinkTarget* target = spriteContainerTarget(m_spriteContainer)) {
    target->setEffectsEnabled(m_needsTexture);
  }
  if (owner() != nullptr) owner()->attributeChanged(this);
  valueChanged();
}

void KXPAttributeSprite::loadConnections(const CCDictionary* links) {
  // Without a stored id the present link stays; an id that resolves to no container replaces it
  // with null.
  if (!kx_document::isPresent(links, "value")) return;
  const unsigned int id = links->valueForKey("value")->uintValue();
  KXModel* found = KXModelController::sharedInstance()->modelById(id);
  m_spriteContainer = asSpriteContainer(found);
  if (KXSpriteContainerLinkTarget* target = spriteContainerTarget(m_spriteContainer)) {
    target->setEffectsEnabled(m_needsTexture);
    return;
  }
  debugLog("[KXPAttributeSprite] - object type id mismatch: %s links id %u, which is %s", describe().c_str(), id,
           found != nullptr ? found->className().c_str() : "no registered model");
}

CCDictionary* KXPAttributeSprite::saveConnections() const {
  CCDictionary* links = KXPAttribute::saveConnections();
  if (links != nullptr && m_spriteContainer != nullptr) {
    links->setObject(CCString::createWithFormat("%d", static_cast<int>(m_spriteContainer->id())), "value");
  }
  return links;
}

void KXPAttributeSprite::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeSprite* source = dynamic_cast<const KXPAttributeSprite*>(other);
  // Only the link is taken over: m_needsTexture keeps its value, and the container is not told
  // here.
  if (source != nullptr && source != this) m_spriteContainer = source->m_spriteContainer;
}
