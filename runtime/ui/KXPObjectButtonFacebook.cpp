/*
 * Passes a page address and id to the platform services on activation, reading both from the model
 * that setModel stored in the base class; with no model, or one of another class, both strings are
 * empty.
 */
#include "runtime/ui/KXPObjectButtonFacebook.h"

#include "model/catalogue/KXModelObjectButtonFacebook.h"
#include "platform/DebugLog.h"
#include "services/platform/KXPlatformController.h"

KXPObjectButtonFacebook* KXPObjectButtonFacebook::create(cc::CCNode* normal, cc::CCNode* selected,
                                                         cc::CCNode* disabled) {
  return createWithPictures<KXPObjectButtonFacebook>(normal, selected, disabled);
}

void KXPObjectButtonFacebook::activate() {
  const KXModelObjectButtonFacebook* page = dynamic_cast<const KXModelObjectButtonFacebook*>(urlModel());
  const std::string address = page != nullptr ? page->url() : std::string();
  const std::string pageId = page != nullptr ? page->facebookId() : std::string();
  // One empty value is enough to stop here: an address without an id opens nothing.
  if (address.empty() || pageId.empty()) {
    debugLog("Facebook button URL and ID is empty");
    return;
  }
  KXPlatformController::sharedInstance()->openSocialPage(address, pageId);
}
