#pragma once
// Reading the values that documents store as text: the keys of model entries and of attribute value
// dictionaries. Every class of the model layer reads its numbers here, so one text reads as the same
// number whichever class reads it, and one fault gives one log line. A key is present when it exists
// and its text is not empty. Numbers that are not finite (NaN, or beyond the float range) are refused
// with one log line naming the reader, and the caller keeps what it had.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/CCGeometry.h"

namespace cc {
class CCArray;
class CCDictionary;
class CCObject;
class CCString;
}  // namespace cc

class KXModel;
class KXPAttribute;

namespace kx_document {

// Who reads, for the log lines: a model reading its own entry, or an attribute kind reading its value
// dictionary. Cheap to make; described only when a line is written.
class Reader {
 public:
  // The model's class reads the plain keys of the model's entry. Implicit, so a model passes *this.
  Reader(const KXModel& model) : m_model(&model) {}
  Reader(const char* kind, const KXPAttribute& attribute) : m_kind(kind), m_attribute(&attribute) {}

  // "[Class] - subject", the start of every line about a value this reader refused.
  std::string prefix() const;

 private:
  const KXModel* m_model = nullptr;
  const char* m_kind = nullptr;
  const KXPAttribute* m_attribute = nullptr;
};

// "Class id", the way log lines name a model.
std::string describe(const KXModel& model);

// False for a null dictionary too.
bool isPresent(const cc::CCDictionary* value, const char* key);

// The text of a dictionary value, or null when the value is not a string; the same for a dictionary
// and an array. What a dynamic_cast answers, for less.
const cc::CCString* textOf(const cc::CCObject* value);
const cc::CCDictionary* dictionaryOf(const cc::CCObject* value);
const cc::CCArray* arrayOf(const cc::CCObject* value);
// The array under key, or null when there is none (or the dictionary is null).
const cc::CCArray* arrayOf(const cc::CCDictionary* value, const char* key);

// The ids written under key as an array of decimal texts ("%d" or "%u"), in order; elements that are
// not texts are skipped. Empty when the key is missing.
std::vector<unsigned int> idsOf(const cc::CCDictionary* value, const char* key);

// Reads the base key of every value dictionary in a kind's single walk over its entries: true when
// the entry was "visible" (whose text, when not empty, sets visible).
bool readVisible(std::string_view key, const cc::CCString* text, bool& visible);

// The same numbers as CCString::floatValue, pointValue, rectValue and CCSizeFromString, read without
// the C library for the plain decimals that documents are written in (the library reads the rest).
float floatOf(const cc::CCString* text);
cc::CCPoint pointOf(const cc::CCString* text);
cc::CCSize sizeOf(const cc::CCString* text);
cc::CCRect rectOf(const cc::CCString* text);

// False when the key is absent or empty (or the dictionary is null); false with a log line naming the
// reader, the key and the text when the numbers are not finite, or when a single number's text does
// not begin with a number at all. The result is untouched unless the answer is true.
bool readFloat(const cc::CCDictionary* value, const char* key, float& result, const Reader& reader);
bool readPoint(const cc::CCDictionary* value, const char* key, cc::CCPoint& result, const Reader& reader);
bool readSize(const cc::CCDictionary* value, const char* key, cc::CCSize& result, const Reader& reader);
bool readRect(const cc::CCDictionary* value, const char* key, cc::CCRect& result, const Reader& reader);
// The same for a text already found under key (null reads as absent).
bool readFloatText(const cc::CCString* text, const char* key, float& result, const Reader& reader);
bool readPointText(const cc::CCString* text, const char* key, cc::CCPoint& result, const Reader& reader);

// One element of a list of points ("points"), which its reader reports itself: false without a line
// when the text is null or not a pair of finite numbers.
bool finitePointOf(const cc::CCString* text, cc::CCPoint& result);

// For keys that a writer always stores, whose absence reads as zero or empty text: logs one line
// naming the missing ones, when there are any.
void reportMissingKeys(const cc::CCDictionary* value, const char* const* keys, int count, const Reader& reader,
                       const char* consequence);

}  // namespace kx_document
