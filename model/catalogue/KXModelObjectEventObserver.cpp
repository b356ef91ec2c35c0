/*
 * Declares which game event an observer waits for, the numbers that qualify it and what follows.
 * The event type is the controlling attribute: it decides whether the score limit or the number of
 * plays is shown. That rule runs in full when the type changes and in part after a load. The event
 * itself is not detected here; this class only holds and reports the settings.
 */
#include "model/catalogue/KXModelObjectEventObserver.h"

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"

using namespace cc;

namespace {

const char* const kFunction = "Function";  // the group and the enumeration

// A fixed size, because the scale is hidden and the observer has no picture to measure.
const CCSize kMarkerSize(60.0f, 60.0f);

using Observer = KXModelObjectEventObserver;
// Pairs of stored key and label. The keys without a named constant are the score events, and
// attributeChanged recognises them by exclusion.
const kx_buttons::Items kEventTypeItems = {
    {Observer::kGameOver, "Game Over"},        {"kScoreSessionDistance", "Session Distance"},
    {"kScoreSessionPoints", "Session Points"}, {"kScoreSessionCoins", "Session Coins"},
    {"kScoreTotalDistance", "Total Distance"}, {"kScoreTotalPoints", "Total Points"},
    {"kScoreTotalCoins", "Total Coins"},       {"kScoreBestDistance", "Best Distance"},
    {"kScoreBestPoints", "Best Points"},       {"kScoreBestCoins", "Best Coins"},
    {Observer::kLastScene, "Last Scene"},      {Observer::kSecondPlay, "Redirect"}};
const kx_buttons::Items kFunctionItems = {{"kNoAction", "Default"}, {"kStartCheckpointEvent", "Start Checkpoint"}};

}  // namespace

KXModelObjectEventObserver::KXModelObjectEventObserver() : KXModelObject(kClassName, "Event Observer") {
  for (KXPAttribute* attribute :
       std::initializer_list<KXPAttribute*>{rotationAttribute(), scaleAttribute(), opacityAttribute()}) {
    attribute->hide();
    // Hiding alone would still leave these attributes to be written; this keeps them out of the
    // saved document as well.
    attribute->setSaved(false);
  }
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_eventType = kx_buttons::addEnum(this, "Event Type", kEventTypeItems);
  m_limitNumber = addAttributeOfKind<KXPAttributeFloat>("Limit Number");
  m_limitNumber->setDefaultValue(1000.0f);
  // Both numbers start hidden, which matches the "kGameOver" event: it needs neither a limit nor a
  // play count.
  m_limitNumber->hide();
  m_playsBeforeRedirect = addAttributeOfKind<KXPAttributeFloat>("Plays Before Redirect");
  m_playsBeforeRedirect->setDefaultValue(1.0f);
  m_playsBeforeRedirect->hide();
  m_functionGroup = addAttributeOfKind<KXPAttributeGroup>(kFunction);
  m_function = kx_buttons::addEnum(this, kFunction, kFunctionItems);
  m_pauseCurrentWorld = addAttributeOfKind<KXPAttributeBoolean>("Pause Current World");
  m_pauseCurrentWorld->setDefaultValue(true);
}

std::string KXModelObjectEventObserver::eventType() const { return m_eventType->value(); }
float KXModelObjectEventObserver::limit() const { return m_limitNumber->value(); }
// A value of 1.9 counts as 1 play.
int KXModelObjectEventObserver::playsBeforeRedirect() const { return m_playsBeforeRedirect->intValue(); }
std::string KXModelObjectEventObserver::function() const { return m_function->value(); }
bool KXModelObjectEventObserver::pauseCurrentWorld() const { return m_pauseCurrentWorld->value(); }

CCSize KXModelObjectEventObserver::contentSize() const { return kMarkerSize; }

void KXModelObjectEventObserver::loadAttributes(const CCDictionary* entry) {
  KXModelObject::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(m_eventType, kEventTypeItems);
  kx_catalogue::reportUnknownKey(m_function, kFunctionItems);
  // Set again after the base load so that it follows the loaded type: "kSecondPlay" shows the play
  // count and any other type hides it.
  kx_attributes::setShown(m_playsBeforeRedirect, m_eventType->value() == kSecondPlay);
}

KXModel* KXModelObjectEventObserver::clone() const { return registerCopy(new KXModelObjectEventObserver()); }

void KXModelObjectEventObserver::attributeChanged(KXPAttribute* attribute) {
  KXModelObject::attributeChanged(attribute);
  // Changes to other attributes end here, after the base class has handled them.
  if (attribute == nullptr || attribute != m_eventType) return;
  const std::string& type = m_eventType->value();
  // The limit is shown for every type except these three. A new event that needs no limit must be
  // added to this condition, or "Limit Number" will appear for it. For "kScoreTotalCoins" the
  // limit is shown and the play count hidden.
  kx_attributes::setShown(m_limitNumber, type != kGameOver && type != kLastScene && type != kSecondPlay);
  kx_attributes::setShown(m_playsBeforeRedirect, type == kSecondPlay);
}
