#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"

#include <vector>

#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"

namespace {

const char* const kCharacter = "Character";
const char* const kCharacterAssetClass = "KXModelAssetCharacter";

// One item of the character list with its log line, made once per refresh and offered to every
// button: a refresh of every button then costs a line per button and character to write, and nothing
// more per pair.
struct CharacterItem {
  std::string name;
  std::string key;
  std::string logLine;
};

std::vector<CharacterItem> characterItems() {
  const std::vector<KXModel*> assets = KXModelController::sharedInstance()->modelsOfClass(kCharacterAssetClass);
  std::vector<CharacterItem> items;
  items.reserve(assets.size());
  for (const KXModel* asset : assets) {
    CharacterItem item{asset->name(), kx_buttons::idKey(asset), std::string()};
    item.logLine = formatDebugLine("update: %s.%s", item.name.c_str(), item.key.c_str());
    items.push_back(std::move(item));
  }
  return items;
}

// Offering the items selects the first only while nothing is selected: the chosen key comes back.
void offerCharacters(KXPAttributeEnum* character, const std::vector<CharacterItem>& items) {
  const std::string chosen = character->value();
  character->setValue("");
  debugLog("update");
  for (const CharacterItem& item : items) {
    character->addItem(item.name, item.key);
    writeDebugLine(item.logLine);
  }
  character->setValue(chosen);
}

}  // namespace

KXModelObjectButtonCharacterUnlock::KXModelObjectButtonCharacterUnlock() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Single Unlock");
  m_character = addAttributeOfKind<KXPAttributeEnum>(kCharacter);
}

std::string KXModelObjectButtonCharacterUnlock::character() const { return m_character->value(); }

void KXModelObjectButtonCharacterUnlock::refreshCharacterList() { offerCharacters(m_character, characterItems()); }

void KXModelObjectButtonCharacterUnlock::refreshAll() {
  if (!KXModelController::autoRefreshEnabled()) return;
  const std::vector<KXModel*> buttons = KXModelController::sharedInstance()->modelsOfClass(kClassName);
  if (buttons.empty()) return;
  // The assets do not change while the buttons refresh: one list serves them all.
  const std::vector<CharacterItem> items = characterItems();
  for (KXModel* model : buttons) {
    if (auto* button = dynamic_cast<KXModelObjectButtonCharacterUnlock*>(model)) offerCharacters(button->m_character, items);
  }
}

void KXModelObjectButtonCharacterUnlock::update(float dt) {
  KXModelObjectButton::update(dt);
  refreshCharacterList();
}

KXModel* KXModelObjectButtonCharacterUnlock::clone() const {
  return registerCopy(new KXModelObjectButtonCharacterUnlock());
}
