/*
 * Reuses the button's "Action" enumeration to select a power-up asset and adds settings for
 * layering, labels and refills. The constructor declares the attributes, moves three of them up
 * beside the selection and fills the power-up list. Later the list is renewed for one button by
 * refreshPowerupList or for all of them by refreshAll, which shares one item list.
 * attributeChanged shows the refill settings only while use is limited.
 */
#include "model/catalogue/KXModelObjectButtonPowerup.h"

#include <vector>

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;

namespace {

const char* const kPowerupSelection = "Powerup Selection";
const char* const kForceActionOnPress = "Force Action on Press";
const char* const kLayering = "Layering";
const char* const kLabels = "Labels";
const char* const kLabelOffset = "Label Offset";
const char* const kLabelScale = "Label Scale";
const char* const kRefill = "Refill";
const char* const kUnlimitedUse = "Unlimited Use";
const char* const kMaxRefill = "Max Refill";
const char* const kRefillTimeout = "Refill Timeout";
const char* const kRefillAtStart = "Refill At Start";
const char* const kVisibilityThreshold = "Visibility Threshold";

const kx_buttons::Items kLayeringItems = {{KXModelObjectButtonPowerup::kAboveCharacter, "Above Character"},
                                          {KXModelObjectButtonPowerup::kUnderCharacter, "Under Character"}};

}  // namespace

KXModelObjectButtonPowerup::KXModelObjectButtonPowerup() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Action Button");
  // Renames the inherited enumeration instead of adding one, so action() returns the selected
  // power-up's key.
  actionAttribute()->setName(kPowerupSelection);
  m_forceActionOnPress = addAttributeOfKind<KXPAttributeBoolean>(kForceActionOnPress);
  m_forceActionOnPress->setDefaultValue(false);
  m_layering = kx_buttons::addEnum(this, kLayering, kLayeringItems);
  m_labels = addAttributeOfKind<KXPAttributeGroup>(kLabels);
  m_labelOffset = addAttributeOfKind<KXPAttributePoint>(kLabelOffset);
  m_labelOffset->setDefaultValue(CCPointZero);
  m_labelScale = addAttributeOfKind<KXPAttributeFloat>(kLabelScale);
  m_labelScale->setDefaultValue(0.5f);
  m_refill = addAttributeOfKind<KXPAttributeGroup>(kRefill);
  m_unlimitedUse = addAttributeOfKind<KXPAttributeBoolean>(kUnlimitedUse);
  // False agrees with the refill settings starting out visible; attributeChanged hides them once
  // this becomes true.
  m_unlimitedUse->setDefaultValue(false);
  m_maxRefill = addAttributeOfKind<KXPAttributeFloat>(kMaxRefill);
  m_maxRefill->setDefaultValue(3.0f);
  m_refillTimeout = addAttributeOfKind<KXPAttributeFloat>(kRefillTimeout);
  m_refillTimeout->setDefaultValue(0.0f);
  m_refillAtStart = addAttributeOfKind<KXPAttributeBoolean>(kRefillAtStart);
  m_refillAtStart->setDefaultValue(false);
  m_visibilityThreshold = addAttributeOfKind<KXPAttributeFloat>(kVisibilityThreshold);
  m_visibilityThreshold->setDefaultValue(0.0f);
  // New attributes join at the end, so these three are moved up. Each call uses the attribute
  // placed just before as its anchor, which gives "Powerup Selection", "Force Action on Press",
  // "Layering", "Visibility Threshold"; the calls must keep this order.
  kx_buttons::placeAfter(this, m_forceActionOnPress, actionAttribute());
  kx_buttons::placeAfter(this, m_layering, m_forceActionOnPress);
  kx_buttons::placeAfter(this, m_visibilityThreshold, m_layering);
  // Fills the list directly, without asking whether the automatic refresh is on, so a new button
  // has its choices at once.
  refreshPowerupList();
}

bool KXModelObjectButtonPowerup::forceActionOnPress() const { return m_forceActionOnPress->value(); }
// Any key other than "kAboveCharacter", an unknown one included, counts as under the character.
bool KXModelObjectButtonPowerup::isAboveCharacter() const { return m_layering->value() == kAboveCharacter; }
float KXModelObjectButtonPowerup::visibilityThreshold() const { return m_visibilityThreshold->value(); }
CCPoint KXModelObjectButtonPowerup::labelOffset() const { return m_labelOffset->value(); }
float KXModelObjectButtonPowerup::labelScale() const { return m_labelScale->value(); }
bool KXModelObjectButtonPowerup::unlimitedUse() const { return m_unlimitedUse->value(); }
// Returns the stored number even when use is unlimited, as do the other refill getters, so callers
// have to check unlimitedUse themselves.
int KXModelObjectButtonPowerup::maxRefill() const { return m_maxRefill->intValue(); }
// The fraction is lost: 1.5 minutes gives 1, and anything between 0 and 1 gives 0.
int KXModelObjectButtonPowerup::refillTimeout() const { return m_refillTimeout->intValue(); }
bool KXModelObjectButtonPowerup::refillAtStart() const { return m_refillAtStart->value(); }

void KXModelObjectButtonPowerup::refreshPowerupList() { kx_buttons::refreshPowerupList(actionAttribute()); }

void KXModelObjectButtonPowerup::refreshAll() {
  if (!KXModelController::autoRefreshEnabled()) return;
  const std::vector<KXModel*> buttons = KXModelController::sharedInstance()->modelsOfClass(kClassName);
  // Leaves before the asset list is built, which would be wasted work without a button to receive
  // it.
  if (buttons.empty()) return;
  // The assets do not change while the buttons refresh: one list serves them all.
  const std::vector<kx_buttons::AssetItem> items = kx_buttons::powerupItems();
  for (KXModel* model : buttons) {
    if (auto* button = dynamic_cast<KXModelObjectButtonPowerup*>(model)) {
      kx_buttons::refreshPowerupList(button->actionAttribute(), items);
    }
  }
}

void KXModelObjectButtonPowerup::loadAttributes(const CCDictionary* entry) {
  KXModelObjectButton::loadAttributes(entry);
  // Runs after the base has loaded the entry, so it checks the stored "Layering" and not the
  // default.
  kx_buttons::reportUnknownKey(m_layering, kLayeringItems);
}

KXModel* KXModelObjectButtonPowerup::clone() const { return registerCopy(new KXModelObjectButtonPowerup()); }

void KXModelObjectButtonPowerup::attributeChanged(KXPAttribute* attribute) {
  // The base rule still has to run, as it handles the inherited action and "Back To" attributes.
  KXModelObjectButton::attributeChanged(attribute);
  if (attribute == nullptr || attribute != m_unlimitedUse) return;
  const bool refills = !m_unlimitedUse->value();
  kx_attributes::setShown(m_refillAtStart, refills);
  kx_attributes::setShown(m_refillTimeout, refills);
  kx_attributes::setShown(m_maxRefill, refills);
}
