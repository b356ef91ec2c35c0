/*
 * Holds velocities and event multipliers as attributes, and shows or hides the ones that depend on
 * the event. Those start hidden, and a change of "Event" that reaches attributeChanged works out
 * their visibility again from the new key.
 */
#include "model/catalogue/KXModelComponentMotor.h"

#include "model/catalogue/KXComponentEvent.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/catalogue/detail/KXComponentAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"

using namespace cc;
using namespace kx_attributes;
using namespace kx_components;

KXModelComponentMotor::KXModelComponentMotor() : KXModelComponent(kClassName) {
  m_linearVelocity = addPoint(this, kLinearVelocity, CCPointZero, 1);
  m_angularVelocity = addFloat(this, kAngularVelocity, 0.0f, 1);
  m_event = addEnum(this, kEvent,
                    {{"None", KXComponentEvent::kEventNone},
                     {"Button", KXComponentEvent::kEventButton},
                     {"Collision", KXComponentEvent::kEventCollision}});
  m_linearMultiplier = addPoint(this, kLinearMultiplier, CCPoint(1.0f, 1.0f));
  // Hidden is also the state that attributeChanged gives the multipliers and the affected asset
  // for the None key.
  m_linearMultiplier->hide();
  m_angularMultiplier = addFloat(this, kAngularMultiplier, 1.0f);
  m_angularMultiplier->hide();
  m_affectedAsset = addEnum(this, kAffectedAsset, {{"None", "None"}});
  m_affectedAsset->hide();
}

CCPoint KXModelComponentMotor::linearVelocity() const { return m_linearVelocity->value(); }

float KXModelComponentMotor::angularVelocity() const { return m_angularVelocity->value(); }

std::string KXModelComponentMotor::event() const { return m_event->value(); }

CCPoint KXModelComponentMotor::linearMultiplier() const { return m_linearMultiplier->value(); }

float KXModelComponentMotor::angularMultiplier() const { return m_angularMultiplier->value(); }

std::string KXModelComponentMotor::affectedAsset() const { return m_affectedAsset->value(); }

void KXModelComponentMotor::loadAttributes(const CCDictionary* entry) {
  KXModelComponent::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(m_event, KXComponentEvent::isTriggerKey);
}

void KXModelComponentMotor::attributeChanged(KXPAttribute* attribute) {
  // Visibility depends on the event key alone, so changes of other attributes end here.
  if (attribute != m_event) return;
  const std::string& key = m_event->value();
  // Any key but None counts as triggered, including one that names a control. Button therefore
  // shows the two multipliers, and Collision shows them together with "Affected asset".
  const bool triggered = key != KXComponentEvent::kEventNone;
  setShown(m_linearMultiplier, triggered);
  setShown(m_angularMultiplier, triggered);
  setShown(m_affectedAsset, key == KXComponentEvent::kEventCollision);
}

KXModel* KXModelComponentMotor::clone() const { return registerCopy(new KXModelComponentMotor()); }

void KXModelComponentMotor::refreshOptions() {
  const KXComponentEvent::Items obstacles = KXComponentEvent::obstacleAssetItems();
  // Without obstacles the items already on offer stay, which before any other refresh means the
  // constructor's single None.
  if (obstacles.empty()) return;
  // None has the same key as in the constructor, so a selection of no asset still matches an item
  // once the obstacles are added.
  KXComponentEvent::Items assets = {{"None", "None"}};
  assets.insert(assets.end(), obstacles.begin(), obstacles.end());
  offerItems(m_affectedAsset, assets);
}
