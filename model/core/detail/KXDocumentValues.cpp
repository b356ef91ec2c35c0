#include "model/core/detail/KXDocumentValues.h"

#include <cmath>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXPAttribute.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace kx_detail {

bool isPresent(const CCDictionary* value, const char* key) { return value->valueForKey(key)->length() > 0; }

bool readFloat(const CCDictionary* value, const char* key, float& result, const char* reader,
               const KXPAttribute& where) {
  const CCString* text = value->valueForKey(key);
  if (text->length() == 0) return false;
  const float number = text->floatValue();
  if (!std::isfinite(number)) {
    debugLog("[%s] - %s: \"%s\" = \"%s\" is not a finite number; kept the current value", reader,
             where.describe().c_str(), key, text->getCString());
    return false;
  }
  result = number;
  return true;
}

bool readPoint(const CCDictionary* value, const char* key, CCPoint& result, const char* reader,
               const KXPAttribute& where) {
  const CCString* text = value->valueForKey(key);
  if (text->length() == 0) return false;
  const CCPoint point = text->pointValue();
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    debugLog("[%s] - %s: \"%s\" = \"%s\" is not a pair of finite numbers; kept the current value", reader,
             where.describe().c_str(), key, text->getCString());
    return false;
  }
  result = point;
  return true;
}

void reportMissingKeys(const CCDictionary* value, const char* const* keys, int count, const char* reader,
                       const KXPAttribute& where, const char* consequence) {
  std::string missing;
  for (int i = 0; i < count; ++i) {
    if (value->objectForKey(keys[i]) != nullptr) continue;
    if (!missing.empty()) missing += ", ";
    missing += '"';
    missing += keys[i];
    missing += '"';
  }
  if (!missing.empty())
    debugLog("[%s] - %s: no %s; %s", reader, where.describe().c_str(), missing.c_str(), consequence);
}

}  // namespace kx_detail
