/*
 * Helpers for attributes that offer a list of choices: creating and filling them, reporting a
 * stored key that is not on offer, and placing an attribute behind another. For power-ups the key
 * is the asset's id and the caption its name, so a selection does not depend on what the asset is
 * called. The list from powerupItems can be passed to several refreshPowerupList calls, which
 * saves gathering the assets each time.
 */
#include "model/catalogue/detail/KXButtonAttributes.h"

#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "platform/DebugLog.h"

namespace kx_buttons {

KXPAttributeEnum* addEnum(KXModel* model, const std::string& name, const Items& items, KXPAttributeGroup* group) {
  KXPAttributeEnum* attribute = model->addAttributeOfKind<KXPAttributeEnum>(name, 0, group);
  offerItems(attribute, items);
  return attribute;
}

void offerItems(KXPAttributeEnum* attribute, const Items& items) {
  // Items hold the key first, while addItem takes the caption first.
  for (const auto& [key, caption] : items) attribute->addItem(caption, key);
}

void reportUnknownKey(const KXPAttributeEnum* attribute, const Items& items) {
  const std::string& key = attribute->value();
  // An empty key is the enumeration's own report.
  if (key.empty()) return;
  for (const Item& item : items) {
    if (key == item.first) return;
  }
  const KXModel* owner = attribute->owner();
  debugLog("[%s] - %s: \"%s\" holds \"%s\", which is none of its choices; kept", owner->className().c_str(),
           kx_document::describe(*owner).c_str(), attribute->name().c_str(), key.c_str());
}

void placeAfter(KXModel* model, KXPAttribute* attribute, const KXPAttribute* anchor) {
  const int anchorIndex = model->indexOfAttribute(anchor);
  const int current = model->indexOfAttribute(attribute);
  if (anchorIndex < 0 || current < 0 || attribute == anchor) return;
  // Taking the attribute out first shifts everything behind it one place forward.
  model->moveAttribute(attribute, current < anchorIndex ? anchorIndex : anchorIndex + 1);
}

std::string idKey(const KXModel* model) { return std::to_string(static_cast<int>(model->id())); }

void refreshPowerupList(KXPAttributeEnum* selection) {
  if (!KXModelController::autoRefreshEnabled()) return;
  refreshPowerupList(selection, powerupItems());
}

std::vector<AssetItem> powerupItems() {
  const std::vector<KXModel*> assets = KXModelController::sharedInstance()->modelsOfClass("KXModelAssetPowerup");
  std::vector<AssetItem> items;
  items.reserve(assets.size());
  for (const KXModel* asset : assets) items.push_back(AssetItem{asset->name(), idKey(asset)});
  return items;
}

void refreshPowerupList(KXPAttributeEnum* selection, const std::vector<AssetItem>& items) {
  if (!KXModelController::autoRefreshEnabled()) return;
  // Taken as a copy, because the next line empties the attribute; it is put back once the items
  // are added.
  const std::string chosen = selection->value();
  selection->setValue("");
  for (const AssetItem& item : items) selection->addItem(item.name, item.key);
  selection->setValue(chosen);
}

}  // namespace kx_buttons
