/*
 * Holds a float together with a variable part for random spread, some flags and keyframe curves by
 * state. Saving writes what differs from the defaults, so a load relies on those defaults being
 * set beforehand. Curves are kept apart from the plain value: curveValue reads them by time and
 * state, while randomValue works from the plain value and its spread.
 */
#include "model/core/KXPAttributeFloat.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAnimationCurve.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "model/core/detail/KXKeyframes.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"

using namespace cc;

namespace {

const char* const kReader = "KXPAttributeFloat";

}  // namespace

KXPAttributeFloat::~KXPAttributeFloat() = default;

// A plain cast of a float outside the int range is undefined in C++, hence the helper.
int KXPAttributeFloat::intValue() const { return saturatingToInt(m_value); }

void KXPAttributeFloat::setValue(float value, bool silent) {
  m_value = clamp(value);
  if (!silent) valueChanged();
}

// A float holds whole numbers exactly up to 16777216; 16777217 becomes 16777216.
void KXPAttributeFloat::setIntValue(int value) { setValue(static_cast<float>(value)); }

void KXPAttributeFloat::setDefaultValue(float value) {
  m_value = clamp(value);
  // Takes the clamped number, so value and default are equal and saveValue writes nothing.
  m_defaultValue = m_value;
}

// Unlike setDefaultValue, this does not clamp and does notify; valueChanged runs while the former
// default is still stored.
void KXPAttributeFloat::setDefaultVariableValue(float value) {
  m_variableValue = value;
  valueChanged();
  m_defaultVariableValue = value;
}

float KXPAttributeFloat::randomValue() const {
  // Maps a draw of 0 to -1 and one of 32767 to 1. With a value of 10 and a variable part of 4,
  // those draws give 6 and 14. The result is not clamped.
  const float factor = static_cast<float>(kxRand()) / 32767.0f * 2.0f - 1.0f;
  return m_value + m_variableValue * factor;
}

void KXPAttributeFloat::addKeyframe(float value, float time, int state) {
  kx_detail::curveFor(m_curves, state).addPoint(value, time);
}

float KXPAttributeFloat::curveValue(float time, int state) const {
  const KXAnimationCurve* curve = kx_detail::findCurve(m_curves, state);
  // Without a curve for the state the answer is 0, not the plain value, so callers cannot tell it
  // from a curve that is at 0.
  return curve != nullptr ? curve->valueAt(time) : 0.0f;
}

// One walk over the entries rather than a lookup per key: the value dictionaries of a document hold
// few keys, and a document holds these by the hundred thousand.
void KXPAttributeFloat::loadValue(const CCDictionary* value) {
  bool visible = true;
  bool isEmpty = false;
  for (const CCDictionary::Entry& entry : value->entries()) {
    const std::string_view key = entry.key;
    if (key == "animations") {
      kx_detail::readKeyframeEntries(entry.value, m_curves);
      continue;
    }
    const CCString* text = kx_document::textOf(entry.value);
    // Empty text is skipped like a missing entry, so the number or flag keeps its present state.
    if (kx_document::readVisible(key, text, visible) || text == nullptr || text->length() == 0) continue;
    if (key == "value") {
      kx_document::readFloatText(text, "value", m_value, {kReader, *this});
    } else if (key == "variableValue") {
      kx_document::readFloatText(text, "variableValue", m_variableValue, {kReader, *this});
    } else if (key == "isEmpty") {
      isEmpty = text->boolValue();
    } else if (key == "useDefault") {
      m_useDefault = text->boolValue();
    } else if (key == "useDefaultVarible") {
      // The key has to stay spelled exactly as in saveValue, or the flag is lost on loading.
      m_useDefaultVariable = text->boolValue();
    }
  }
  setVisible(visible);
  // Reset to false when the entry is missing, unlike the two default flags, which keep their
  // state.
  m_isEmpty = isEmpty;
}

CCDictionary* KXPAttributeFloat::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  // An exact comparison: with a default of 1, a value of 1 writes nothing and 2.5 writes
  // "2.500000".
  if (m_value != m_defaultValue) {
    value->setObject(CCString::createWithFormat("%f", static_cast<double>(m_value)), "value");
  }
  if (m_variableValue != m_defaultVariableValue) {
    value->setObject(CCString::createWithFormat("%f", static_cast<double>(m_variableValue)), "variableValue");
  }
  if (m_isEmpty) value->setObject(CCString::create("1"), "isEmpty");
  if (!m_useDefault) value->setObject(CCString::create("0"), "useDefault");
  if (!m_useDefaultVariable) value->setObject(CCString::create("0"), "useDefaultVarible");
  kx_detail::writeKeyframes(value, "animations", m_curves);
  return value;
}

void KXPAttributeFloat::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeFloat* source = dynamic_cast<const KXPAttributeFloat*>(other);
  // The defaults stay this attribute's own, so a copied value may be saved here though its source
  // would leave it out.
  if (source == nullptr || source == this) return;
  m_value = source->m_value;
  m_variableValue = source->m_variableValue;
  m_isEmpty = source->m_isEmpty;
  m_useDefault = source->m_useDefault;
  m_useDefaultVariable = source->m_useDefaultVariable;
  kx_detail::copyKeyframes(m_curves, source->m_curves);
}

void KXPAttributeFloat::debugPrint() const { debugLog("name: %s - %f", name().c_str(), static_cast<double>(m_value)); }

std::vector<int> KXPAttributeFloat::keyFrameNumbers(int state) const {
  const KXAnimationCurve* curve = kx_detail::findCurve(m_curves, state);
  return curve != nullptr ? curve->keyFrameNumbers() : std::vector<int>();
}

std::vector<KXAnimationCurve*> KXPAttributeFloat::curves(int state) const {
  KXAnimationCurve* curve = kx_detail::findCurve(m_curves, state);
  if (curve == nullptr) return {};
  return {curve};
}

void KXPAttributeFloat::setCurves(std::vector<std::unique_ptr<KXAnimationCurve>>& curves, int state) {
  // An empty vector or a null first curve leaves the present curve in place.
  if (curves.empty() || curves[0] == nullptr) return;
  // Takes the first curve and leaves a null in its slot; further curves stay with the caller. The
  // state's former curve is replaced, so pointers to it obtained from curves must not be used
  // afterwards.
  m_curves[state] = std::move(curves[0]);
}
