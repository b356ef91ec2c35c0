/*
 * Reads, writes and copies a bool with its keyframe curves. Saving leaves out a value equal to the
 * default and loading leaves the value alone when its entry is missing, so the same default must
 * be in place before a load.
 */
#include "model/core/KXPAttributeBoolean.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAnimationCurve.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/detail/KXKeyframes.h"

using namespace cc;

KXPAttributeBoolean::~KXPAttributeBoolean() = default;

void KXPAttributeBoolean::setValue(bool value, bool silent) {
  m_value = value;
  if (!silent) valueChanged();
}

void KXPAttributeBoolean::loadValue(const CCDictionary* value) {
  // An entry without a visibility key makes the attribute visible, whatever it was before.
  bool visible = true;
  for (const CCDictionary::Entry& entry : value->entries()) {
    const std::string_view key = entry.key;
    if (key == "animations") {
      kx_detail::readKeyframeEntries(entry.value, m_curves);
      // Keyframes are not text, so this entry must skip the text handling below.
      continue;
    }
    const CCString* text = kx_document::textOf(entry.value);
    if (kx_document::readVisible(key, text, visible)) continue;
    if (key == "value" && text != nullptr && text->length() > 0) m_value = text->boolValue();
  }
  setVisible(visible);
}

CCDictionary* KXPAttributeBoolean::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  // With a default of true, true writes nothing and false writes "0".
  if (m_value != m_defaultValue) value->setObject(CCString::createWithFormat("%d", m_value ? 1 : 0), "value");
  kx_detail::writeKeyframes(value, "animations", m_curves);
  return value;
}

void KXPAttributeBoolean::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeBoolean* source = dynamic_cast<const KXPAttributeBoolean*>(other);
  // Copying onto itself is ruled out before the curves are touched. The default is not copied, so
  // saveValue goes on comparing with this attribute's own.
  if (source == nullptr || source == this) return;
  m_value = source->m_value;
  kx_detail::copyKeyframes(m_curves, source->m_curves);
}

std::vector<int> KXPAttributeBoolean::keyFrameNumbers(int state) const {
  const KXAnimationCurve* curve = kx_detail::findCurve(m_curves, state);
  return curve != nullptr ? curve->keyFrameNumbers() : std::vector<int>();
}

std::vector<KXAnimationCurve*> KXPAttributeBoolean::curves(int state) const {
  KXAnimationCurve* curve = kx_detail::findCurve(m_curves, state);
  if (curve == nullptr) return {};
  return {curve};
}
