#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"

namespace {

const char* const kCharacter = "Character";
const char* const kCharacterAssetClass = "KXModelAssetCharacter";

}  // namespace

KXModelObjectButtonCharacterUnlock::KXModelObjectButtonCharacterUnlock() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Single Unlock");
  m_character = addAttributeOfKind<KXPAttributeEnum>(kCharacter);
}

std::string KXModelObjectButtonCharacterUnlock::character() const { return m_character->value(); }

void KXModelObjectButtonCharacterUnlock::refreshCharacterList() {
  const std::string chosen = m_character->value();
  m_character->setValue("");
  debugLog("update");
  for (const KXModel* asset : KXModelController::sharedInstance()->modelsOfClass(kCharacterAssetClass)) {
    const std::string key = kx_buttons::idKey(asset);
    m_character->addItem(asset->name(), key);
    debugLog("update: %s.%s", asset->name().c_str(), key.c_str());
  }
  m_character->setValue(chosen);
}

void KXModelObjectButtonCharacterUnlock::refreshAll() {
  if (!KXModelController::autoRefreshEnabled()) return;
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    if (auto* button = dynamic_cast<KXModelObjectButtonCharacterUnlock*>(model)) button->refreshCharacterList();
  }
}

void KXModelObjectButtonCharacterUnlock::update(float dt) {
  KXModelObjectButton::update(dt);
  refreshCharacterList();
}

KXModel* KXModelObjectButtonCharacterUnlock::clone() const {
  return registerCopy(new KXModelObjectButtonCharacterUnlock());
}
