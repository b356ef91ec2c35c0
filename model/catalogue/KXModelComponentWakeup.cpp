/*
 * Pairs a wake-up mode and a sleep mode with one distance each, and shows a distance only while
 * its mode uses it. Both distances start hidden. Loading reveals those that the loaded modes need,
 * and attributeChanged then follows each later change of mode.
 */
#include "model/catalogue/KXModelComponentWakeup.h"

#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"

using namespace kx_attributes;

namespace {

using Wakeup = KXModelComponentWakeup;

// The caption "Distance Based" belongs to the key kTimeBasedWakeup, so code that tests for a
// wake-up by distance must compare with that key.
const EnumItems kWakeUpItems = {{"Disabled", Wakeup::kNoWakeup},
                                {"Distance Based", Wakeup::kTimeBasedWakeup},
                                {"Collision Based", Wakeup::kCollisionBasedWakeup}};
const EnumItems kSleepItems = {{"Disabled", Wakeup::kNoWakeup}, {"Distance Based", Wakeup::kDistanceBasedSleep}};

}  // namespace

KXModelComponentWakeup::KXModelComponentWakeup() : KXModelComponent(kClassName) {
  m_wakeUp = addEnum(this, kWakeUp, kWakeUpItems);
  m_wakeupDistance = addFloat(this, kWakeupDistance, 0.0f);
  // Distances begin hidden, which loadAttributes relies on: it has no branch that hides them.
  m_wakeupDistance->hide();
  m_sleep = addEnum(this, kSleep, kSleepItems);
  m_sleepDistance = addFloat(this, kSleepDistance, 0.0f);
  m_sleepDistance->hide();
}

std::string KXModelComponentWakeup::wakeUp() const { return m_wakeUp->value(); }

float KXModelComponentWakeup::wakeupDistance() const { return m_wakeupDistance->value(); }

std::string KXModelComponentWakeup::sleep() const { return m_sleep->value(); }

float KXModelComponentWakeup::sleepDistance() const { return m_sleepDistance->value(); }

// Loading only shows: the distance of a mode that is off keeps what the entry says.
void KXModelComponentWakeup::loadAttributes(const cc::CCDictionary* entry) {
  KXModelComponent::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(m_wakeUp, kWakeUpItems);
  kx_catalogue::reportUnknownKey(m_sleep, kSleepItems);
  // Collision based and disabled wake-ups, like unknown keys, fail this test and leave the
  // distance hidden.
  if (m_wakeUp->value() == kTimeBasedWakeup) m_wakeupDistance->show();
  if (m_sleep->value() == kDistanceBasedSleep) m_sleepDistance->show();
}

void KXModelComponentWakeup::attributeChanged(KXPAttribute* attribute) {
  // Going from kTimeBasedWakeup to kCollisionBasedWakeup hides the wake-up distance. The sleep
  // distance is untouched, since each mode controls only its own.
  if (attribute == m_wakeUp) setShown(m_wakeupDistance, m_wakeUp->value() == kTimeBasedWakeup);
  if (attribute == m_sleep) setShown(m_sleepDistance, m_sleep->value() == kDistanceBasedSleep);
}

KXModel* KXModelComponentWakeup::clone() const { return registerCopy(new KXModelComponentWakeup()); }
