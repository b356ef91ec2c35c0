#pragma once
// Internal to engine/base: reading numbers from document text, in the C numeric locale whatever the
// process locale is.

namespace cc {
namespace detail {

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

inline void skipSpaces(const char*& cursor) {
  while (isSpace(*cursor)) ++cursor;
}

// Reads a float at the cursor as atof would (leading blanks, sign, decimal or hexadecimal, inf, nan)
// and moves the cursor past it. False, with the cursor unmoved, when no number starts there.
bool parseFloat(const char*& cursor, float& value);

// atof: the longest number at the start of the text, 0 when there is none. The float form rounds
// once (a value beyond the float range gives infinity, never an out-of-range conversion).
double doubleFromText(const char* text);
float floatFromText(const char* text);

// atoi, with the decimal text of an unsigned 32-bit value read back as the int it was written from
// ("4294967295" gives -1); values beyond that saturate.
int intFromText(const char* text);

// Unsigned decimal; a negative number wraps as an int cast to unsigned, values beyond saturate.
unsigned int uintFromText(const char* text);

}  // namespace detail
}  // namespace cc
