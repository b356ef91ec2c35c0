#pragma once
// Internal to model/core: reading the scalar keys of value dictionaries. A key is present when it
// exists and its text is not empty. Numbers that are not finite (NaN, or beyond the float range) are
// refused with one log line, and the caller keeps what it had.

#include <string>
#include <string_view>

#include "engine/base/CCGeometry.h"

namespace cc {
class CCArray;
class CCDictionary;
class CCObject;
class CCString;
}  // namespace cc

class KXPAttribute;

namespace kx_detail {

bool isPresent(const cc::CCDictionary* value, const char* key);

// The text of a dictionary value, or null when the value is not a string; the same for a dictionary
// and an array. What a dynamic_cast answers, for less.
const cc::CCString* textOf(const cc::CCObject* value);
const cc::CCDictionary* dictionaryOf(const cc::CCObject* value);
const cc::CCArray* arrayOf(const cc::CCObject* value);

// Reads the base key of every value dictionary in a kind's single walk over its entries: true when
// the entry was "visible" (whose text, when not empty, sets visible).
bool readVisible(std::string_view key, const cc::CCString* text, bool& visible);

// The same numbers as CCString::floatValue and CCString::pointValue, read without the C library for
// the plain decimals that documents are written in (the library reads the rest).
float floatOf(const cc::CCString* text);
cc::CCPoint pointOf(const cc::CCString* text);

// As readFloat and readPoint below, for a text already found.
bool readFloatText(const cc::CCString* text, const char* key, float& result, const char* reader,
                   const KXPAttribute& where);
bool readPointText(const cc::CCString* text, const char* key, cc::CCPoint& result, const char* reader,
                   const KXPAttribute& where);

// False when the key is absent or empty; false with a log line naming the reader, the attribute and
// the text when the number is not finite.
bool readFloat(const cc::CCDictionary* value, const char* key, float& result, const char* reader,
               const KXPAttribute& where);
bool readPoint(const cc::CCDictionary* value, const char* key, cc::CCPoint& result, const char* reader,
               const KXPAttribute& where);

// For keys that a writer always stores, whose absence reads as zero or empty text: logs one line
// naming the missing ones, when there are any.
void reportMissingKeys(const cc::CCDictionary* value, const char* const* keys, int count, const char* reader,
                       const KXPAttribute& where, const char* consequence);

}  // namespace kx_detail
