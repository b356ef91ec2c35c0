/*
 * Keeps an ordered list of object models together with the settings for sorting them by depth.
 * Members come in through addObject, whether from a loaded document or from other code, so its
 * checks apply to both. Saving writes the members as ids in list order, and loading resolves those
 * ids back to models in the same order.
 */
#include "model/catalogue/KXModelObjectGroup.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

// Here the label comes first and the stored key second, the reverse of the kx_buttons item lists;
// swapping them would store the label.
const kx_attributes::EnumItems kSortDirectionItems = {{"X Axis", "gAxisX"}, {"Y Axis", "gAxisY"}};
const kx_attributes::EnumItems kSortOrderItems = {{"Ascending", "gSortAsc"}, {"Descending", "gSortDesc"}};

}  // namespace

KXModelObjectGroup::KXModelObjectGroup(const std::string& className)
    : KXModelObject(className, "Untitled"), m_objects(new CCArray()) {
  positionAttribute()->hide();
  rotationAttribute()->hide();
  scaleAttribute()->hide();
  opacityAttribute()->hide();
  m_autoDepthSorting = addAttributeOfKind<KXPAttributeBoolean>("Auto Depth Sorting");
  m_autoDepthSorting->setDefaultValue(false);
  m_sortDirection = kx_attributes::addEnum(this, "Sort Direction", kSortDirectionItems);
  m_sortOrder = kx_attributes::addEnum(this, "Sort Order", kSortOrderItems);
  m_isGroupExpanded = addAttributeOfKind<KXPAttributeBoolean>("Is Group Expanded");
  m_isGroupExpanded->setDefaultValue(true);
  m_isGroupExpanded->hide();
}

// Gives up the reference taken by new in the constructor.
KXModelObjectGroup::~KXModelObjectGroup() { m_objects->release(); }

// A null model is answered with false before the array is asked.
bool KXModelObjectGroup::containsObject(const KXModel* model) const {
  return model != nullptr && m_objects->containsObject(model);
}

void KXModelObjectGroup::addObject(KXModelObject* object) {
  if (object == nullptr) return;
  if (object == this) {
    // The game field sorts members into their group: a group inside itself never ends.
    debugLog("[KXModelObjectGroup] - %s lists itself as a member; skipped", kx_document::describe(*this).c_str());
    return;
  }
  // Appends without looking for an earlier entry, so a caller that must not list an object twice
  // should ask containsObject first.
  m_objects->addObject(object);
  // The flag is only ever set, never cleared, in this class; code that takes members out would
  // have to work it out again.
  if (object->isClass(kCharacterClass)) m_hasCharacter = true;
}

bool KXModelObjectGroup::hasMultipleObjects() const { return m_objects->count() > 1; }

bool KXModelObjectGroup::autoDepthSorting() const { return m_autoDepthSorting->value(); }

const std::string& KXModelObjectGroup::sortDirection() const { return m_sortDirection->value(); }

const std::string& KXModelObjectGroup::sortOrder() const { return m_sortOrder->value(); }

CCDictionary* KXModelObjectGroup::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  // Added to the dictionary the base class built, so the model's own links stay in it.
  entry->setObject(kx_catalogue::idArray(m_objects), "objects");
  return entry;
}

void KXModelObjectGroup::loadAttributes(const CCDictionary* entry) {
  KXModelObject::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(m_sortDirection, kSortDirectionItems);
  kx_catalogue::reportUnknownKey(m_sortOrder, kSortOrderItems);
}

// Does not call the base version, so only the member list is read. It appends to the current
// members, so a second call would add to the list rather than replace it.
void KXModelObjectGroup::loadConnections(const CCDictionary* entry) {
  for (const unsigned int id : kx_document::idsOf(entry, "objects")) {
    // An id that resolves to null is dropped by the first check in addObject, and the remaining
    // ids still load.
    addObject(kx_catalogue::resolveId<KXModelObject>(*this, "objects", id, "a placed object"));
  }
}

KXModel* KXModelObjectGroup::clone() const { return registerCopy(new KXModelObjectGroup()); }
