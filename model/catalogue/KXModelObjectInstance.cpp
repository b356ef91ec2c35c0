/*
 * Answers spawner, interval and sprite queries by following a chain of references to the first
 * object that is not itself an instance. Each query walks the chain anew through
 * resolvedReference, so a changed link further along takes effect at once. The pointer and its id
 * are kept side by side: saving writes the id of the pointer, while copying looks the id up in the
 * registry again. Every method that changes the reference also rearms the one-time circle report.
 */
#include "model/catalogue/KXModelObjectInstance.h"

#include <unordered_set>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXDocumentValues.h"
#include "platform/DebugLog.h"

using namespace cc;

KXModelObjectInstance::KXModelObjectInstance(const std::string& className) : KXModelObject(className, "Untitled") {}

void KXModelObjectInstance::setReference(KXModelObject* reference) {
  m_reference = reference;
  m_referenceId = reference != nullptr ? static_cast<int>(reference->id()) : -1;
  m_cycleReported = false;
}

// References come from the document: an instance may name itself or a ring of instances.
KXModelObject* KXModelObjectInstance::resolvedReference() const {
  // Starting the set with this object catches a self-reference on the first step. For A -> B -> C
  // -> B, B and C are inserted, the second B is refused and the result is null.
  std::unordered_set<const KXModelObject*> visited{this};
  KXModelObject* target = m_reference;
  while (const KXModelObjectInstance* instance = dynamic_cast<const KXModelObjectInstance*>(target)) {
    if (!visited.insert(instance).second) {
      if (!m_cycleReported) {
        m_cycleReported = true;
        debugLog("[KXModelObjectInstance] - %s: its references run in a circle through %s; it shows nothing",
                 kx_document::describe(*this).c_str(), kx_document::describe(*instance).c_str());
      }
      return nullptr;
    }
    target = instance->m_reference;
  }
  return target;
}

bool KXModelObjectInstance::hasSpawner() const {
  const KXModelObject* target = resolvedReference();
  return target != nullptr && target->hasSpawner();
}

float KXModelObjectInstance::spawnInterval() const {
  const KXModelObject* target = resolvedReference();
  return target != nullptr ? target->spawnInterval() : 0.0f;
}

KXModelSpriteContainer* KXModelObjectInstance::displaySprites() const {
  const KXModelObject* target = resolvedReference();
  return target != nullptr ? target->displaySprites() : nullptr;
}

CCDictionary* KXModelObjectInstance::saveConnections() const {
  CCDictionary* entry = KXModelObject::saveConnections();
  // With no object to point at, no key is written, and loadConnections leaves the reference alone
  // when the key is absent.
  if (m_reference != nullptr) kx_catalogue::setInt(entry, "reference", static_cast<int>(m_reference->id()));
  return entry;
}

void KXModelObjectInstance::loadConnections(const CCDictionary* entry) {
  KXModelObject::loadConnections(entry);
  if (!kx_document::isPresent(entry, "reference")) return;
  const unsigned int id = entry->valueForKey("reference")->uintValue();
  m_reference = kx_catalogue::resolveId<KXModelObject>(*this, "reference", id, "a placed object");
  // The id is kept even if no object was found, so copyFrom can still try it later.
  m_referenceId = static_cast<int>(id);
  m_cycleReported = false;
}

KXModel* KXModelObjectInstance::clone() const { return registerCopy(new KXModelObjectInstance()); }

void KXModelObjectInstance::copyFrom(const KXModel* other) {
  KXModelObject::copyFrom(other);
  const KXModelObjectInstance* source = dynamic_cast<const KXModelObjectInstance*>(other);
  if (source == nullptr || source == this) return;
  KXModel* found = kx_catalogue::registeredModel(static_cast<unsigned int>(source->m_referenceId));
  // A missing model and one of another class both give null here, which turns the id into -1.
  m_reference = dynamic_cast<KXModelObject*>(found);
  m_referenceId = m_reference != nullptr ? static_cast<int>(m_reference->id()) : -1;
  m_cycleReported = false;
}
