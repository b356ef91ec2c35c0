/*
 * Resolves ids read from documents to registered models, and writes ids and plain values into
 * entries as text. The header's resolveId looks an id up through registeredModel, casts the result
 * and hands a failed cast to reportUnresolved. The writers store every value as a CCString, the
 * form in which the document readers expect it.
 */
#include "model/catalogue/detail/KXCatalogueEntries.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace kx_catalogue {

KXModel* registeredModel(unsigned int id) { return KXModelController::sharedInstance()->modelById(id); }

void reportUnresolved(const KXModel& owner, const char* key, unsigned int id, const KXModel* found,
                      const char* expected) {
  // A null model means that the id is unregistered; otherwise the model exists but failed the
  // cast, so its actual class is logged beside the expected one.
  if (found == nullptr) {
    debugLog("[%s] - %s: \"%s\" names id %u, which no registered model has; skipped", owner.className().c_str(),
             kx_document::describe(owner).c_str(), key, id);
  } else {
    debugLog("[%s] - %s: \"%s\" names id %u, which is %s, not %s; skipped", owner.className().c_str(),
             kx_document::describe(owner).c_str(), key, id, found->className().c_str(), expected);
  }
}

CCArray* idArray(const std::vector<KXModel*>& models) {
  CCArray* ids = CCArray::createWithCapacity(static_cast<unsigned int>(models.size()));
  // Ids above the int range print as negative numbers: 4294967295 becomes "-1", which idsOf turns
  // back into the same id.
  for (const KXModel* model : models) ids->addObject(CCString::createWithFormat("%d", static_cast<int>(model->id())));
  return ids;
}

CCArray* idArray(const CCArray* models) {
  CCArray* ids = CCArray::createWithCapacity(models != nullptr ? models->count() : 0);
  if (models == nullptr) return ids;
  for (const CCObject* object : *models) {
    // The cast is unchecked, so the array must hold nothing but KXModel objects.
    const KXModel* model = static_cast<const KXModel*>(object);
    ids->addObject(CCString::createWithFormat("%d", static_cast<int>(model->id())));
  }
  return ids;
}

void setText(CCDictionary* entry, const char* key, const std::string& text) {
  entry->setObject(CCString::create(text), key);
}

void setInt(CCDictionary* entry, const char* key, int value) {
  entry->setObject(CCString::createWithFormat("%d", value), key);
}

void setFloat(CCDictionary* entry, const char* key, float value) {
  // "%f" keeps six decimals: 0.5 is stored as "0.500000".
  entry->setObject(CCString::createWithFormat("%f", static_cast<double>(value)), key);
}

}  // namespace kx_catalogue
