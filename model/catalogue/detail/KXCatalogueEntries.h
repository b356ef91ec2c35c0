#pragma once
// Internal to model/catalogue: the ids and plain keys of model entries (the keys a class adds beside
// its attributes' dictionaries); their texts are read with model/core/KXDocumentValues.h. Document
// values are untrusted: ids resolve only to registered models of the class the reader expects, and
// each refusal writes one log line naming the model and the key.

#include <string>
#include <vector>

namespace cc {
class CCArray;
class CCDictionary;
}  // namespace cc

class KXModel;

namespace kx_catalogue {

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

// An autoreleased array of "%d" texts, one per model id, in order.
cc::CCArray* idArray(const std::vector<KXModel*>& models);
cc::CCArray* idArray(const cc::CCArray* models);

// Autoreleased texts in the writers' forms.
void setText(cc::CCDictionary* entry, const char* key, const std::string& text);
void setInt(cc::CCDictionary* entry, const char* key, int value);
void setFloat(cc::CCDictionary* entry, const char* key, float value);  // "%f"

}  // namespace kx_catalogue
