/*
 * Builds the attributes of a velocity change, reads them back through typed getters and maintains
 * the choices of the event and affected asset lists. The constructor creates the attributes and
 * stores pointers to them, which the other methods share. Loading fills the attributes through the
 * base class, then reports unknown keys and converts the older start flag. A change of event shows
 * or hides the affected asset. The constructor gives both lists only their fixed first choices, so
 * refreshOptions has to run before controls and obstacle assets are on offer.
 */
#include "model/catalogue/KXModelComponentMove.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXComponentEvent.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/catalogue/detail/KXComponentAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSound.h"

using namespace cc;
using namespace kx_attributes;
using namespace kx_components;

namespace {

using Move = KXModelComponentMove;

// Each pair is a caption and its stored key. The same table fills the enum and checks loaded
// entries, so an operation added here is known to both.
const EnumItems kOperationItems = {{"Replace", Move::kReplace}, {"Add", Move::kAdd}, {"Multiply", Move::kMultiply}};

}  // namespace

KXModelComponentMove::KXModelComponentMove() : KXModelComponent(kClassName) {
  m_collisionShape = addOwnPolygon(this, kCollisionShape);
  m_animation = addAttributeOfKind<KXPAttributeAnimation>(kAnimation);
  m_sound = addAttributeOfKind<KXPAttributeSound>(kSound);
  m_activateOnRelease = addBoolean(this, kActivateOnRelease, false);
  m_forcedSwitchButton = addBoolean(this, kForcedSwitchButton, false);
  m_linearVelocity = addPoint(this, kLinearVelocity, CCPointZero);
  // A velocity of 0 is a valid setting, so "leave alone" needs its own flag on each axis.
  // hasLinearVelocityX and hasLinearVelocityY return the inverse of these flags.
  m_linearVelocity->setXEmpty(true);
  m_linearVelocity->setYEmpty(true);
  m_angularVelocity = addFloat(this, kAngularVelocity, 0.0f);
  m_angularVelocity->setEmpty(true);
  m_mathematicalOperation = addEnum(this, kMathematicalOperation, kOperationItems);
  // A placeholder list with the one choice that needs no document; refreshOptions replaces it with
  // the full one.
  m_event = addEnum(this, kEvent, {{"None", KXComponentEvent::kEventNone}});
  m_affectedAsset = addEnum(this, kAffectedAsset, {{"None", "None"}, {"All", kAllAssets}});
  m_affectedAsset->setCaption("Affected Asset");
  m_affectedAsset->setValue(kAllAssets);
  // Hidden until attributeChanged sees the event become kEventCollision.
  m_affectedAsset->hide();
  m_timeout = addFloat(this, kTimeout, 0.0f);
}

KXModelPolygon* KXModelComponentMove::collisionShape() const {
  // Null when the attribute holds no shape or a model of another class, so callers must check. The
  // animation and sound getters work the same way.
  return dynamic_cast<KXModelPolygon*>(m_collisionShape->shape());
}

KXModelAnimation* KXModelComponentMove::animation() const {
  return dynamic_cast<KXModelAnimation*>(m_animation->animation());
}

KXModelSound* KXModelComponentMove::sound() const { return dynamic_cast<KXModelSound*>(m_sound->sound()); }

bool KXModelComponentMove::activateOnRelease() const { return m_activateOnRelease->value(); }

bool KXModelComponentMove::forcedSwitchButton() const { return m_forcedSwitchButton->value(); }

// The point alone does not tell an empty axis from one set to 0; ask hasLinearVelocityX and
// hasLinearVelocityY before using it.
CCPoint KXModelComponentMove::linearVelocity() const { return m_linearVelocity->value(); }

float KXModelComponentMove::angularVelocity() const { return m_angularVelocity->value(); }

std::string KXModelComponentMove::mathematicalOperation() const { return m_mathematicalOperation->value(); }

std::string KXModelComponentMove::event() const { return m_event->value(); }

std::string KXModelComponentMove::affectedAsset() const { return m_affectedAsset->value(); }

float KXModelComponentMove::timeout() const { return m_timeout->value(); }

bool KXModelComponentMove::hasLinearVelocityX() const { return !m_linearVelocity->isXEmpty(); }

bool KXModelComponentMove::hasLinearVelocityY() const { return !m_linearVelocity->isYEmpty(); }

bool KXModelComponentMove::hasAngularVelocity() const { return !m_angularVelocity->isEmpty(); }

void KXModelComponentMove::loadAttributes(const CCDictionary* entry) {
  // Has to come first, because the checks and the conversion below read the values it stores.
  KXModelComponent::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(m_mathematicalOperation, kOperationItems);
  // Checked against the trigger vocabulary and not the list on offer, which may still hold only
  // "None" at this point.
  kx_catalogue::reportUnknownKey(m_event, KXComponentEvent::isTriggerKey);
  if (entry == nullptr) return;
  const CCDictionary* legacy = dynamic_cast<const CCDictionary*>(entry->objectForKey(kActivateOnStart));
  // Stops when the flag is absent, is not a dictionary, or has a "value" that reads as 0.
  if (legacy == nullptr || legacy->valueForKey("value")->intValue() == 0) return;
  // An event the entry names itself wins over the flag: with a flag of 1, kEventNone becomes
  // kEventStart but kEventCollision stays.
  if (m_event->value() == KXComponentEvent::kEventNone) m_event->setValue(KXComponentEvent::kEventStart);
}

void KXModelComponentMove::attributeChanged(KXPAttribute* attribute) {
  if (attribute == m_event) setShown(m_affectedAsset, m_event->value() == KXComponentEvent::kEventCollision);
}

KXModel* KXModelComponentMove::clone() const { return registerCopy(new KXModelComponentMove()); }

KXModel* KXModelComponentMove::animationSprites() const { return m_animation->spriteContainer(); }

void KXModelComponentMove::refreshOptions() {
  // Built anew on each call, so repeated refreshes do not pile up duplicates and the fixed choices
  // stay in front.
  KXComponentEvent::Items events = {{"None", KXComponentEvent::kEventNone},
                                    {"On Start", KXComponentEvent::kEventStart},
                                    {"Collision", KXComponentEvent::kEventCollision}};
  const KXComponentEvent::Items controls = KXComponentEvent::controlItems();
  events.insert(events.end(), controls.begin(), controls.end());
  offerItems(m_event, events);
  KXComponentEvent::Items assets = {{"None", "None"}, {"All", kAllAssets}};
  const KXComponentEvent::Items obstacles = KXComponentEvent::obstacleAssetItems();
  assets.insert(assets.end(), obstacles.begin(), obstacles.end());
  offerItems(m_affectedAsset, assets);
}
