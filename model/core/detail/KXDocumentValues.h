#pragma once
// Internal to model/core: reading the scalar keys of value dictionaries. A key is present when it
// exists and its text is not empty. Numbers that are not finite (NaN, or beyond the float range) are
// refused with one log line, and the caller keeps what it had.

#include "engine/base/CCGeometry.h"

namespace cc {
class CCDictionary;
}

class KXPAttribute;

namespace kx_detail {

bool isPresent(const cc::CCDictionary* value, const char* key);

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
