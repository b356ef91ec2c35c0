/*
 * Number parsing that doesn't depend on the process locale. Floating-point text goes through the C
 * library with a fixed "C" locale; integers are read by hand into a sign and a capped magnitude,
 * which the signed and unsigned readers then fit to their own ranges.
 */
#include "engine/base/detail/NumberText.h"

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace cc {
namespace detail {

namespace {

locale_t cLocale() {
  // Made once, on first use, and kept for the life of the process.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Sign and magnitude of the leading decimal integer, the magnitude capped well above 2^32.
void readInteger(const char* text, bool& negative, std::uint64_t& magnitude) {
  negative = false;
  magnitude = 0;
  if (text == nullptr) return;
  const char* cursor = text;
  skipSpaces(cursor);
  if (*cursor == '+' || *cursor == '-') {
    negative = *cursor == '-';
    ++cursor;
  }
  constexpr std::uint64_t kCap = std::uint64_t(1) << 40;
  while (*cursor >= '0' && *cursor <= '9') {
    // Below 2^40, another digit can't overflow 64 bits. From there on digits are skipped, and the
    // magnitude is already large enough to saturate.
    if (magnitude < kCap) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*cursor - '0');
    ++cursor;
  }
}

}  // namespace

bool parseFloat(const char*& cursor, float& value) {
  char* end = nullptr;
  const float parsed = strtof_l(cursor, &end, cLocale());
  // No number was found: value and cursor stay untouched.
  if (end == cursor) return false;
  value = parsed;
  cursor = end;
  return true;
}

double doubleFromText(const char* text) {
  if (text == nullptr) return 0.0;
  return strtod_l(text, nullptr, cLocale());
}

float floatFromText(const char* text) {
  if (text == nullptr) return 0.0f;
  return strtof_l(text, nullptr, cLocale());
}

int intFromText(const char* text) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  readInteger(text, negative, magnitude);
  if (negative) {
    // 2^31 doesn't fit an int, so it can't be converted and then negated.
    if (magnitude >= std::uint64_t(1) << 31) return INT_MIN;
    return -static_cast<int>(magnitude);
  }
  if (magnitude <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(magnitude);
  // "4294967295" gives 4294967295 - 4294967296 = -1.
  if (magnitude <= static_cast<std::uint64_t>(UINT_MAX)) {
    // Two's complement wrap: the text was written from a negative int with "%u".
    return static_cast<int>(static_cast<std::int64_t>(magnitude) - (std::int64_t(1) << 32));
  }
  return INT_MAX;
}

unsigned int uintFromText(const char* text) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  readInteger(text, negative, magnitude);
  // Negative text goes through the signed reader and wraps: "-1" gives 4294967295.
  if (negative) return static_cast<unsigned int>(intFromText(text));
  if (magnitude > static_cast<std::uint64_t>(UINT_MAX)) return UINT_MAX;
  return static_cast<unsigned int>(magnitude);
}

}  // namespace detail
}  // namespace cc
