// KXPScreen: the keyboard and gamepad highlight over the screen's menu items.

#include <cmath>

#include "engine/menus/CCMenuItem.h"
#include "model/catalogue/KXModelObject.h"
#include "platform/DebugLog.h"
#include "runtime/screens/KXPScreen.h"

using namespace cc;

namespace {

constexpr int kUp = 12;
constexpr int kDown = 13;
constexpr int kLeft = 14;
constexpr int kRight = 15;
// An offset of exactly 100 still counts. Going right from (100, 100), an item at (180, 150)
// qualifies with 80 along and 50 across, while one at (150, 250) is nearer along the axis but 150
// across, so it is passed over.
constexpr float kMaxCrossOffset = 100.0f;  // points off the direction's axis
constexpr float kFarAway = 1000000.0f;     // points

}  // namespace

void KXPScreen::moveHilight(int code) {
  debugLog("hlight button: %d", code);
  std::vector<CCMenuItem*> items;
  for (const auto& [model, node] : objects()) {
    if (auto* item = dynamic_cast<CCMenuItem*>(node)) items.push_back(item);
  }
  if (items.empty()) return;
  CCMenuItem* current = nullptr;
  for (CCMenuItem* item : items) {
    if (item->isSelected()) {
      current = item;
      break;
    }
  }
  if (current == nullptr) {
    // The move continues from this item in the same call, so the first key press can already end
    // on the second item. With nothing in that direction, the first item stays highlighted.
    current = items.front();
    current->selected();
  }
  const CCPoint reference = current->getPosition();
  CCMenuItem* best = nullptr;
  float bestDistance = kFarAway;
  for (CCMenuItem* item : items) {
    if (item == current || item->isSelected()) continue;
    const CCPoint offset = item->getPosition() - reference;
    const bool vertical = code == kUp || code == kDown;
    const float along = vertical ? offset.y : offset.x;
    const float across = vertical ? offset.x : offset.y;
    if (std::fabs(across) > kMaxCrossOffset) continue;
    const bool ahead = (code == kUp && along > 0.0f) || (code == kDown && along < 0.0f) ||
                       (code == kLeft && along < 0.0f) || (code == kRight && along > 0.0f);
    if (!ahead) continue;
    // Strictly nearer: on equal distance the earlier item stays.
    if (std::fabs(along) < bestDistance) {
      bestDistance = std::fabs(along);
      best = item;
    }
  }
  // An unknown code makes no item count as ahead, so it ends here too and the highlight does not
  // move.
  if (best == nullptr) return;
  current->unselected();
  if (!best->isSelected()) best->selected();
}

void KXPScreen::hilightDefaultButton() {
  debugLog("KXPScreenUi -  hilightDefaultButton");
  CCMenuItem* best = nullptr;
  // Starting at 0 and comparing with >= lets depth 0 win. For depths 3, 5, 5 the third item is
  // chosen.
  int bestDepth = 0;
  for (const auto& [model, node] : objects()) {
    auto* item = dynamic_cast<CCMenuItem*>(node);
    const auto* object = dynamic_cast<const KXModelObject*>(model);
    if (item == nullptr || object == nullptr) continue;
    // Negative depths never win; a later item wins a tie.
    if (object->zDepth() >= bestDepth) {
      bestDepth = object->zDepth();
      best = item;
    }
  }
  if (best != nullptr) best->selected();
}

void KXPScreen::pressHilightButton() {
  debugLog("press hilight button");
  for (const auto& [model, node] : objects()) {
    auto* item = dynamic_cast<CCMenuItem*>(node);
    if (item == nullptr || !item->isSelected()) continue;
    debugLog("button activated");
    // The button may close or replace this screen.
    keepAliveThisFrame();
    item->activate();
    // Stops after one item, since the activation may have changed the objects this snapshot points
    // at.
    return;
  }
}
