/*
 * Builds the text keys that tie a control to the components it triggers, recognises such keys, and
 * lists the ones that the document's controls can send. A key holds the control's name, not its
 * id, so renaming a control changes the key built for it, and namesakes of one kind share a key.
 * controlItems goes through the controller's models by class and pairs labels with keys from the
 * three builders; the forms they produce and the forms isTriggerKey accepts must be changed
 * together.
 */
#include "model/catalogue/KXComponentEvent.h"

#include <algorithm>

#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeEnum.h"

namespace KXComponentEvent {

namespace {

const char* const kControlButtonClass = "KXModelObjectButtonControl";
const char* const kSwitchButtonClass = "KXModelObjectButtonSwitch";
const char* const kSwipeControlClass = "KXModelObjectSwipeControl";
const char* const kObstacleAssetClass = "KXModelAssetObstacle";
const char* const kComponentAction = "kInputControllerActionButton";

// A button's "Action" enumeration: buttons also hold a group of that name, so the kind decides.
const KXPAttributeEnum* actionOf(const KXModel* button) {
  for (int i = 0; i < button->attributeCount(); ++i) {
    const KXPAttribute* attribute = button->attributeAt(i);
    if (attribute->isNamed("Action")) {
      if (const KXPAttributeEnum* action = dynamic_cast<const KXPAttributeEnum*>(attribute)) return action;
    }
  }
  // controlItems leaves out a button that ends here.
  return nullptr;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  // A text shorter than the prefix compares as different; position 0 is valid even in an empty
  // string.
  return text.compare(0, prefix.size(), prefix) == 0;
}

// "<prefix><name>-<digit>" with a digit from '0' to last; the name may be empty or hold '-'.
bool isControlKey(const std::string& key, const std::string& prefix, char last) {
  // The two extra characters are the '-' and the digit after the name. "kButton--0", with an empty
  // name, is the shortest button key; "kButton-0" is refused because its one '-' belongs to the
  // prefix.
  if (key.size() < prefix.size() + 2 || !startsWith(key, prefix)) return false;
  const char digit = key.back();
  return key[key.size() - 2] == '-' && digit >= '0' && digit <= last;
}

bool hasLabel(const Items& items, const std::string& label) {
  return std::any_of(items.begin(), items.end(), [&label](const auto& item) { return item.first == label; });
}

}  // namespace

bool isTriggerKey(const std::string& key) {
  if (key == kEventNone || key == kEventButton || key == kEventCollision || key == kEventStart) return true;
  // The last digit is the highest one the control can send: "kSwitch-Door-1" passes and
  // "kSwitch-Door-2" does not.
  return isControlKey(key, "kButton-", '0') || isControlKey(key, "kSwitch-", '1') || isControlKey(key, "kSwipe-", '3');
}

std::string buttonKey(const std::string& controlName) { return "kButton-" + controlName + "-0"; }

std::string switchKey(const std::string& controlName, int side) {
  return "kSwitch-" + controlName + "-" + std::to_string(side);
}

std::string swipeKey(const std::string& controlName, int direction) {
  return "kSwipe-" + controlName + "-" + std::to_string(direction);
}

Items controlItems() {
  const KXModelController* controller = KXModelController::sharedInstance();
  Items items;
  for (const KXModel* button : controller->modelsOfClass(kControlButtonClass)) {
    const KXPAttributeEnum* action = actionOf(button);
    if (action == nullptr || action->value() != kComponentAction) continue;
    const std::string name = button->name();
    const std::string label = "Button - " + name;
    // A namesake would add the same label with the same key, so the first one stands for all.
    if (!hasLabel(items, label)) items.emplace_back(label, buttonKey(name));
  }
  for (const KXModel* button : controller->modelsOfClass(kSwitchButtonClass)) {
    const std::string name = button->name();
    // The two sides are added together, so finding A's label means that B's is there too.
    if (hasLabel(items, "Switch A - " + name)) continue;
    items.emplace_back("Switch A - " + name, switchKey(name, 0));
    items.emplace_back("Switch B - " + name, switchKey(name, 1));
  }
  for (const KXModel* swipe : controller->modelsOfClass(kSwipeControlClass)) {
    const std::string name = swipe->name();
    if (hasLabel(items, "Swipe Left - " + name)) continue;
    items.emplace_back("Swipe Left - " + name, swipeKey(name, kSwipeLeft));
    items.emplace_back("Swipe Right - " + name, swipeKey(name, kSwipeRight));
    items.emplace_back("Swipe Top - " + name, swipeKey(name, kSwipeTop));
    items.emplace_back("Swipe Bottom - " + name, swipeKey(name, kSwipeBottom));
  }
  return items;
}

Items obstacleAssetItems() {
  Items items;
  for (const KXModel* asset : KXModelController::sharedInstance()->modelsOfClass(kObstacleAssetClass)) {
    // Assets with equal names are all kept, since the value is the asset's id and not its name.
    items.emplace_back(asset->name(), std::to_string(asset->id()));
  }
  return items;
}

}  // namespace KXComponentEvent
