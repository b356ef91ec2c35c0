#pragma once
// Internal to model/catalogue: the plain keys of model entries (the keys a class adds beside its
// attributes' dictionaries). Document values are untrusted: ids resolve only to registered models of
// the class the reader expects, and numbers that are not finite are refused; each refusal writes one
// log line naming the model and the key.

#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"

namespace cc {
class CCArray;
class CCDictionary;
class CCString;
}  // namespace cc

class KXModel;

namespace kx_catalogue {

// A key is present when it exists and its text is not empty.
bool isPresent(const cc::CCDictionary* entry, const char* key);

// The array under key, or null when there is none (or the value is not an array).
const cc::CCArray* arrayOf(const cc::CCDictionary* entry, const char* key);

// The ids written under key as an array of decimal texts ("%d" or "%u"), in order; elements that are
// not texts are skipped. Empty when the key is missing.
std::vector<unsigned int> idsOf(const cc::CCDictionary* entry, const char* key);

// The registered model of that id when it is a Model; null otherwise, with a log line naming the
// owner, the key and what the id names.
KXModel* registeredModel(unsigned int id);
void reportUnresolved(const KXModel& owner, const char* key, unsigned int id, const KXModel* found,
                      const char* expected);
template <class Model>
Model* resolveId(const KXModel& owner, const char* key, unsigned int id, const char* expected) {
  KXModel* found = registeredModel(id);
  Model* model = dynamic_cast<Model*>(found);
  if (model == nullptr) reportUnresolved(owner, key, id, found, expected);
  return model;
}

// Finite numbers only: false (with a log line) for text that reads as NaN or infinity; false without a
// line when the key is absent or empty. The result is untouched unless the answer is true.
bool readFloat(const cc::CCDictionary* entry, const char* key, float& result, const KXModel& where);
bool readPoint(const cc::CCDictionary* entry, const char* key, cc::CCPoint& result, const KXModel& where);
bool readSize(const cc::CCDictionary* entry, const char* key, cc::CCSize& result, const KXModel& where);
bool readRect(const cc::CCDictionary* entry, const char* key, cc::CCRect& result, const KXModel& where);
// The same for one text of an array ("points").
bool pointOfText(const cc::CCString* text, cc::CCPoint& result);

// An autoreleased array of "%d" texts, one per model id, in order.
cc::CCArray* idArray(const std::vector<KXModel*>& models);
cc::CCArray* idArray(const cc::CCArray* models);

// Autoreleased texts in the writers' forms.
void setText(cc::CCDictionary* entry, const char* key, const std::string& text);
void setInt(cc::CCDictionary* entry, const char* key, int value);
void setFloat(cc::CCDictionary* entry, const char* key, float value);  // "%f"

// The model's class and id, for log lines.
std::string describe(const KXModel& model);

}  // namespace kx_catalogue
