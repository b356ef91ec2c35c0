/*
 * Unlocks a character or lock buttons through the installed Host, according to the unlock type and
 * the object chosen in two enum attributes. Models are looked up in the shared controller, while
 * every change beyond the document goes through the Host. Both unlock methods and both list
 * refreshes test the unlock type first, so a caller can run each pair without asking which kind
 * applies. The refreshes run at construction, after the links are loaded and whenever the unlock
 * type changes.
 */
#include "model/catalogue/KXModelObjectUnlocker.h"

#include "model/catalogue/KXModelObjectLockButton.h"
#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;

namespace {

const char* const kProperties = "Properties";
const char* const kUnlockType = "Unlock Type";
const char* const kObject = "Object";
const char* const kCharacterAssetClass = "KXModelAssetCharacter";

const CCSize kMarkerSize(60.0f, 60.0f);

const kx_buttons::Items kUnlockTypeItems = {{KXModelObjectUnlocker::kCharacterUnlock, "Unlock Character"},
                                            {KXModelObjectUnlocker::kButtonUnlock, "Unlock Button"}};

// The slot starts as null and is returned by reference, so setHost can assign through it.
KXModelObjectUnlocker::Host*& host() {
  static KXModelObjectUnlocker::Host* current = nullptr;
  return current;
}

template <class Refresh>
void eachUnlocker(Refresh refresh) {
  // Tested before the class lookup, so with refreshing off the walk over all unlockers is skipped.
  if (!KXModelController::autoRefreshEnabled()) return;
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelObjectUnlocker::kClassName)) {
    if (auto* unlocker = dynamic_cast<KXModelObjectUnlocker*>(model)) refresh(*unlocker);
  }
}

}  // namespace

void KXModelObjectUnlocker::setHost(Host* newHost) { host() = newHost; }

KXModelObjectUnlocker::KXModelObjectUnlocker() : KXModelObject(kClassName, "Unlock") {
  for (KXPAttribute* attribute :
       std::initializer_list<KXPAttribute*>{rotationAttribute(), scaleAttribute(), opacityAttribute()}) {
    attribute->hide();
    attribute->setSaved(false);
  }
  m_properties = addAttributeOfKind<KXPAttributeGroup>(kProperties);
  m_unlockType = kx_buttons::addEnum(this, kUnlockType, kUnlockTypeItems);
  m_object = addAttributeOfKind<KXPAttributeEnum>(kObject);
  // The refreshes read the unlock type and the object, so they must follow the creation of both
  // attributes.
  refreshCharacterList();
  refreshButtonList();
}

std::string KXModelObjectUnlocker::unlockType() const { return m_unlockType->value(); }

std::string KXModelObjectUnlocker::object() const { return m_object->value(); }

void KXModelObjectUnlocker::unlockButton() {
  const std::string target = m_object->value();
  if (m_unlockType->value() != kButtonUnlock || target.empty()) return;
  Host* services = host();
  // Any key other than the two reserved ones is taken as a lock button's Name and passed on
  // without looking for such a button.
  if (target != kUnlockNext && target != kUnlockCurrent) {
    if (services != nullptr) services->unlockName(target);
    return;
  }
  // With section 3 selected, "kUnlockCurrent" compares scenes with "3"; "kUnlockNext" first asks
  // the Host what follows 3 and, if told 4, compares with "4". The id becomes text because a
  // button's scene is text.
  int section = services != nullptr ? services->selectedLevelSectionId() : 0;
  if (target == kUnlockNext) section = services != nullptr ? services->nextLevelSectionId(section) : 0;
  const std::string sectionKey = std::to_string(section);
  for (const KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelObjectLockButton::kClassName)) {
    const auto* button = dynamic_cast<const KXModelObjectLockButton*>(model);
    if (button == nullptr || button->destination() != KXModelObjectLockButton::kSceneDestination) continue;
    if (button->scene() == sectionKey && services != nullptr) services->unlockName(button->name());
  }
}

void KXModelObjectUnlocker::unlockCharacter() {
  const std::string target = m_object->value();
  if (m_unlockType->value() != kCharacterUnlock || target.empty()) return;
  Host* services = host();
  const std::vector<KXModel*> characters = KXModelController::sharedInstance()->modelsOfClass(kCharacterAssetClass);
  // The Host knows a character by its position in the class list, so the index counts the assets
  // that don't match too. The loop doesn't stop at the first match: for A, B, A and target A,
  // indexes 0 and 2 are unlocked.
  for (size_t index = 0; index < characters.size(); ++index) {
    if (characters[index]->name() == target && services != nullptr) {
      services->unlockCharacter(static_cast<int>(index));
    }
  }
  if (services != nullptr) services->saveProgress();
}

void KXModelObjectUnlocker::refreshButtonList() {
  if (!KXModelController::autoRefreshEnabled() || m_unlockType->value() != kButtonUnlock) return;
  // The chosen key is kept in a local while the items are offered. Changing the object here can't
  // start another refresh, because attributeChanged reacts to the unlock type alone.
  const std::string chosen = m_object->value();
  m_object->setValue("");
  kx_buttons::offerItems(m_object,
                         {{kUnlockNext, "Unlock Next Scene Button"}, {kUnlockCurrent, "Unlock Current Scene Button"}});
  m_object->setValue(chosen);
}

void KXModelObjectUnlocker::refreshCharacterList() {
  if (!KXModelController::autoRefreshEnabled() || m_unlockType->value() != kCharacterUnlock) return;
  const std::string chosen = m_object->value();
  m_object->setValue("");
  m_object->setValue(chosen);
}

void KXModelObjectUnlocker::refreshAllButtonLists() {
  eachUnlocker([](KXModelObjectUnlocker& unlocker) { unlocker.refreshButtonList(); });
}

void KXModelObjectUnlocker::refreshAllCharacterLists() {
  eachUnlocker([](KXModelObjectUnlocker& unlocker) { unlocker.refreshCharacterList(); });
}

CCSize KXModelObjectUnlocker::contentSize() const { return kMarkerSize; }

void KXModelObjectUnlocker::loadAttributes(const CCDictionary* entry) {
  KXModelObject::loadAttributes(entry);
  // The base call must come first, so that the check sees the loaded key.
  kx_catalogue::reportUnknownKey(m_unlockType, kUnlockTypeItems);
}

void KXModelObjectUnlocker::loadConnections(const CCDictionary* entry) {
  KXModelObject::loadConnections(entry);
  // At most one of the two does any work, since each returns unless its own unlock type is chosen.
  refreshCharacterList();
  refreshButtonList();
}

KXModel* KXModelObjectUnlocker::clone() const { return registerCopy(new KXModelObjectUnlocker()); }

void KXModelObjectUnlocker::attributeChanged(KXPAttribute* attribute) {
  KXModelObject::attributeChanged(attribute);
  if (attribute == nullptr || attribute != m_unlockType) return;
  refreshCharacterList();
  refreshButtonList();
}
