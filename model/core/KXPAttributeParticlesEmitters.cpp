/*
 * Maintains an ordered list of emitter models and saves it as a list of ids under "emitters".
 * Adding and loading both filter through asParticlesEmitter, so the other methods can use the
 * entries unchecked. Loading resolves ids through the model controller, so the emitters must be
 * registered before loadConnections runs.
 */
#include "model/core/KXPAttributeParticlesEmitters.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinkTargets.h"
#include "platform/DebugLog.h"

using namespace cc;

void KXPAttributeParticlesEmitters::addEmitter(KXModel* emitter) {
  if (emitter == nullptr) return;
  if (asParticlesEmitter(emitter) == nullptr) {
    debugLog("[KXPAttributeParticlesEmitters] - %s: %s %u is not a particles emitter; skipped", describe().c_str(),
             emitter->className().c_str(), emitter->id());
    return;
  }
  m_emitters.push_back(emitter);
}

void KXPAttributeParticlesEmitters::loadConnections(const CCDictionary* links) {
  KXModelController* controller = KXModelController::sharedInstance();
  for (const unsigned int id : kx_document::idsOf(links, "emitters")) {
    KXModel* emitter = asParticlesEmitter(controller->modelById(id));
    if (emitter == nullptr) {
      debugLog("[KXPAttributeParticlesEmitters] - %s lists id %u, which is not a registered particles emitter; skipped",
               describe().c_str(), id);
      continue;
    }
    // Appends in document order to what the list already holds; loading does not clear it first.
    m_emitters.push_back(emitter);
  }
}

CCDictionary* KXPAttributeParticlesEmitters::saveConnections() const {
  CCDictionary* links = KXPAttribute::saveConnections();
  // The base may give no dictionary, and that null is passed on to the caller.
  if (links == nullptr || m_emitters.empty()) return links;
  CCArray* ids = CCArray::createWithCapacity(static_cast<unsigned int>(m_emitters.size()));
  for (const KXModel* emitter : m_emitters) ids->addObject(CCString::createWithFormat("%u", emitter->id()));
  links->setObject(ids, "emitters");
  return links;
}

void KXPAttributeParticlesEmitters::unlink() {
  std::vector<KXModel*> emitters;
  // The member list is emptied before the first remove(), so a call that came back to this
  // attribute would find no emitters and could not disturb the loop.
  emitters.swap(m_emitters);
  for (KXModel* emitter : emitters) emitter->remove();
}

void KXPAttributeParticlesEmitters::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeParticlesEmitters* source = dynamic_cast<const KXPAttributeParticlesEmitters*>(other);
  // Must come before unlink(), which would otherwise remove the very emitters about to be copied.
  // A source of another type is null here, goes on to unlink() and leaves the list empty.
  if (source == this) return;
  unlink();
  if (source == nullptr) return;
  for (const KXModel* emitter : source->m_emitters) addEmitter(emitter->clone());
}
