/*
 * Holds a compound's components in order and keeps that list and each component's parent pointer
 * in agreement. Both sides call each other: a change of the list calls setParent, which calls back
 * into the list, and the second call ends because its work is already done. Therefore the list is
 * changed before setParent is called. In documents the components appear only as ids, so they must
 * be registered before loadConnections can find them.
 */
#include "model/core/KXModelCompound.h"

#include <algorithm>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModelComponent.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

using namespace cc;

KXModelComponent* KXModelCompound::componentOfClass(const std::string& className) const {
  for (KXModelComponent* component : m_components) {
    if (component->isClass(className)) return component;
  }
  return nullptr;
}

void KXModelCompound::cloneComponentsFrom(const KXModelCompound* other) {
  if (other == nullptr) return;
  // The list is copied because other may be this compound: walking the live vector while
  // addComponent appends to it would invalidate the loop's iterators.
  const std::vector<KXModelComponent*> sources = other->m_components;
  for (const KXModelComponent* source : sources) {
    KXModel* copy = source->clone();
    // KXModel's own clone makes a plain model, which fails this cast, so a component class has to
    // override clone to be copied here.
    KXModelComponent* component = dynamic_cast<KXModelComponent*>(copy);
    if (component == nullptr) {
      debugLog("[KXModelCompound] - %s %u: the copy of %s %u is not a component; not added", className().c_str(), id(),
               source->className().c_str(), source->id());
      continue;
    }
    addComponent(component);
  }
}

CCDictionary* KXModelCompound::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  if (m_components.empty()) return entry;
  CCArray* ids = CCArray::createWithCapacity(static_cast<unsigned int>(m_components.size()));
  for (const KXModelComponent* component : m_components) {
    ids->addObject(CCString::createWithFormat("%u", component->id()));
  }
  entry->setObject(ids, "components");
  return entry;
}

void KXModelCompound::loadConnections(const CCDictionary* entry) {
  KXModel::loadConnections(entry);
  if (entry == nullptr) return;
  const CCArray* ids = dynamic_cast<const CCArray*>(entry->objectForKey("components"));
  if (ids == nullptr) return;
  KXModelController* controller = KXModelController::sharedInstance();
  CCObject* element = nullptr;
  CCARRAY_FOREACH(ids, element) {
    const CCString* text = dynamic_cast<const CCString*>(element);
    if (text == nullptr) continue;
    const unsigned int componentId = text->uintValue();
    KXModel* model = controller->modelById(componentId);
    KXModelComponent* component = dynamic_cast<KXModelComponent*>(model);
    if (component == nullptr) {
      debugLog("[KXModelCompound] - %s %u lists component %u, which is %s; skipped", className().c_str(), id(),
               componentId,
               model == nullptr ? "not registered"
               : model == this  ? "itself"
                                : "not a component");
      continue;
    }
    addComponent(component);
  }
}

void KXModelCompound::addComponent(KXModelComponent* component) {
  if (component == nullptr || std::find(m_components.begin(), m_components.end(), component) != m_components.end()) {
    return;
  }
  // Listed before setParent, whose call back to addComponent then finds the component and stops.
  // In the reverse order it would be listed twice.
  m_components.push_back(component);
  component->setParent(this);
}

void KXModelCompound::insertComponent(KXModelComponent* component, int index) {
  if (component == nullptr || std::find(m_components.begin(), m_components.end(), component) != m_components.end()) {
    return;
  }
  // Positions 0 .. count, the last being the end.
  const long long ring = static_cast<long long>(m_components.size()) + 1;
  // Widened before negating, since -INT_MIN does not fit an int.
  const long long steps = index < 0 ? -static_cast<long long>(index) : static_cast<long long>(index);
  // With 3 components the ring is 4: index 5 gives 1, and -5 gives (4 - 1) % 4 = 3, the end. The
  // outer remainder turns the 4 that -4 yields into 0.
  const long long position = index >= 0 ? steps % ring : (ring - steps % ring) % ring;
  // Inserted before setParent, or its call back would append the component at the end instead.
  m_components.insert(m_components.begin() + static_cast<std::ptrdiff_t>(position), component);
  component->setParent(this);
}

void KXModelCompound::removeComponent(KXModelComponent* component) {
  const auto found = std::find(m_components.begin(), m_components.end(), component);
  if (found != m_components.end()) m_components.erase(found);
  // When setParent made this call, the parent has already changed and the erase is all that is
  // needed. Otherwise the parent is cleared here, and the call back finds nothing left to do.
  if (component != nullptr && component->parent() == this) component->setParent(nullptr);
}
