/*
 * Turns the general button into one for game controls by offering its own set of "Action" keys.
 * The set is offered on construction and again after a copy, and a loaded key is checked against
 * it.
 */
#include "model/catalogue/KXModelObjectButtonControl.h"

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXPAttributeString.h"

namespace {

const kx_buttons::Items kControlItems = {
    {KXModelObjectButton::kNoAction, "No Action"},
    {"kMotorSpinCWButton", "Motors Spin CW"},
    {"kMotorSpinCCWButton", "Motors Spin CCW"},
    {"kCharacterJumpButton", "Jump"},
    {"kCharacterShootButton", "Shoot"},
    {"kCharacterRotateLeftButton", "Rotate Left"},
    {"kCharacterRotateRightButton", "Rotate Right"},
    {"kCharacterMoveRightButton", "Move Right"},
    {"kCharacterMoveLeftButton", "Move Left"},
    {"kCharacterMoveUpButton", "Move Up"},
    {"kCharacterMoveDownButton", "Move Down"},
    {"kUnlockCharacter", "Unlock Random Character"},
    {KXModelObjectButtonControl::kInputControllerActionButton, "Component Action"}};

}  // namespace

KXModelObjectButtonControl::KXModelObjectButtonControl() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Character Button");
  fillActionItems();
}

void KXModelObjectButtonControl::fillActionItems() { kx_buttons::offerItems(actionAttribute(), kControlItems); }

void KXModelObjectButtonControl::loadAttributes(const cc::CCDictionary* entry) {
  // The stored key has to be loaded before it can be checked. Only the control items count as
  // known, so a navigation key such as "kPauseButton" is reported too.
  KXModelObjectButton::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(actionAttribute(), kControlItems);
}

KXModel* KXModelObjectButtonControl::clone() const { return registerCopy(new KXModelObjectButtonControl()); }

void KXModelObjectButtonControl::copyFrom(const KXModel* other) {
  // Offered after the base copy, so the control items are present whatever that copy left in the
  // enumeration.
  KXModelObjectButton::copyFrom(other);
  fillActionItems();
}
