/*
 * Moves maps from state number to animation curve between attributes and value dictionaries, where
 * a map is an array of entries holding "state" and "animation". Reading and copying fill a fresh
 * map and swap it in, so the old curves stay until the new ones are complete.
 */
#include "model/core/detail/KXKeyframes.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAnimationCurve.h"
#include "model/core/KXDocumentValues.h"

using namespace cc;

namespace kx_detail {

void readKeyframes(const CCDictionary* value, const char* key, CurveMap& curves) {
  readKeyframeEntries(value->objectForKey(key), curves);
}

void readKeyframeEntries(const CCObject* stored, CurveMap& curves) {
  const CCArray* entries = kx_document::arrayOf(stored);
  if (entries == nullptr) return;
  CurveMap read;
  CCObject* element = nullptr;
  CCARRAY_FOREACH(entries, element) {
    const CCDictionary* entry = kx_document::dictionaryOf(element);
    if (entry == nullptr) continue;
    const CCDictionary* animation = kx_document::dictionaryOf(entry->objectForKey("animation"));
    if (animation == nullptr) continue;
    const int state = entry->valueForKey("state")->intValue();
    // Skipped entries leave no trace, so an array holding nothing else still empties the map.
    if (state == -1) continue;
    std::unique_ptr<KXAnimationCurve> curve(KXAnimationCurve::defaultCurve());
    curve->load(animation);
    // When a state is stored twice, the later entry's curve wins.
    read[state] = std::move(curve);
  }
  curves.swap(read);
}

void writeKeyframes(CCDictionary* value, const char* key, const CurveMap& curves) {
  // An empty map writes no key, and reading an absent key keeps the curves already there.
  if (curves.empty()) return;
  CCArray* entries = CCArray::createWithCapacity(static_cast<unsigned int>(curves.size()));
  for (const auto& [state, curve] : curves) {
    if (curve == nullptr) continue;
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::createWithFormat("%u", static_cast<unsigned int>(state)), "state");
    entry->setObject(curve->save(), "animation");
    entries->addObject(entry);
  }
  value->setObject(entries, key);
}

void copyKeyframes(CurveMap& target, const CurveMap& source) {
  if (source.empty()) return;
  CurveMap copy;
  for (const auto& [state, curve] : source) {
    if (curve != nullptr) copy[state].reset(curve->clone());
  }
  target.swap(copy);
}

KXAnimationCurve& curveFor(CurveMap& curves, int state) {
  // A new state gets a null entry here; the reference lets the reset below fill that same slot.
  std::unique_ptr<KXAnimationCurve>& curve = curves[state];
  if (curve == nullptr) curve.reset(KXAnimationCurve::defaultCurve());
  return *curve;
}

KXAnimationCurve* findCurve(const CurveMap& curves, int state) {
  // Unlike operator[], find adds no entry; the map keeps ownership of the curve.
  const auto found = curves.find(state);
  return found == curves.end() ? nullptr : found->second.get();
}

}  // namespace kx_detail
