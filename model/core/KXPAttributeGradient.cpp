/*
 * Keeps a gradient's colour stops in a map and moves them to and from the document's "gradients"
 * array. Loading merges stops by position into those already held, while copying replaces the
 * whole map. Both setStop and loadValue keep NaN out of the keys, which the map's ordering and
 * stopAt's exact lookup depend on.
 */
#include "model/core/KXPAttributeGradient.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

const char* const kReader = "KXPAttributeGradient";
const char* const kStopKeys[] = {"pos", "r", "g", "b", "a"};

// Absent or empty text is 0; false when a present number is not finite (logged).
bool readStopNumber(const CCDictionary* stop, const char* key, float& number, const KXPAttribute& where) {
  number = 0.0f;
  if (kx_document::readFloat(stop, key, number, {kReader, where})) return true;
  // A false from readFloat covers both a missing and a bad number. Presence separates them: a
  // missing "a" gives true with 0, a present non-finite one gives false.
  return !kx_document::isPresent(stop, key);
}

}  // namespace

void KXPAttributeGradient::setStop(float position, const ccColor4F& color) {
  // NaN compares false with every key, so it would break the ordering std::map requires.
  if (std::isnan(position)) return;
  m_stops[position] = color;
}

const ccColor4F* KXPAttributeGradient::stopAt(float position) const {
  const auto found = m_stops.find(position);
  return found == m_stops.end() ? nullptr : &found->second;
}

void KXPAttributeGradient::loadValue(const CCDictionary* value) {
  KXPAttribute::loadValue(value);
  const CCArray* gradients = dynamic_cast<const CCArray*>(value->objectForKey("gradients"));
  if (gradients == nullptr) return;
  CCObject* element = nullptr;
  CCARRAY_FOREACH(gradients, element) {
    const CCDictionary* stop = dynamic_cast<const CCDictionary*>(element);
    if (stop == nullptr) continue;
    // The count must match the length of kStopKeys.
    kx_document::reportMissingKeys(stop, kStopKeys, 5, {kReader, *this}, "read as 0");
    float position = 0.0f;
    ccColor4F color = {0.0f, 0.0f, 0.0f, 0.0f};
    // The first bad number ends the reading and drops this whole stop; the remaining stops are
    // still read.
    if (!readStopNumber(stop, "pos", position, *this) || !readStopNumber(stop, "r", color.r, *this) ||
        !readStopNumber(stop, "g", color.g, *this) || !readStopNumber(stop, "b", color.b, *this) ||
        !readStopNumber(stop, "a", color.a, *this)) {
      continue;
    }
    m_stops[position] = color;
  }
}

CCDictionary* KXPAttributeGradient::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  // Without stops the key is left out, and loadValue then leaves the stops of the attribute it
  // loads into as they are.
  if (m_stops.empty()) return value;
  CCArray* gradients = CCArray::createWithCapacity(static_cast<unsigned int>(m_stops.size()));
  for (const auto& [position, color] : m_stops) {
    CCDictionary* stop = CCDictionary::create();
    // Six decimals write the positions 0 and 1 exactly, as "0.000000" and "1.000000".
    stop->setObject(CCString::createWithFormat("%f", static_cast<double>(position)), "pos");
    stop->setObject(CCString::createWithFormat("%f", static_cast<double>(color.r)), "r");
    stop->setObject(CCString::createWithFormat("%f", static_cast<double>(color.g)), "g");
    stop->setObject(CCString::createWithFormat("%f", static_cast<double>(color.b)), "b");
    stop->setObject(CCString::createWithFormat("%f", static_cast<double>(color.a)), "a");
    gradients->addObject(stop);
  }
  value->setObject(gradients, "gradients");
  return value;
}

void KXPAttributeGradient::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeGradient* source = dynamic_cast<const KXPAttributeGradient*>(other);
  if (source != nullptr && source != this) m_stops = source->m_stops;
}
