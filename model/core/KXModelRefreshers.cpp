/*
 * Keeps one list of callbacks per slot in a single table shared by the whole program.
 */
#include "model/core/KXModelRefreshers.h"

#include <array>
#include <vector>

namespace {

// Built on first use, so add also works during the static initialisation of another source file.
std::array<std::vector<KXModelRefreshers::Refresher>, KXModelRefreshers::kSlotCount>& slots() {
  static std::array<std::vector<KXModelRefreshers::Refresher>, KXModelRefreshers::kSlotCount> table;
  return table;
}

}  // namespace

void KXModelRefreshers::add(KXModelRefresher slot, Refresher refresher) {
  // An empty function is dropped, because calling one in run would throw std::bad_function_call.
  if (refresher) slots()[static_cast<size_t>(slot)].push_back(std::move(refresher));
}

void KXModelRefreshers::run(KXModelRefresher slot) {
  // A copy: a refresher may add or clear refreshers while it runs.
  const std::vector<Refresher> refreshers = slots()[static_cast<size_t>(slot)];
  for (const Refresher& refresher : refreshers) refresher();
}

void KXModelRefreshers::clear(KXModelRefresher slot) { slots()[static_cast<size_t>(slot)].clear(); }

void KXModelRefreshers::clearAll() {
  for (auto& slot : slots()) slot.clear();
}
