#pragma once
// Internal to model/catalogue: small steps the button, lock, control and observer models share when
// they declare and arrange their attributes.

#include <string>
#include <utility>
#include <vector>

class KXModel;
class KXPAttribute;
class KXPAttributeEnum;
class KXPAttributeGroup;

namespace kx_buttons {

// An item of an enumeration: its key, then the caption the editor shows.
using Item = std::pair<const char*, const char*>;
using Items = std::vector<Item>;

// Appends an enumeration and offers it the items in order (the first becomes the selection).
KXPAttributeEnum* addEnum(KXModel* model, const std::string& name, const Items& items,
                          KXPAttributeGroup* group = nullptr);
// Offers the items in order: only the first can change the selection, and only an empty one.
void offerItems(KXPAttributeEnum* attribute, const Items& items);
// One log line when a key read from a document is none of the items. The key is kept: the getters
// compare keys, so it reads as none of the choices, as it did where the document was made.
void reportUnknownKey(const KXPAttributeEnum* attribute, const Items& items);
// Moves the attribute to stand right behind the anchor (both the model's).
void placeAfter(KXModel* model, KXPAttribute* attribute, const KXPAttribute* anchor);
// A model id the way enumeration keys write it ("%d").
std::string idKey(const KXModel* model);
// The power-up list of the power-up and purchase buttons, only while the controller's automatic
// refresh is on: one item per power-up asset (key its id) offered with the chosen key set aside, which
// then comes back.
void refreshPowerupList(KXPAttributeEnum* selection);
// The items of that list (caption the asset's Name, key its id), made once for a refresh of many
// buttons, and the refresh of one button with them.
struct AssetItem {
  std::string name;
  std::string key;
};
std::vector<AssetItem> powerupItems();
void refreshPowerupList(KXPAttributeEnum* selection, const std::vector<AssetItem>& items);

}  // namespace kx_buttons
