/*
 * Keeps a stretch of a level with its placed objects and the linkers between them, and saves,
 * loads and deep-copies it. Loading has two steps: loadAttributes reads the plain values, then
 * loadConnections resolves ids into children and linkers and works out the section's place within
 * its screen. That second step compares parent screen ids, so the sections registered earlier must
 * have their attributes loaded by then. Cloning copies the children first and then rebuilds groups
 * and linkers so that they refer to the copies.
 */
#include "model/catalogue/KXModelLevelSection.h"

#include <unordered_map>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectGroup.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeFloat.h"

using namespace cc;
using namespace kx_attributes;

namespace {

// Takes a snapshot, so the loop over it is not disturbed if the array changes meanwhile. The cast
// is unchecked: the array must not be null and must hold only objects of the named class.
template <class Model>
std::vector<Model*> listOf(const CCArray* models) {
  std::vector<Model*> list;
  list.reserve(models->count());
  for (CCObject* object : *models) list.push_back(static_cast<Model*>(object));
  return list;
}

}  // namespace

KXModelLevelSection::KXModelLevelSection(const std::string& name)
    : KXModel(kClassName, name), m_children(new CCArray()), m_childLinkers(new CCArray()) {
  m_startDistance = addFloat(this, "Start Distance", 0.0f);
  m_endDistance = addFloat(this, "End Distance", -1.0f);
  m_width = addFloat(this, "Width", 0.0f);
  m_playCooldown = addFloat(this, "Play Cooldown", 0.0f);
}

KXModelLevelSection::~KXModelLevelSection() {
  // Both arrays were made with new in the constructor, so the section gives up its own reference
  // to each here.
  m_children->release();
  m_childLinkers->release();
}

float KXModelLevelSection::startDistance() const { return m_startDistance->value(); }
float KXModelLevelSection::endDistance() const { return m_endDistance->value(); }
float KXModelLevelSection::width() const { return m_width->value(); }
// Converting a float outside the range of int is undefined in C++, hence the saturating helper
// instead of a plain cast.
int KXModelLevelSection::playCooldown() const { return saturatingToInt(m_playCooldown->value()); }

void KXModelLevelSection::addChild(KXModelObject* child) {
  // Ignoring null lets loadConnections pass a lookup result straight in.
  if (child != nullptr) m_children->addObject(child);
}

void KXModelLevelSection::addChildLinker(KXModelLinker* linker) {
  if (linker != nullptr) m_childLinkers->addObject(linker);
}

void KXModelLevelSection::setDisabled(bool disabled) {
  KXModel::setDisabled(disabled);
  // The flag is pushed down to the direct children, overwriting whatever each of them had before.
  for (KXModelObject* child : listOf<KXModelObject>(m_children)) child->setDisabled(disabled);
}

// Sections come in registry order, without the disabled ones. The array is autoreleased, so a
// caller that keeps it must retain it.
CCArray* KXModelLevelSection::sectionsOfScreen(int screenId) {
  CCArray* sections = CCArray::create();
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    KXModelLevelSection* section = dynamic_cast<KXModelLevelSection*>(model);
    if (section != nullptr && section->m_parentScreenId == screenId && !section->isDisabled()) {
      sections->addObject(section);
    }
  }
  return sections;
}

void KXModelLevelSection::loadAttributes(const CCDictionary* entry) {
  KXModel::loadAttributes(entry);
  // The base accepts the call first; without an entry the four members below keep their current
  // values.
  if (entry == nullptr) return;
  m_muted = entry->valueForKey("muted")->boolValue();
  m_solo = entry->valueForKey("solo")->boolValue();
  m_initSection = entry->valueForKey("initSection")->boolValue();
  m_parentScreenId = entry->valueForKey("parentScreenId")->intValue();
}

CCDictionary* KXModelLevelSection::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  // These four are plain members and not attributes, so they are written by hand. The keys must
  // match those in loadAttributes.
  kx_catalogue::setInt(entry, "muted", m_muted ? 1 : 0);
  kx_catalogue::setInt(entry, "solo", m_solo ? 1 : 0);
  kx_catalogue::setInt(entry, "initSection", m_initSection ? 1 : 0);
  kx_catalogue::setInt(entry, "parentScreenId", m_parentScreenId);
  return entry;
}

void KXModelLevelSection::loadConnections(const CCDictionary* entry) {
  // An id can only resolve to a model that exists, so the placed objects and linkers have to be
  // created before this runs.
  for (const unsigned int id : kx_document::idsOf(entry, "children")) {
    addChild(kx_catalogue::resolveId<KXModelObject>(*this, "children", id, "a placed object"));
  }
  for (const unsigned int id : kx_document::idsOf(entry, "childLinkers")) {
    addChildLinker(kx_catalogue::resolveId<KXModelLinker>(*this, "childLinkers", id, "a linker"));
  }
  // Adds 1 for each earlier section of the same screen. If the registry holds sections of screens
  // 5, 7 and 5, the third counts one before it. The loop stops at this section, so registry order
  // decides the result, and a second call would count again.
  for (const KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    if (model == this) break;
    const KXModelLevelSection* section = dynamic_cast<const KXModelLevelSection*>(model);
    if (section != nullptr && section->m_parentScreenId == m_parentScreenId) ++m_indexInScreen;
  }
}

CCDictionary* KXModelLevelSection::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  entry->setObject(kx_catalogue::idArray(m_children), "children");
  entry->setObject(kx_catalogue::idArray(m_childLinkers), "childLinkers");
  return entry;
}

// A deep copy under the name "Untitled": children and linkers are cloned too, and the copy goes
// into the registry or, if that refuses it, to keepUntilClean.
KXModel* KXModelLevelSection::clone() const {
  KXModelController* controller = KXModelController::sharedInstance();
  KXModelLevelSection* copy = new KXModelLevelSection("Untitled");
  // Right after this section: a source outside the registry puts the copy at the front.
  if (!controller->addModel(copy, controller->indexInClass(this) + 1)) controller->keepUntilClean(copy);
  copy->m_endDistance->setValue(m_endDistance->value());
  copy->m_startDistance->setValue(m_startDistance->value());
  copy->m_width->setValue(m_width->value());
  copy->m_playCooldown->setValue(m_playCooldown->value());
  // Copied by hand because it is not an attribute; it keeps the copy on the same screen.
  copy->m_parentScreenId = m_parentScreenId;

  // Maps each original child to its copy, so that the later passes can redirect groups and
  // linkers.
  std::unordered_map<const KXModel*, KXModelObject*> copies;
  const std::vector<KXModelObject*> children = listOf<KXModelObject>(m_children);
  for (const KXModelObject* child : children) {
    KXModelObject* childCopy = dynamic_cast<KXModelObject*>(child->clone());
    // A child without a usable copy gets no map entry, and the passes below then skip what refers
    // to it.
    if (childCopy == nullptr) continue;
    copy->addChild(childCopy);
    copies[child] = childCopy;
  }
  // A separate pass, because a group may stand before its members. For children G and A with A in
  // G, the first pass maps both, and only then can the copy of A be added to the copy of G.
  for (const KXModelObject* child : children) {
    const KXModelObjectGroup* group = dynamic_cast<const KXModelObjectGroup*>(child);
    const auto found = copies.find(child);
    KXModelObjectGroup* groupCopy = found != copies.end() ? dynamic_cast<KXModelObjectGroup*>(found->second) : nullptr;
    if (group == nullptr || groupCopy == nullptr) continue;
    // A member that is neither a copied child nor a character is left out of the copied group.
    for (KXModelObject* member : listOf<KXModelObject>(group->objects())) {
      const auto memberCopy = copies.find(member);
      if (memberCopy != copies.end()) {
        groupCopy->addObject(memberCopy->second);
      } else if (member->isClass(KXModelObjectGroup::kCharacterClass)) {
        // Characters live outside the sections; the copy's group still gathers them.
        groupCopy->addObject(member);
      }
    }
  }
  for (const KXModelLinker* linker : listOf<KXModelLinker>(m_childLinkers)) {
    const auto a = copies.find(linker->objectA());
    const auto b = copies.find(linker->objectB());
    // A linker is copied only when both ends were. If A is a child here but B belongs to another
    // section, the copy gets no linker.
    if (a == copies.end() || b == copies.end()) continue;
    KXModelLinker* linkerCopy = dynamic_cast<KXModelLinker*>(linker->clone());
    if (linkerCopy == nullptr) continue;
    // Both ends are set to the copies, so the new linker does not tie the copy to the original
    // objects.
    linkerCopy->setObjectA(a->second);
    linkerCopy->setObjectB(b->second);
    copy->addChildLinker(linkerCopy);
  }
  return copy;
}
