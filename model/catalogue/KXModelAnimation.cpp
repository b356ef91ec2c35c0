/*
 * Groups placed objects in z order and stores a duration, a speed and a looping flag for them.
 * Each path that adds children (addChild, loadConnections, clone) ends in sortChildren, and each
 * admits KXModelObject alone, which the static casts elsewhere depend on. Loading takes two steps:
 * loadAttributes reads the plain values, and loadConnections turns stored ids into objects, which
 * must be resolvable by then.
 */
#include "model/catalogue/KXModelAnimation.h"

#include <algorithm>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

// A snapshot for loops that call into the children: the CCArray may change during such a call
// without upsetting the loop. It takes no references of its own.
std::vector<KXModelObject*> listOf(const CCArray* children) {
  std::vector<KXModelObject*> list;
  list.reserve(children->count());
  for (CCObject* object : *children) list.push_back(static_cast<KXModelObject*>(object));
  return list;
}

}  // namespace

// The array exists from here until the destructor releases it, so the methods use it without a
// null test.
KXModelAnimation::KXModelAnimation() : KXModel(kClassName, ""), m_children(new CCArray()) {}

KXModelAnimation::~KXModelAnimation() { m_children->release(); }

unsigned int KXModelAnimation::childCount() const { return m_children->count(); }

KXModelObject* KXModelAnimation::childAt(int index) const {
  // An index out of range gives null and never reaches objectAtIndex.
  if (index < 0 || static_cast<unsigned int>(index) >= m_children->count()) return nullptr;
  return static_cast<KXModelObject*>(m_children->objectAtIndex(static_cast<unsigned int>(index)));
}

void KXModelAnimation::addChild(KXModel* child) {
  if (child == nullptr) return;
  KXModelObject* object = dynamic_cast<KXModelObject*>(child);
  if (object == nullptr) {
    debugLog("[KXModelAnimation] - %s: %s is not a placed object; not added", kx_document::describe(*this).c_str(),
             kx_document::describe(*child).c_str());
    return;
  }
  m_children->addObject(object);
  sortChildren();
}

void KXModelAnimation::sortChildren() {
  // The stable sort keeps children of equal depth in the order they were added.
  std::stable_sort(m_children->begin(), m_children->end(), [](const CCObject* a, const CCObject* b) {
    return compareByZDepth(static_cast<const KXModel*>(a), static_cast<const KXModel*>(b));
  });
}

void KXModelAnimation::removeAllChildren() {
  for (KXModelObject* child : listOf(m_children)) child->remove();
  // Emptied after the children's own removal; remove, in contrast, leaves the list as it is.
  m_children->removeAllObjects();
}

void KXModelAnimation::update(float dt) {
  for (KXModelObject* child : listOf(m_children)) child->update(dt);
}

void KXModelAnimation::loadAttributes(const CCDictionary* entry) {
  KXModel::loadAttributes(entry);
  if (entry == nullptr) return;
  // Reset first, so that values from an earlier load do not remain when the entry lacks these
  // keys.
  m_duration = 0.0f;
  m_animationSpeed = 0.0f;
  kx_document::readFloat(entry, "duration", m_duration, *this);
  kx_document::readFloat(entry, "animationSpeed", m_animationSpeed, *this);
  // An entry without "looped" means looping; the presence test comes first, so the value is read
  // only if it is there.
  m_looped = !kx_document::isPresent(entry, "looped") || entry->valueForKey("looped")->boolValue();
}

CCDictionary* KXModelAnimation::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  kx_catalogue::setFloat(entry, "duration", m_duration);
  kx_catalogue::setFloat(entry, "animationSpeed", m_animationSpeed);
  kx_catalogue::setInt(entry, "looped", m_looped ? 1 : 0);
  return entry;
}

void KXModelAnimation::loadConnections(const CCDictionary* entry) {
  for (const unsigned int id : kx_document::idsOf(entry, "children")) {
    // An id that does not resolve to a placed object is skipped, and the rest still load.
    if (KXModelObject* child = kx_catalogue::resolveId<KXModelObject>(*this, "children", id, "a placed object")) {
      m_children->addObject(child);
    }
  }
  sortChildren();
}

CCDictionary* KXModelAnimation::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  entry->setObject(kx_catalogue::idArray(m_children), "children");
  return entry;
}

void KXModelAnimation::remove() {
  // Children go first, while this object and its list are still certain to exist.
  for (KXModelObject* child : listOf(m_children)) child->remove();
  KXModel::remove();
}

KXModel* KXModelAnimation::clone() const {
  KXModelAnimation* copy = new KXModelAnimation();
  KXModelController* controller = KXModelController::sharedInstance();
  // If the controller does not add the copy, it is still handed over through keepUntilClean.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->copyFrom(this);
  copy->m_looped = m_looped;
  copy->m_animationSpeed = m_animationSpeed;
  copy->m_duration = m_duration;
  for (KXModelObject* child : listOf(m_children)) {
    // Children are cloned rather than shared, so changes to the copy's children leave the
    // original's alone.
    if (KXModelObject* childCopy = dynamic_cast<KXModelObject*>(child->clone())) copy->m_children->addObject(childCopy);
  }
  copy->sortChildren();
  return copy;
}
