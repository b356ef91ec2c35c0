/*
 * A function-local set, not emptied anywhere here, keeps address, id and a copy of the fault text;
 * a failed insert means already reported.
 */
#include "runtime/objects/KXPModelFaults.h"

#include <set>
#include <string>
#include <tuple>

#include "model/core/KXModel.h"

bool firstReportOf(const KXModel* model, const char* fault) {
  if (model == nullptr || fault == nullptr) return false;
  static std::set<std::tuple<const KXModel*, unsigned int, std::string>> reported;
  return reported.emplace(model, model->id(), fault).second;
}
