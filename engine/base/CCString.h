#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/base/detail/BlockPool.h"

namespace cc {

// An immutable-by-convention text value. Document values arrive as CCStrings and are converted by
// their readers; every conversion works in the C numeric locale, and the bytes are kept exactly as
// read (UTF-8 untouched).
class CCString : public CCObject {
 public:
  CC_POOLED_ALLOCATION(CCString)

  CCString() = default;
  explicit CCString(const char* text) : m_sString(text ? text : "") {}
  explicit CCString(std::string text) : m_sString(std::move(text)) {}
  CCString(const char* text, size_t length) : m_sString(text, length) {}

  static CCString* create(const std::string& text);
  // printf-style, unbounded.
  static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

  const char* getCString() const { return m_sString.c_str(); }
  unsigned int length() const { return static_cast<unsigned int>(m_sString.size()); }

  // Byte-wise, as strcmp.
  int compare(const char* text) const;
  bool isEqual(const CCObject* object) const override;

  // atoi; "" gives 0. Decimal text of an unsigned value written from a negative int reads back as that
  // int; beyond the 32-bit range the value saturates.
  int intValue() const;
  // Unsigned decimal; "" gives 0.
  unsigned int uintValue() const;
  // atof; "" gives 0.
  float floatValue() const;
  double doubleValue() const;
  // "", "0" and "false" are false, anything else true.
  bool boolValue() const;
  // "{x,y}"; malformed text gives (0, 0).
  CCPoint pointValue() const;
  // "{{x,y},{w,h}}"; malformed text gives a zero rectangle.
  CCRect rectValue() const;

  std::string m_sString;
};

}  // namespace cc
