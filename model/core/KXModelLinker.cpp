/*
 * Holds the two ends of a link as unowned model pointers, while saved entries carry them as ids.
 * Loading turns each id into a pointer through the controller, so the linked objects must be
 * registered before loadConnections runs. Saving writes the ids back, and clone makes a second
 * linker on the same two objects.
 */
#include "model/core/KXModelLinker.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

// Written "%d": ids past the int range come back through the unsigned reading unchanged.
void readEnd(const CCDictionary* entry, const char* key, const KXModel* linker, KXModel*& end) {
  const unsigned int id = entry->valueForKey(key)->uintValue();
  // Leaves the end as it was, unlike an unknown id, which sets it to null below.
  if (id == 0) return;
  end = KXModelController::sharedInstance()->modelById(id);
  if (end == nullptr) {
    debugLog("[KXModelLinker] - linker %u: \"%s\" names id %u, which no registered model has; unlinked", linker->id(),
             key, id);
  }
}

}  // namespace

KXModelLinker::KXModelLinker() : KXModel(kClassName, "") {
  m_speed = addAttributeOfKind<KXPAttributeFloat>("Speed");
  m_speed->setDefaultValue(0.0f);
  m_torque = addAttributeOfKind<KXPAttributeFloat>("Torque");
  m_torque->setDefaultValue(200.0f);
  m_buttonActivated = addAttributeOfKind<KXPAttributeBoolean>("Button Activated");
  m_buttonActivated->setDefaultValue(false);
}

float KXModelLinker::speed() const { return m_speed->value(); }

float KXModelLinker::torque() const { return m_torque->value(); }

bool KXModelLinker::buttonActivated() const { return m_buttonActivated->value(); }

void KXModelLinker::loadConnections(const CCDictionary* entry) {
  if (entry == nullptr) return;
  readEnd(entry, "objectA", this, m_objectA);
  readEnd(entry, "objectB", this, m_objectB);
}

CCDictionary* KXModelLinker::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  // An unlinked end writes no key, so loading the entry leaves that end untouched.
  if (m_objectA != nullptr) {
    // An id of 4294967295 is written as -1 and read back as 4294967295.
    entry->setObject(CCString::createWithFormat("%d", static_cast<int>(m_objectA->id())), "objectA");
  }
  if (m_objectB != nullptr) {
    entry->setObject(CCString::createWithFormat("%d", static_cast<int>(m_objectB->id())), "objectB");
  }
  return entry;
}

KXModel* KXModelLinker::clone() const {
  KXModelLinker* copy = new KXModelLinker();
  KXModelController* controller = KXModelController::sharedInstance();
  // When addModel refuses the copy, keepUntilClean gets it instead; the caller receives a filled
  // linker in both cases.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->m_objectA = m_objectA;
  copy->m_objectB = m_objectB;
  copy->copyFrom(this);
  return copy;
}
