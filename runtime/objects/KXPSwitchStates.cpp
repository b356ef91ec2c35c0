/*
 * Every function here works on one map from model pointer to flag, reached through switchStates().
 */
#include "runtime/objects/KXPSwitchStates.h"

#include <unordered_map>

namespace {

std::unordered_map<const KXModelObjectButtonSwitch*, bool>& switchStates() {
  // Built on the first call, so it is ready even during static initialization.
  static std::unordered_map<const KXModelObjectButtonSwitch*, bool> states;
  return states;
}

}  // namespace

std::optional<bool> storedSwitchState(const KXModelObjectButtonSwitch* model) {
  // Unlike operator[], find adds no entry for an unknown model.
  const auto found = switchStates().find(model);
  if (found == switchStates().end()) return std::nullopt;
  return found->second;
}

void setSwitchState(const KXModelObjectButtonSwitch* model, bool on) {
  if (model == nullptr) return;
  switchStates()[model] = on;
}

void clearSwitchStates() { switchStates().clear(); }

void toggleAllSwitchStates() {
  // Bound by reference, so the flip changes the map itself.
  for (auto& [model, on] : switchStates()) on = !on;
}
