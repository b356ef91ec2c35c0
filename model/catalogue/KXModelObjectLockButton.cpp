/*
 * Adds locked pictures, an unlock method and a destination to a button, and keeps the attributes
 * that depend on each other in step. attributeChanged shows or hides the price, store identifier,
 * world and scene according to the choices made. update does not animate: it scans the registry to
 * offer worlds and sections, which fill "World" and "Scene" only while these are empty. "Scene"
 * depends on "World", so the world is always settled before its sections are offered. Changes of
 * name and each update are passed on to the unlockers' button lists.
 */
#include "model/catalogue/KXModelObjectLockButton.h"

#include "engine/base/CCString.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/KXNode.h"
#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeSprite.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"

namespace {

const char* const kLockedImage = "Locked Image";
const char* const kLockedImageSelected = "Locked Image Selected";
const char* const kUnlock = "Unlock";  // the group and the enumeration
const char* const kPrice = "Price";
const char* const kStoreIdentifier = "Store Identifier";
const char* const kDestination = "Destination";
const char* const kWorld = "World";
const char* const kScene = "Scene";
const char* const kAutoFollow = "Auto Follow";
const char* const kAutoLock = "Auto Lock";

using Button = KXModelObjectLockButton;
// Key first, caption second, the reverse of the label's item tables. The same table builds the
// choice and checks loaded keys, so an entry added here is accepted by both.
const kx_buttons::Items kUnlockItems = {{Button::kDefaultUnlock, "Default"},
                                        {Button::kInGameCurrency, "In Game Currency"},
                                        {Button::kInAppPurchase, "In App Purchase"}};
const kx_buttons::Items kDestinationItems = {{Button::kNodesDestination, "Menus"},
                                             {Button::kSceneDestination, "Scene"},
                                             {Button::kNextSceneDestination, "Next Scene"}};

// An enumeration key holding an id, read the way the document's texts are (atoi).
int idOfKey(const std::string& key) { return cc::CCString(key).intValue(); }

}  // namespace

// Attributes are declared first and put into their inspector order at the end. Price, store
// identifier, world and scene start hidden because the first "Unlock" and "Destination" items need
// none of them.
KXModelObjectLockButton::KXModelObjectLockButton() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Lock Button");
  m_lockedImage = addAttributeOfKind<KXPAttributeSprite>(kLockedImage);
  m_lockedImageSelected = addAttributeOfKind<KXPAttributeSprite>(kLockedImageSelected);
  m_unlock = kx_buttons::addEnum(this, kUnlock, kUnlockItems);
  kx_buttons::offerItems(actionAttribute(), {{kNoAction, "Default"}, {kStartCheckpointButton, "Start Checkpoint"}});
  m_price = addAttributeOfKind<KXPAttributeFloat>(kPrice);
  m_price->setDefaultValue(0.0f);
  m_price->hide();
  m_storeIdentifier = addAttributeOfKind<KXPAttributeString>(kStoreIdentifier);
  m_storeIdentifier->setDefaultValue("");
  m_storeIdentifier->hide();
  m_unlockGroup = addAttributeOfKind<KXPAttributeGroup>(kUnlock);
  m_destination = kx_buttons::addEnum(this, kDestination, kDestinationItems);
  m_world = addAttributeOfKind<KXPAttributeEnum>(kWorld);
  m_world->hide();
  m_scene = addAttributeOfKind<KXPAttributeEnum>(kScene);
  m_scene->hide();
  m_autoFollow = addAttributeOfKind<KXPAttributeBoolean>(kAutoFollow);
  m_autoFollow->setDefaultValue(false);
  m_autoLock = addAttributeOfKind<KXPAttributeBoolean>(kAutoLock);
  m_autoLock->setDefaultValue(false);

  // The order of these two calls matters: the selected picture is placed relative to the locked
  // one, which must already be in its place.
  kx_buttons::placeAfter(this, m_lockedImage, imageSelectedAttribute());
  kx_buttons::placeAfter(this, m_lockedImageSelected, m_lockedImage);
  // Each attribute is placed behind the one before it, so the inspector follows the order of this
  // list, starting after the action. It also puts the "Unlock" group ahead of its enumeration,
  // although the enumeration was declared first.
  KXPAttribute* previous = actionAttribute();
  for (KXPAttribute* attribute :
       std::initializer_list<KXPAttribute*>{m_unlockGroup, m_unlock, m_price, m_storeIdentifier, m_destination, m_world,
                                            m_scene, m_autoFollow, m_autoLock}) {
    kx_buttons::placeAfter(this, attribute, previous);
    previous = attribute;
  }
}

// Null when the attribute links no container, or something that is not a sprite container.
KXModelSpriteContainer* KXModelObjectLockButton::lockedImage() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_lockedImage->spriteContainer());
}

KXModelSpriteContainer* KXModelObjectLockButton::lockedImageSelected() const {
  return dynamic_cast<KXModelSpriteContainer*>(m_lockedImageSelected->spriteContainer());
}

std::string KXModelObjectLockButton::unlockMethod() const { return m_unlock->value(); }
std::string KXModelObjectLockButton::destination() const { return m_destination->value(); }
std::string KXModelObjectLockButton::world() const { return m_world->value(); }
std::string KXModelObjectLockButton::scene() const { return m_scene->value(); }
std::string KXModelObjectLockButton::storeIdentifier() const { return m_storeIdentifier->value(); }
int KXModelObjectLockButton::price() const { return m_price->intValue(); }
bool KXModelObjectLockButton::autoFollow() const { return m_autoFollow->value(); }
bool KXModelObjectLockButton::autoLock() const { return m_autoLock->value(); }

// Matching goes by the parent screen's id. For world 12 and sections A (parent 12), B (parent 9)
// and C (parent 12), A and C are offered; an empty "Scene" takes A, and C then changes nothing. A
// "Scene" that is already chosen stays as it is.
void KXModelObjectLockButton::refreshSceneList(int worldId) {
  if (worldId == 0) return;
  for (const KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelLevelSection::kClassName)) {
    const KXModelLevelSection* section = dynamic_cast<const KXModelLevelSection*>(model);
    if (section != nullptr && section->parentScreenId() == worldId) {
      m_scene->addItem(section->name(), kx_buttons::idKey(section));
    }
  }
}

void KXModelObjectLockButton::update(float dt) {
  (void)dt;
  debugLog("[KXModelObjectLockButton] - update- rebuilding world and checkpoint list");
  for (const KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXNodeScene::kClassName)) {
    const KXNodeScene* node = dynamic_cast<const KXNodeScene*>(model);
    // A scene node without a linked model has no id that could serve as a key.
    if (node == nullptr || node->linkedModel() == nullptr) continue;
    // The key is the id of the linked model, not of the node, because refreshSceneList compares it
    // with the sections' parentScreenId. The caption is the node's name.
    const std::string key = kx_buttons::idKey(node->linkedModel());
    debugLog("world with ID: %s", key.c_str());
    m_world->addItem(node->name(), key);
  }
  // Must follow the loop, which may only now have filled an empty "World". With "World" still
  // empty the id is 0 and no section is offered.
  refreshSceneList(idOfKey(m_world->value()));
  KXModelObjectUnlocker::refreshAllButtonLists();
}

void KXModelObjectLockButton::loadAttributes(const cc::CCDictionary* entry) {
  KXModelObjectButton::loadAttributes(entry);
  // The base call has filled the attributes by now, so these checks see the loaded keys. They only
  // report; the values are not changed here.
  kx_catalogue::reportUnknownKey(m_unlock, kUnlockItems);
  kx_catalogue::reportUnknownKey(m_destination, kDestinationItems);
}

KXModel* KXModelObjectLockButton::clone() const { return registerCopy(new KXModelObjectLockButton()); }

void KXModelObjectLockButton::attributeChanged(KXPAttribute* attribute) {
  KXModelObjectButton::attributeChanged(attribute);
  // The base gets the call first, even for null. The comparisons below are by pointer, so each
  // branch reacts to exactly one attribute of this button.
  if (attribute == nullptr) return;
  if (attribute == nameAttribute()) {
    KXModelObjectUnlocker::refreshAllButtonLists();
  } else if (attribute == m_destination) {
    const std::string& destination = m_destination->value();
    kx_attributes::setShown(m_world, destination == kSceneDestination);
    kx_attributes::setShown(m_scene, destination == kSceneDestination);
    // This overwrites the chosen action, and a later change to another destination does not bring
    // the former one back.
    if (destination == kNextSceneDestination) actionAttribute()->setValue(kRestartButton);
  } else if (attribute == m_world) {
    // Offers the new world's sections straight away, without waiting for the next update.
    refreshSceneList(idOfKey(m_world->value()));
  } else if (attribute == m_unlock) {
    const std::string& method = m_unlock->value();
    // An unknown method leaves both attributes as they are. For "kInGameCurrency" the price is
    // shown and the store identifier hidden, for "kInAppPurchase" the other way round, and for
    // "kDefaultUnlock" both are hidden.
    if (method == kDefaultUnlock || method == kInGameCurrency || method == kInAppPurchase) {
      kx_attributes::setShown(m_price, method == kInGameCurrency);
      kx_attributes::setShown(m_storeIdentifier, method == kInAppPurchase);
    }
  }
}
