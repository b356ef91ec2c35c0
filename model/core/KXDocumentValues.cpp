#include "model/core/KXDocumentValues.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttribute.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace kx_document {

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

// "{a,b}" at the cursor, as the writers print pairs (no blanks); the cursor moves past it.
bool parsePlainPair(const char*& cursor, float& first, float& second) {
  const char* p = cursor;
  if (*p != '{' || !parsePlainDecimal(++p, first) || *p != ',' || !parsePlainDecimal(++p, second) || *p != '}') {
    return false;
  }
  cursor = p + 1;
  return true;
}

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

bool finite(float number) { return std::isfinite(number); }
bool finite(const CCPoint& point) { return std::isfinite(point.x) && std::isfinite(point.y); }
bool finite(const CCSize& size) { return std::isfinite(size.width) && std::isfinite(size.height); }
bool finite(const CCRect& rect) { return finite(rect.origin) && finite(rect.size); }

void reportNotFinite(const Reader& reader, const char* key, const CCString* text, const char* what) {
  debugLog("%s: \"%s\" = \"%s\" is not %s; kept the current value", reader.prefix().c_str(), key, text->getCString(),
           what);
}

const CCString* presentText(const CCDictionary* value, const char* key) {
  if (value == nullptr) return nullptr;
  const CCString* text = value->valueForKey(key);
  return text->length() > 0 ? text : nullptr;
}

// Reads a present text with the number reader and keeps the result only when it is finite.
template <class Number, class Read>
bool readFinite(const CCString* text, const char* key, Number& result, const Reader& reader, Read read,
                const char* what) {
  if (text == nullptr || text->length() == 0) return false;
  const Number number = read(text);
  if (!finite(number)) {
    reportNotFinite(reader, key, text, what);
    return false;
  }
  result = number;
  return true;
}

// floatOf, except that a text that does not begin with a number reads as no number (NaN) rather than
// as the 0 the engine's reading gives it: a damaged value is then reported and the current one kept.
float numberOf(const CCString* text) {
  const char* cursor = text->getCString();
  float number = 0.0f;
  if (parsePlainDecimal(cursor, number) && *cursor == '\0') return number;
  const char* start = text->getCString();
  char* end = nullptr;
  static_cast<void>(std::strtof(start, &end));
  return end == start ? std::nanf("") : text->floatValue();
}

constexpr const char* kNumber = "a finite number";
constexpr const char* kPair = "a pair of finite numbers";
constexpr const char* kRectangle = "a rectangle of finite numbers";

}  // namespace

std::string Reader::prefix() const {
  std::string line = "[";
  if (m_attribute != nullptr) {
    line += m_kind;
    line += "] - ";
    line += m_attribute->describe();
  } else {
    line += m_model->className();
    line += "] - ";
    line += describe(*m_model);
  }
  return line;
}

std::string describe(const KXModel& model) { return model.className() + " " + std::to_string(model.id()); }

bool isPresent(const CCDictionary* value, const char* key) { return presentText(value, key) != nullptr; }

const CCString* textOf(const CCObject* value) { return valueOf<CCString>(value); }

const CCDictionary* dictionaryOf(const CCObject* value) { return valueOf<CCDictionary>(value); }

const CCArray* arrayOf(const CCObject* value) { return valueOf<CCArray>(value); }

const CCArray* arrayOf(const CCDictionary* value, const char* key) {
  return value == nullptr ? nullptr : arrayOf(value->objectForKey(key));
}

std::vector<unsigned int> idsOf(const CCDictionary* value, const char* key) {
  std::vector<unsigned int> ids;
  const CCArray* texts = arrayOf(value, key);
  if (texts == nullptr) return ids;
  ids.reserve(texts->count());
  for (const CCObject* element : *texts) {
    // Written "%d": ids past the int range come back through the unsigned reading unchanged.
    if (const CCString* text = textOf(element)) ids.push_back(text->uintValue());
  }
  return ids;
}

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
  if (parsePlainPair(cursor, point.x, point.y) && *cursor == '\0') return point;
  return text->pointValue();
}

CCSize sizeOf(const CCString* text) {
  const CCPoint pair = pointOf(text);
  return CCSize(pair.x, pair.y);
}

CCRect rectOf(const CCString* text) {
  const char* cursor = text->getCString();
  CCRect rect;
  if (*cursor == '{' && parsePlainPair(++cursor, rect.origin.x, rect.origin.y) && *cursor == ',' &&
      parsePlainPair(++cursor, rect.size.width, rect.size.height) && cursor[0] == '}' && cursor[1] == '\0') {
    return rect;
  }
  return text->rectValue();
}

bool readFloatText(const CCString* text, const char* key, float& result, const Reader& reader) {
  return readFinite(text, key, result, reader, numberOf, kNumber);
}

bool readPointText(const CCString* text, const char* key, CCPoint& result, const Reader& reader) {
  return readFinite(text, key, result, reader, pointOf, kPair);
}

bool readFloat(const CCDictionary* value, const char* key, float& result, const Reader& reader) {
  return readFinite(presentText(value, key), key, result, reader, numberOf, kNumber);
}

bool readPoint(const CCDictionary* value, const char* key, CCPoint& result, const Reader& reader) {
  return readFinite(presentText(value, key), key, result, reader, pointOf, kPair);
}

bool readSize(const CCDictionary* value, const char* key, CCSize& result, const Reader& reader) {
  return readFinite(presentText(value, key), key, result, reader, sizeOf, kPair);
}

bool readRect(const CCDictionary* value, const char* key, CCRect& result, const Reader& reader) {
  return readFinite(presentText(value, key), key, result, reader, rectOf, kRectangle);
}

bool finitePointOf(const CCString* text, CCPoint& result) {
  if (text == nullptr) return false;
  const CCPoint point = pointOf(text);
  if (!finite(point)) return false;
  result = point;
  return true;
}

void reportMissingKeys(const CCDictionary* value, const char* const* keys, int count, const Reader& reader,
                       const char* consequence) {
  std::string missing;
  for (int i = 0; i < count; ++i) {
    if (value->objectForKey(keys[i]) != nullptr) continue;
    if (!missing.empty()) missing += ", ";
    missing += '"';
    missing += keys[i];
    missing += '"';
  }
  if (!missing.empty()) debugLog("%s: no %s; %s", reader.prefix().c_str(), missing.c_str(), consequence);
}

}  // namespace kx_document
