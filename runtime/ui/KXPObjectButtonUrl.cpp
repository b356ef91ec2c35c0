/*
 * Opens a web address through the platform services; setModel has to run before activate, which
 * reads the typed pointer stored there.
 */
#include "runtime/ui/KXPObjectButtonUrl.h"

#include "model/catalogue/KXModelObjectButtonUrl.h"
#include "platform/DebugLog.h"
#include "services/platform/KXPlatformController.h"

KXPObjectButtonUrl* KXPObjectButtonUrl::create(cc::CCNode* normal, cc::CCNode* selected, cc::CCNode* disabled) {
  return createWithPictures<KXPObjectButtonUrl>(normal, selected, disabled);
}

void KXPObjectButtonUrl::activate() {
  const std::string address = m_urlModel != nullptr ? m_urlModel->url() : std::string();
  if (address.empty()) {
    debugLog("Button URL is empty");
    return;
  }
  KXPlatformController::sharedInstance()->openUrl(address);
}

void KXPObjectButtonUrl::setModel(KXModelObjectButton* model) {
  KXPObjectButton::setModel(model);
  // Null for a model of another class; activate then takes the address as empty and only logs.
  m_urlModel = dynamic_cast<KXModelObjectButtonUrl*>(model);
}
