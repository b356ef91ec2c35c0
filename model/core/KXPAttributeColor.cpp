/*
 * Stores a color as four separate channel texts. Having no default to compare with, saving writes
 * the channels unconditionally, and loading sets a missing one to 0 rather than keeping what was
 * there.
 */
#include "model/core/KXPAttributeColor.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"

using namespace cc;

namespace {

const char* const kReader = "KXPAttributeColor";
// The count 4 passed to reportMissingKeys in loadValue must match this list.
const char* const kChannelKeys[] = {"r", "g", "b", "a"};

// Absent or empty text is 0, as the channel reader of the format has it; a number that is not finite
// keeps the channel.
void readChannel(const CCDictionary* value, const char* key, float& channel, const KXPAttribute& where) {
  // A failed read has two causes, told apart by isPresent: a missing channel becomes 0, an
  // unusable number changes nothing.
  if (!kx_document::readFloat(value, key, channel, {kReader, where}) && !kx_document::isPresent(value, key)) {
    channel = 0.0f;
  }
}

}  // namespace

void KXPAttributeColor::setValue(float r, float g, float b, float a) {
  m_color = ccColor4F{r, g, b, a};
  valueChanged();
}

void KXPAttributeColor::loadValue(const CCDictionary* value) {
  KXPAttribute::loadValue(value);
  kx_document::reportMissingKeys(value, kChannelKeys, 4, {kReader, *this}, "read as 0");
  // A dictionary with just "r" at 0.5 gives 0.5, 0, 0, 0: alpha too drops to 0, despite its
  // initial 1.
  readChannel(value, "r", m_color.r, *this);
  readChannel(value, "g", m_color.g, *this);
  readChannel(value, "b", m_color.b, *this);
  readChannel(value, "a", m_color.a, *this);
}

CCDictionary* KXPAttributeColor::saveValue() const {
  CCDictionary* value = KXPAttribute::saveValue();
  // "%f" keeps six decimals, so 0.1234567 is stored as 0.123457.
  value->setObject(CCString::createWithFormat("%f", static_cast<double>(m_color.r)), "r");
  value->setObject(CCString::createWithFormat("%f", static_cast<double>(m_color.g)), "g");
  value->setObject(CCString::createWithFormat("%f", static_cast<double>(m_color.b)), "b");
  value->setObject(CCString::createWithFormat("%f", static_cast<double>(m_color.a)), "a");
  return value;
}

void KXPAttributeColor::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeColor* source = dynamic_cast<const KXPAttributeColor*>(other);
  if (source != nullptr && source != this) m_color = source->m_color;
}
