/*
 * Stores, edits and evaluates a list of timed keys. load appends keys just as they were stored,
 * while addPoint keeps time order and computes handles, so valueAt has to cope with both kinds of
 * list. clone goes through addPoint and therefore drops stored handles in favour of computed ones.
 */
#include "model/core/KXAnimationCurve.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "platform/DebugLog.h"

using namespace cc;

void KXAnimationCurve::load(const CCDictionary* dictionary) {
  if (dictionary == nullptr) return;
  const CCArray* points = dynamic_cast<const CCArray*>(dictionary->objectForKey("points"));
  if (points != nullptr) {
    // Two texts make one key, so the division drops an unpaired last text.
    const unsigned int keyCount = points->count() / 2;
    m_keys.reserve(m_keys.size() + keyCount);
    for (unsigned int i = 0; i < keyCount; ++i) {
      const CCString* timeValue = kx_document::textOf(points->objectAtIndex(2 * i));
      const CCString* handles = kx_document::textOf(points->objectAtIndex(2 * i + 1));
      // An element that is not a text reads as (0, 0), which is finite, so its key is kept.
      const CCPoint first = timeValue != nullptr ? kx_document::pointOf(timeValue) : CCPointZero;
      const CCPoint second = handles != nullptr ? kx_document::pointOf(handles) : CCPointZero;
      if (!std::isfinite(first.x) || !std::isfinite(first.y) || !std::isfinite(second.x) || !std::isfinite(second.y)) {
        debugLog("[KXAnimationCurve] - key %u skipped: \"%s\" \"%s\" is not a pair of finite numbers", i,
                 timeValue != nullptr ? timeValue->getCString() : "", handles != nullptr ? handles->getCString() : "");
        continue;
      }
      // The first text is {time,value}, the second {in,out}: "{1,5}" and "{4,6}" give time 1,
      // value 5, in 4 and out 6.
      m_keys.push_back(KXAnimationCurveKey{second.x, first.x, first.y, second.y});
    }
  }
  m_preset = dictionary->valueForKey("preset")->intValue();
}

CCDictionary* KXAnimationCurve::save() const {
  CCDictionary* dictionary = CCDictionary::create();
  CCArray* points = CCArray::createWithCapacity(static_cast<unsigned int>(m_keys.size() * 2));
  for (const KXAnimationCurveKey& key : m_keys) {
    // Three decimals round the time: a key at 1/30 s comes back as 0.033, so addPoint with the
    // exact 1/30 then inserts a second key instead of replacing it.
    points->addObject(
        CCString::createWithFormat("{%.3f,%.3f}", static_cast<double>(key.time), static_cast<double>(key.value)));
    points->addObject(
        CCString::createWithFormat("{%.3f,%.3f}", static_cast<double>(key.in), static_cast<double>(key.out)));
  }
  dictionary->setObject(points, "points");
  dictionary->setObject(CCString::createWithFormat("%d", m_preset), "preset");
  return dictionary;
}

KXAnimationCurve* KXAnimationCurve::defaultCurve() { return new KXAnimationCurve(); }

KXAnimationCurve* KXAnimationCurve::clone() const {
  KXAnimationCurve* copy = new KXAnimationCurve();
  // Keys that share a time, which load allows, merge here into one with the last value.
  for (const KXAnimationCurveKey& key : m_keys) copy->addPoint(key.value, key.time);
  return copy;
}

void KXAnimationCurve::addPoint(float value, float time) {
  for (KXAnimationCurveKey& key : m_keys) {
    // Only an exact match replaces. The key's handles become flat and the return skips the
    // recomputation, so the neighbours keep their handles.
    if (key.time == time) {
      key.in = value;
      key.value = value;
      key.out = value;
      return;
    }
  }
  size_t at = 0;
  while (at < m_keys.size() && !(m_keys[at].time > time)) ++at;
  m_keys.insert(m_keys.begin() + static_cast<std::ptrdiff_t>(at), KXAnimationCurveKey{value, time, value, value});

  // The handles of an interior key lie on the line through its neighbours' values, a quarter of their
  // difference either side: a flat tangent at a peak or a trough. The sums are float, the halving
  // double, as the curves written by the editor were computed.
  for (size_t j = 1; j + 1 < m_keys.size(); ++j) {
    const float previous = m_keys[j - 1].value;
    const float current = m_keys[j].value;
    const float next = m_keys[j + 1].value;
    // For values 0, 4, 10 the midpoints are 2 and 7 and the shift is -0.5, giving handles 1.5 and
    // 6.5, each 2.5 from the key's value. For the peak 0, 4, 0 both midpoints are 2 and the shift
    // is 2, so both handles are 4.
    float in = static_cast<float>((previous + current) * 0.5);
    float out = static_cast<float>((current + next) * 0.5);
    const float shift = static_cast<float>(((current - out) + (current - in)) * 0.5);
    in += shift;
    out += shift;
    m_keys[j].in = in;
    m_keys[j].out = out;
  }
}

float KXAnimationCurve::valueAt(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (m_keys.size() == 1) return m_keys[0].value;

  // The last key at or before the time, scanning from the first and stopping at the first later key,
  // so keys stored out of order still give a segment whose end lies after the time.
  size_t index = m_keys.size();
  for (size_t i = 0; i < m_keys.size() && !(m_keys[i].time > time); ++i) index = i;
  // No key starts at or before the time, so the first value holds; past the last key, the last
  // value holds.
  if (index == m_keys.size()) return m_keys[0].value;
  if (index + 1 == m_keys.size()) return m_keys[index].value;

  const KXAnimationCurveKey& from = m_keys[index];
  const KXAnimationCurveKey& to = m_keys[index + 1];
  // The scan stopped because the next key is later than the time, while this one is not, so the
  // divisor is above zero even when stored keys share a time.
  const float u = (time - from.time) / (to.time - from.time);
  const float s = 1.0f - u;
  switch (m_mode) {
    case kModeLinear:
      return s * from.value + u * to.value;
    case kModeCubic:
      // Halfway between values 0 and 10 with out 0 and in 10, the terms are 0 + 0 + 3.75 + 1.25 =
      // 5.
      return s * s * s * from.value + 3.0f * u * s * s * from.out + 3.0f * u * u * s * to.in + u * u * u * to.value;
    default:
      return 0.0f;
  }
}

std::vector<int> KXAnimationCurve::keyFrameNumbers() const {
  std::vector<int> frames;
  frames.reserve(m_keys.size());
  for (const KXAnimationCurveKey& key : m_keys) {
    // Rounding recovers the frame from a time saved with three decimals: 0.033 s is 0.99 frames
    // and gives 1, where truncation would give 0.
    frames.push_back(saturatingToInt(std::round(static_cast<double>(key.time) / (1.0 / 30.0))));
  }
  return frames;
}
