/*
 * Keeps a model's attributes in one ordered array and moves their values and links between that
 * array and document dictionaries. Stored entries are matched by attribute name, while copying
 * pairs attributes by position, so both the names and the order in which they are added matter.
 * The id comes from the model controller at construction, and loadAttributes may replace it,
 * keeping the controller's index in step. Removal hands the model to the controller's kept list
 * first and only then undoes its links.
 */
#include "model/core/KXModel.h"

#include <algorithm>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttribute.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"

using namespace cc;

KXModel::KXModel(const std::string& className, const std::string& name)
    : m_className(className), m_attributes(new CCArray()), m_id(KXModelController::sharedInstance()->nextId()) {
  // Room for the attributes of most classes at once, rather than growing the array as each adds its own.
  m_attributes->initWithCapacity(kTypicalAttributeCount);
  m_nameAttribute = addAttributeOfKind<KXPAttributeString>("Name");
  m_nameAttribute->setValue(name);
}

KXModel::~KXModel() {
  // Asks for the existing controller only: sharedInstance would build a new one for a model that
  // outlives the controller.
  if (KXModelController* controller = KXModelController::existingInstance()) controller->forgetDestroyedModel(this);
  m_attributes->release();
}

KXPAttribute* KXModel::addAttribute(std::string name, int type, int flags, KXPAttributeGroup* group, int linkKind) {
  KXPAttribute* attribute = KXPAttribute::createAttribute(this, type, flags);
  if (attribute == nullptr) {
    debugLog("[KXModel] - %s: no attribute kind for type %d of \"%s\"", m_className.c_str(), type, name.c_str());
    return nullptr;
  }
  attribute->setName(std::move(name));
  attribute->setLinkKind(linkKind);
  m_attributes->addObject(attribute);
  // The array retains what it holds, so giving up the creation reference leaves it as the owner;
  // the pointer returned to the caller carries no reference.
  attribute->release();
  if (group != nullptr) group->addChild(attribute);
  return attribute;
}

KXPAttribute* KXModel::attributeAt(int index) const {
  if (index < 0) return nullptr;
  return static_cast<KXPAttribute*>(m_attributes->objectAtIndex(static_cast<unsigned int>(index)));
}

KXPAttribute* KXModel::attributeNamed(const std::string& name) const {
  for (CCObject* object : *m_attributes) {
    KXPAttribute* attribute = static_cast<KXPAttribute*>(object);
    if (attribute->isNamed(name)) return attribute;
  }
  return nullptr;
}

int KXModel::attributeCount() const { return static_cast<int>(m_attributes->count()); }

int KXModel::indexOfAttribute(const KXPAttribute* attribute) const {
  const unsigned int index = m_attributes->indexOfObject(attribute);
  return index == CC_INVALID_INDEX ? -1 : static_cast<int>(index);
}

void KXModel::moveAttribute(KXPAttribute* attribute, int index) {
  if (indexOfAttribute(attribute) < 0) return;
  // The array may hold the only reference.
  attribute->retain();
  m_attributes->removeObject(attribute);
  // The index counts positions after the removal: with A, B, C, moving A to 1 gives B, A, C. A
  // negative index appends.
  m_attributes->insertObject(attribute, index < 0 ? m_attributes->count() : static_cast<unsigned int>(index));
  attribute->release();
}

std::string KXModel::name() const { return m_nameAttribute->value(); }

void KXModel::update(float dt) {
  for (CCObject* object : *m_attributes) static_cast<KXPAttribute*>(object)->update(dt);
}

void KXModel::loadAttributes(const CCDictionary* entry) {
  if (entry == nullptr) return;
  KXModelController* controller = KXModelController::sharedInstance();
  const unsigned int id = entry->valueForKey("id")->uintValue();
  // Done before the id is accepted or refused, so nextId continues above every id met in a
  // document, even one this model does not get.
  controller->noteDocumentId(id);
  if (id != m_id) {
    const unsigned int oldId = m_id;
    KXModel* holder = controller->modelById(id);
    // Only a registered model must keep its old id when another holds the new one. An unregistered
    // model takes the id regardless: reKey then changes nothing, and addModel refuses the model
    // while the other is still registered.
    if (holder != nullptr && holder != this && controller->modelById(oldId) == this) {
      debugLog("[KXModel] - %s %u: id %u belongs to another model; kept %u", m_className.c_str(), oldId, id, oldId);
    } else {
      // The new id is stored first because reKey reads it from the model and gets only the old one
      // as an argument.
      m_id = id;
      controller->reKey(this, oldId);
    }
  }
  // Going backwards, "Name" at index 0 is read last. An attribute without a stored entry keeps its
  // present value.
  for (int i = attributeCount() - 1; i >= 0; --i) {
    KXPAttribute* attribute = attributeAt(i);
    CCObject* stored = entry->objectForKey(attribute->name());
    if (stored == nullptr) continue;
    const CCDictionary* value = kx_document::dictionaryOf(stored);
    if (value == nullptr) {
      debugLog("[KXModel] - %s %u: \"%s\" is not a dictionary; kept its value", m_className.c_str(), m_id,
               attribute->name().c_str());
      continue;
    }
    attribute->loadValue(value);
  }
}

CCDictionary* KXModel::saveAttributes() const {
  CCDictionary* entry = CCDictionary::create();
  entry->reserve(m_attributes->count() + 2);
  entry->setObject(CCString::createWithFormat("%u", m_id), "id");
  entry->setObject(CCString::create(m_className), "className");
  for (CCObject* object : *m_attributes) {
    const KXPAttribute* attribute = static_cast<const KXPAttribute*>(object);
    CCDictionary* value = attribute->saveValue();
    // An attribute with nothing to save leaves no key, so loading the entry later does not touch
    // that attribute.
    if (value != nullptr && value->count() > 0) entry->setObject(value, attribute->name());
  }
  return entry;
}

CCDictionary* KXModel::saveConnections() const {
  CCDictionary* entry = CCDictionary::create();
  entry->setObject(CCString::createWithFormat("%u", m_id), "id");
  for (CCObject* object : *m_attributes) {
    const KXPAttribute* attribute = static_cast<const KXPAttribute*>(object);
    CCDictionary* links = attribute->saveConnections();
    if (links != nullptr && links->count() > 0) entry->setObject(links, attribute->name());
  }
  return entry;
}

void KXModel::loadConnections(const CCDictionary* entry) {
  if (entry == nullptr) return;
  // Most entries hold only plain keys ("id", class keys): then no attribute has links to read.
  bool anyLinks = false;
  for (const CCDictionary::Entry& stored : entry->entries()) {
    if (kx_document::dictionaryOf(stored.value) != nullptr) {
      anyLinks = true;
      break;
    }
  }
  if (!anyLinks) return;
  for (int i = attributeCount() - 1; i >= 0; --i) {
    KXPAttribute* attribute = attributeAt(i);
    const CCDictionary* links = kx_document::dictionaryOf(entry->objectForKey(attribute->name()));
    if (links != nullptr) attribute->loadConnections(links);
  }
}

void KXModel::remove() {
  // Unregistering comes first, so a lookup by id made during the unlinking no longer finds this
  // model. The controller's kept list still holds the reference, which keeps the model alive
  // through the loop.
  KXModelController::sharedInstance()->removeModel(this);
  // Unlinking may remove other models; the count is read afresh in case it changes the array.
  for (int i = 0; i < attributeCount(); ++i) attributeAt(i)->unlink();
}

KXModel* KXModel::clone() const {
  KXModel* copy = new KXModel(m_className, "");
  KXModelController* controller = KXModelController::sharedInstance();
  // If the id is refused, the kept list takes over the creation reference, so the copy is still
  // released by the next clean.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->copyFrom(this);
  return copy;
}

void KXModel::copyFrom(const KXModel* other) {
  if (other == nullptr || other == this) return;
  // Pairs go by index and not by name. A copy from KXModel::clone has one attribute, so shared is
  // 1 and only "Name" is taken over.
  const int shared = std::min(attributeCount(), other->attributeCount());
  for (int i = 0; i < shared; ++i) attributeAt(i)->copyFrom(other->attributeAt(i));
}
