/*
 * Sets up a sound button whose action attribute offers the mute choices. The constructor and
 * copyFrom share fillActionItems, so a button copied from a different kind of button gets the mute
 * choices back.
 */
#include "model/catalogue/KXModelObjectButtonSoundControl.h"

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeSprite.h"
#include "model/core/KXPAttributeString.h"

namespace {

const kx_buttons::Items kSoundItems = {{KXModelObjectButtonSoundControl::kMuteAllSound, "All Sound"},
                                       {"kMuteSoundEffects", "Sound Effects"},
                                       {"kMuteBackgroundMusic", "Background Music"}};

}  // namespace

KXModelObjectButtonSoundControl::KXModelObjectButtonSoundControl() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Audio Button");
  imageAttribute()->setName("Sound is ON");
  imageSelectedAttribute()->setName("Sound is OFF");
  fillActionItems();
}

void KXModelObjectButtonSoundControl::fillActionItems() {
  kx_buttons::offerItems(actionAttribute(), kSoundItems);
  // Selected after the items are offered, and it replaces whatever action was selected before.
  actionAttribute()->setValue(kMuteAllSound);
}

void KXModelObjectButtonSoundControl::loadAttributes(const cc::CCDictionary* entry) {
  KXModelObjectButton::loadAttributes(entry);
  kx_catalogue::reportUnknownKey(actionAttribute(), kSoundItems);
}

KXModel* KXModelObjectButtonSoundControl::clone() const { return registerCopy(new KXModelObjectButtonSoundControl()); }

void KXModelObjectButtonSoundControl::copyFrom(const KXModel* other) {
  KXModelObjectButton::copyFrom(other);
  // Runs after the base copy, because that copy can bring in an action that mutes nothing. A copy
  // from another sound button keeps its selection.
  if (other != nullptr && !other->isClass(kClassName)) fillActionItems();
}
