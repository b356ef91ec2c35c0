#include "model/catalogue/detail/KXCatalogueEntries.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace kx_catalogue {

namespace {

bool finite(const CCPoint& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

void reportNotFinite(const KXModel& where, const char* key, const CCString* text) {
  debugLog("[%s] - %s: \"%s\" = \"%s\" is not finite; kept the current value", where.className().c_str(),
           describe(where).c_str(), key, text->getCString());
}

}  // namespace

bool isPresent(const CCDictionary* entry, const char* key) {
  return entry != nullptr && entry->valueForKey(key)->length() > 0;
}

const CCArray* arrayOf(const CCDictionary* entry, const char* key) {
  return entry == nullptr ? nullptr : dynamic_cast<const CCArray*>(entry->objectForKey(key));
}

std::vector<unsigned int> idsOf(const CCDictionary* entry, const char* key) {
  std::vector<unsigned int> ids;
  const CCArray* texts = arrayOf(entry, key);
  if (texts == nullptr) return ids;
  ids.reserve(texts->count());
  for (const CCObject* element : *texts) {
    // Written "%d": ids past the int range come back through the unsigned reading unchanged.
    if (const CCString* text = dynamic_cast<const CCString*>(element)) ids.push_back(text->uintValue());
  }
  return ids;
}

KXModel* registeredModel(unsigned int id) { return KXModelController::sharedInstance()->modelById(id); }

void reportUnresolved(const KXModel& owner, const char* key, unsigned int id, const KXModel* found,
                      const char* expected) {
  if (found == nullptr) {
    debugLog("[%s] - %s: \"%s\" names id %u, which no registered model has; skipped", owner.className().c_str(),
             describe(owner).c_str(), key, id);
  } else {
    debugLog("[%s] - %s: \"%s\" names id %u, which is %s, not %s; skipped", owner.className().c_str(),
             describe(owner).c_str(), key, id, found->className().c_str(), expected);
  }
}

bool readFloat(const CCDictionary* entry, const char* key, float& result, const KXModel& where) {
  if (!isPresent(entry, key)) return false;
  const CCString* text = entry->valueForKey(key);
  const float value = text->floatValue();
  if (!std::isfinite(value)) {
    reportNotFinite(where, key, text);
    return false;
  }
  result = value;
  return true;
}

bool readPoint(const CCDictionary* entry, const char* key, CCPoint& result, const KXModel& where) {
  if (!isPresent(entry, key)) return false;
  const CCString* text = entry->valueForKey(key);
  const CCPoint value = text->pointValue();
  if (!finite(value)) {
    reportNotFinite(where, key, text);
    return false;
  }
  result = value;
  return true;
}

bool readSize(const CCDictionary* entry, const char* key, CCSize& result, const KXModel& where) {
  if (!isPresent(entry, key)) return false;
  const CCString* text = entry->valueForKey(key);
  const CCSize value = CCSizeFromString(text->getCString());
  if (!std::isfinite(value.width) || !std::isfinite(value.height)) {
    reportNotFinite(where, key, text);
    return false;
  }
  result = value;
  return true;
}

bool readRect(const CCDictionary* entry, const char* key, CCRect& result, const KXModel& where) {
  if (!isPresent(entry, key)) return false;
  const CCString* text = entry->valueForKey(key);
  const CCRect value = text->rectValue();
  if (!finite(value.origin) || !std::isfinite(value.size.width) || !std::isfinite(value.size.height)) {
    reportNotFinite(where, key, text);
    return false;
  }
  result = value;
  return true;
}

bool pointOfText(const CCString* text, CCPoint& result) {
  if (text == nullptr) return false;
  const CCPoint value = text->pointValue();
  if (!finite(value)) return false;
  result = value;
  return true;
}

CCArray* idArray(const std::vector<KXModel*>& models) {
  CCArray* ids = CCArray::createWithCapacity(static_cast<unsigned int>(models.size()));
  for (const KXModel* model : models) ids->addObject(CCString::createWithFormat("%d", static_cast<int>(model->id())));
  return ids;
}

CCArray* idArray(const CCArray* models) {
  CCArray* ids = CCArray::createWithCapacity(models != nullptr ? models->count() : 0);
  if (models == nullptr) return ids;
  for (const CCObject* object : *models) {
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
  entry->setObject(CCString::createWithFormat("%f", static_cast<double>(value)), key);
}

std::string describe(const KXModel& model) { return model.className() + " " + std::to_string(model.id()); }

}  // namespace kx_catalogue
