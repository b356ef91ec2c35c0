#include "model/core/detail/KXDocumentValues.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXPAttribute.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace kx_detail {

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal at the cursor ("-12.5", "3.000000": sign, digits, point, digits), rounded to float
// exactly as strtof rounds it. A significand of at most 2^53 over a power of ten up to 10^22 divides
// correctly rounded in double; rounding that double to float is exact too, unless it lies exactly
// half-way between two floats, where the exact decimal may lie on either side. False, with the
// cursor unmoved, for anything else and for that rare half-way case.
bool parsePlainDecimal(const char*& cursor, float& result) {
  const char* p = cursor;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::uint64_t significand = 0;
  int digits = 0;
  int fractionDigits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++fractionDigits) {
      significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
    }
  }
  // At most 19 digits cannot overflow; exponents and hexadecimal are the library's.
  if (digits == 0 || digits > 19 || fractionDigits > 22 || significand > (std::uint64_t(1) << 53)) return false;
  if (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X') return false;
  const double exact = static_cast<double>(significand) / kPowersOfTen[fractionDigits];
  // Between 1e-22 and 2^53 every double keeps 29 bits below the float precision: all but the top one
  // zero is exactly half-way.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &exact, sizeof bits);
  if ((bits & 0x1FFFFFFFu) == 0x10000000u) return false;
  const float rounded = static_cast<float>(exact);
  result = negative ? -rounded : rounded;
  cursor = p;
  return true;
}

}  // namespace

bool isPresent(const CCDictionary* value, const char* key) { return value->valueForKey(key)->length() > 0; }

namespace {

// One of the engine's value classes: decided from the type's identity for the three classes a
// property list is made of (a string is never a dictionary), else by a dynamic_cast.
template <class Value>
const Value* valueOf(const CCObject* value) {
  if (value == nullptr) return nullptr;
  const std::type_info& type = typeid(*value);
  if (&type == &typeid(Value)) return static_cast<const Value*>(value);
  if (&type == &typeid(CCString) || &type == &typeid(CCDictionary) || &type == &typeid(CCArray)) return nullptr;
  return dynamic_cast<const Value*>(value);
}

}  // namespace

const CCString* textOf(const CCObject* value) { return valueOf<CCString>(value); }

const CCDictionary* dictionaryOf(const CCObject* value) { return valueOf<CCDictionary>(value); }

const CCArray* arrayOf(const CCObject* value) { return valueOf<CCArray>(value); }

bool readVisible(std::string_view key, const CCString* text, bool& visible) {
  if (key != "visible") return false;
  if (text != nullptr && text->length() > 0) visible = text->boolValue();
  return true;
}

float floatOf(const CCString* text) {
  const char* cursor = text->getCString();
  float number = 0.0f;
  if (parsePlainDecimal(cursor, number) && *cursor == '\0') return number;
  return text->floatValue();
}

CCPoint pointOf(const CCString* text) {
  const char* cursor = text->getCString();
  CCPoint point;
  if (*cursor == '{' && parsePlainDecimal(++cursor, point.x) && *cursor == ',' &&
      parsePlainDecimal(++cursor, point.y) && cursor[0] == '}' && cursor[1] == '\0') {
    return point;
  }
  return text->pointValue();
}

bool readFloat(const CCDictionary* value, const char* key, float& result, const char* reader,
               const KXPAttribute& where) {
  return readFloatText(value->valueForKey(key), key, result, reader, where);
}

bool readFloatText(const CCString* text, const char* key, float& result, const char* reader,
                   const KXPAttribute& where) {
  if (text == nullptr || text->length() == 0) return false;
  const float number = floatOf(text);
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
  return readPointText(value->valueForKey(key), key, result, reader, where);
}

bool readPointText(const CCString* text, const char* key, CCPoint& result, const char* reader,
                   const KXPAttribute& where) {
  if (text == nullptr || text->length() == 0) return false;
  const CCPoint point = pointOf(text);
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
