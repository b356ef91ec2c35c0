/*
 * Creation, comparison and conversion of text values. Number and geometry conversions work on the
 * C string and so end at an embedded NUL, while isEqual and boolValue look at every stored byte.
 */
#include "engine/base/CCString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/base/detail/NumberText.h"

namespace cc {

CCString* CCString::create(const std::string& text) {
  CCString* result = new CCString(text);
  result->autorelease();
  return result;
}

CCString* CCString::createWithFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  // Measuring uses up a va_list, so it gets a copy and args stays fresh for the real write.
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);

  CCString* result = new CCString();
  // An empty result or a formatting error (negative) leaves the string empty.
  if (needed > 0) {
    result->m_sString.resize(static_cast<size_t>(needed));
    // For "abc" needed is 3 and the size passed is 4: the extra byte is the terminator, which
    // lands on the string's own.
    std::vsnprintf(&result->m_sString[0], static_cast<size_t>(needed) + 1, format, args);
  }
  va_end(args);
  result->autorelease();
  return result;
}

int CCString::compare(const char* text) const { return std::strcmp(getCString(), text ? text : ""); }

bool CCString::isEqual(const CCObject* object) const {
  // The cast gives null for a null object or another type, and both compare unequal.
  const CCString* other = dynamic_cast<const CCString*>(object);
  return other != nullptr && other->m_sString == m_sString;
}

int CCString::intValue() const { return detail::intFromText(getCString()); }

unsigned int CCString::uintValue() const { return detail::uintFromText(getCString()); }

float CCString::floatValue() const { return detail::floatFromText(getCString()); }

double CCString::doubleValue() const { return detail::doubleFromText(getCString()); }

bool CCString::boolValue() const {
  const std::string_view text = m_sString;
  return !(text.empty() || text == "0" || text == "false");
}

CCPoint CCString::pointValue() const { return CCPointFromString(getCString()); }

CCRect CCString::rectValue() const { return CCRectFromString(getCString()); }

}  // namespace cc
