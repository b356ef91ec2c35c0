/*
 * Stores a point with a random spread and keeps separate x and y keyframe curves for each state.
 * Values travel as "{x,y}" text and curves as "animationsX" and "animationsY". The two axes are
 * keyed together by addKeyframe and exchanged as a pair by curves and setCurves, but evaluation
 * and loading also accept a state with just one of them.
 */
#include "model/core/KXPAttributePoint.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAnimationCurve.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/detail/KXKeyframes.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"

using namespace cc;

namespace {

const char* const kReader = "KXPAttributePoint";

// Maps a draw of 0 to -1 and a draw of 32767 to 1.
float randomFactor() { return static_cast<float>(kxRand()) / 32767.0f * 2.0f - 1.0f; }

// Keeps three decimals: 1.23456 is saved as 1.235.
CCString* pointText(const CCPoint& point) {
  return CCString::createWithFormat("{%.3f,%.3f}", static_cast<double>(point.x), static_cast<double>(point.y));
}

}  // namespace

KXPAttributePoint::~KXPAttributePoint() = default;

void KXPAttributePoint::setValue(const CCPoint& value, bool silent) {
  m_value = value;
  if (!silent) valueChanged();
}

void KXPAttributePoint::setDefaultValue(const CCPoint& value) {
  m_value = value;
  m_defaultValue = value;
}

CCPoint KXPAttributePoint::randomValue() const {
  // Separate statements fix the draw order; as constructor arguments the two calls could run in
  // either order. Both draws happen even when the spread is 0, so each call advances the generator
  // equally. With x = 100 and a spread of 20, x lies between 80 and 120.
  const float y = m_value.y + m_variableValue.y * randomFactor();
  const float x = m_value.x + m_variableValue.x * randomFactor();
  return CCPoint(x, y);
}

void KXPAttributePoint::addKeyframe(const CCPoint& value, float time, int state) {
  // Both axes get a point at the same time, so the frames of either curve describe the keyframe.
  kx_detail::curveFor(m_curvesX, state).addPoint(value.x, time);
  kx_detail::curveFor(m_curvesY, state).addPoint(value.y, time);
}

CCPoint KXPAttributePoint::curveValue(float time, int state) const {
  const KXAnimationCurve* x = kx_detail::findCurve(m_curvesX, state);
  const KXAnimationCurve* y = kx_detail::findCurve(m_curvesY, state);
  return CCPoint(x != nullptr ? x->valueAt(time) : 0.0f, y != nullptr ? y->valueAt(time) : 0.0f);
}

// One walk over the entries rather than a lookup per key (see KXPAttributeFloat::loadValue).
void KXPAttributePoint::loadValue(const CCDictionary* value) {
  // These three start from their defaults and are applied after the walk, so a missing key resets
  // them. The value, the spread and useDefault instead keep what they held when their key is
  // missing.
  bool visible = true;
  bool isXEmpty = false;
  bool isYEmpty = false;
  for (const CCDictionary::Entry& entry : value->entries()) {
    const std::string_view key = entry.key;
    // The curve entries are handed over whole, before the entry is treated as text.
    if (key == "animationsX") {
      kx_detail::readKeyframeEntries(entry.value, m_curvesX);
      continue;
    }
    if (key == "animationsY") {
      kx_detail::readKeyframeEntries(entry.value, m_curvesY);
      continue;
    }
    const CCString* text = kx_document::textOf(entry.value);
    // Empty text counts as missing, so it cannot overwrite a value.
    if (kx_document::readVisible(key, text, visible) || text == nullptr || text->length() == 0) continue;
    if (key == "value") {
      kx_document::readPointText(text, "value", m_value, {kReader, *this});
    } else if (key == "variableValue") {
      kx_document::readPointText(text, "variableValue", m_variableValue, {kReader, *this});
    } else if (key == "isXEmpty") {
      isXEmpty = text->boolValue();
    } else if (key == "isYEmpty") {
      isYEmpty = text->boolValue();
    } else if (key == "useDefault") {
      m_useDefault = text->boolValue();
    }
  }
  setVisible(visible);
  m_isXEmpty = isXEmpty;
  m_isYEmpty = isYEmpty;
}

CCDictionary* KXPAttributePoint::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  value->setObject(pointText(m_value), "value");
  // From here on, entries are written only when they differ from a new attribute's state, which
  // keeps the dictionary small.
  if (m_variableValue.x != 0.0f || m_variableValue.y != 0.0f) {
    value->setObject(pointText(m_variableValue), "variableValue");
  }
  if (m_isXEmpty) value->setObject(CCString::create("1"), "isXEmpty");
  if (m_isYEmpty) value->setObject(CCString::create("1"), "isYEmpty");
  if (!m_useDefault) value->setObject(CCString::create("0"), "useDefault");
  kx_detail::writeKeyframes(value, "animationsX", m_curvesX);
  kx_detail::writeKeyframes(value, "animationsY", m_curvesY);
  return value;
}

void KXPAttributePoint::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributePoint* source = dynamic_cast<const KXPAttributePoint*>(other);
  if (source == nullptr || source == this) return;
  // Copies without notifying, and m_defaultValue is not taken over.
  m_value = source->m_value;
  m_variableValue = source->m_variableValue;
  m_isXEmpty = source->m_isXEmpty;
  m_isYEmpty = source->m_isYEmpty;
  m_useDefault = source->m_useDefault;
  kx_detail::copyKeyframes(m_curvesX, source->m_curvesX);
  kx_detail::copyKeyframes(m_curvesY, source->m_curvesY);
}

void KXPAttributePoint::debugPrint() const {
  debugLog("name: %s - {%f,%f}", name().c_str(), static_cast<double>(m_value.x), static_cast<double>(m_value.y));
}

std::vector<int> KXPAttributePoint::keyFrameNumbers(int state) const {
  const KXAnimationCurve* curve = kx_detail::findCurve(m_curvesX, state);
  if (curve == nullptr) curve = kx_detail::findCurve(m_curvesY, state);
  return curve != nullptr ? curve->keyFrameNumbers() : std::vector<int>();
}

std::vector<KXAnimationCurve*> KXPAttributePoint::curves(int state) const {
  KXAnimationCurve* x = kx_detail::findCurve(m_curvesX, state);
  KXAnimationCurve* y = kx_detail::findCurve(m_curvesY, state);
  // A state with a single axis gives an empty list, so callers can index both entries once the
  // list is not empty. The pointers are still owned by this attribute.
  if (x == nullptr || y == nullptr) return {};
  return {x, y};
}

void KXPAttributePoint::setCurves(std::vector<std::unique_ptr<KXAnimationCurve>>& curves, int state) {
  // Checked before anything moves, so a refused call leaves both the caller's vector and this
  // attribute unchanged. After success the first two entries of the vector are null.
  if (curves.size() < 2 || curves[0] == nullptr || curves[1] == nullptr) return;
  m_curvesX[state] = std::move(curves[0]);
  m_curvesY[state] = std::move(curves[1]);
}
