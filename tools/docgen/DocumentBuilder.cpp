/*
 * Turns requests for models and values into registered, checked model objects. A new model gets
 * its number from its kind's range, takes it through its attributes entry, is registered with the
 * controller and is named last. The setters share one pattern: find the attribute by name and
 * kind, store the value, then let the model react to the change. A request that cannot be met ends
 * the tool through fail, so callers need no error handling.
 */
#include "tools/docgen/DocumentBuilder.h"

#include <algorithm>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeString.h"

namespace docgen {

namespace {

struct Range {
  unsigned int first;
  unsigned int end;  // one past the last
};

// In the order of IdRange.
const Range kRanges[] = {
    {1, kAssetIds},  // general settings
    {20001, 21000},  // sprite containers
    {21001, 22000},  // animations
    {22001, 23000},  // screens
    {23001, 24000},  // screen-flow nodes
    {24001, 25000},  // level sections
    {25001, 26000},  // linkers
    {26001, 27000},  // components
    {27001, 30000},  // assets
    {30001, 40000},  // placed objects
};

}  // namespace

DocumentBuilder::DocumentBuilder(KXModelController& controller) : m_controller(controller) {
  for (const Range& range : kRanges) m_nextInRange.push_back(range.first);
  unsigned int pastRanges = 0;
  for (const Range& range : kRanges) pastRanges = std::max(pastRanges, range.end);
  // The largest end is 40000, one past the last placed object, so the controller's own counter
  // continues beyond every range.
  m_controller.noteDocumentId(pastRanges);
}

// Hands out the range's next number, or stops once it is used up. The settings range runs from 1
// to an end of 2, so its first call gives 1 and a second call fails.
unsigned int DocumentBuilder::nextId(IdRange range) {
  const size_t index = static_cast<size_t>(range);
  if (m_nextInRange[index] >= kRanges[index].end) {
    fail("more models than the id range from %u to %u holds", kRanges[index].first, kRanges[index].end - 1);
  }
  return m_nextInRange[index]++;
}

KXModel* DocumentBuilder::create(const std::string& className, unsigned int id, const std::string& name) {
  KXModel* model = m_controller.makeModel(className);
  if (model == nullptr) fail("the model controller has no class %s", className.c_str());
  setEntryKeys(*model, {{"id", std::to_string(id)}});
  // Registration below relies on the id, so the model must really have taken it first.
  if (model->id() != id) fail("%s could not take id %u", className.c_str(), id);
  if (!m_controller.addModel(model, -1)) fail("%s %u could not be registered: its id is taken", className.c_str(), id);
  setName(*model, name);
  // The factory may make a model that reports another class name; the requested one is kept for
  // listedAs.
  if (model->className() != className) m_listedAs.emplace_back(model, className);
  return model;
}

// Works on a whole saved entry, so the keys not named here go back with the values the model had.
void DocumentBuilder::setEntryKeys(KXModel& model, const std::vector<std::pair<std::string, std::string>>& keys) {
  cc::CCDictionary* entry = model.saveAttributes();
  for (const auto& [key, value] : keys) entry->setObject(cc::CCString::create(value), key);
  model.loadAttributes(entry);
  // The model is saved again and compared as text, so a key it ignores, limits or formats
  // differently stops the tool. A value must therefore be written just as the model writes it.
  for (const auto& [key, value] : keys) {
    const cc::CCString* kept = model.saveAttributes()->valueForKey(key);
    if (kept->m_sString != value) {
      fail("%s %u keeps \"%s\" as \"%s\", not \"%s\"", model.className().c_str(), model.id(), key.c_str(),
           kept->getCString(), value.c_str());
    }
  }
}

void DocumentBuilder::setFloat(KXModel& model, const std::string& name, float value) {
  KXPAttributeFloat& number = attribute<KXPAttributeFloat>(model, name);
  number.setValue(value);
  // Reading the value back shows whether the attribute accepted it; a number it altered to fit its
  // limits is reported with those limits.
  if (number.value() != value) {
    fail("%s %u: \"%s\" holds %g, outside %g .. %g", model.className().c_str(), model.id(), name.c_str(),
         static_cast<double>(value), static_cast<double>(number.min()), static_cast<double>(number.max()));
  }
  number.setEmpty(false);
  changed(model, number);
}

void DocumentBuilder::setBool(KXModel& model, const std::string& name, bool value) {
  KXPAttributeBoolean& flag = attribute<KXPAttributeBoolean>(model, name);
  flag.setValue(value);
  changed(model, flag);
}

void DocumentBuilder::setString(KXModel& model, const std::string& name, const std::string& value) {
  KXPAttributeString& text = attribute<KXPAttributeString>(model, name);
  text.setValue(value);
  changed(model, text);
}

void DocumentBuilder::setEnum(KXModel& model, const std::string& name, const std::string& key) {
  KXPAttributeEnum& choice = attribute<KXPAttributeEnum>(model, name);
  choice.setValue(key);
  changed(model, choice);
}

void DocumentBuilder::setPoint(KXModel& model, const std::string& name, const cc::CCPoint& value) {
  KXPAttributePoint& point = attribute<KXPAttributePoint>(model, name);
  point.setValue(value);
  point.setXEmpty(false);
  point.setYEmpty(false);
  // The change handling comes last, so the model's rules see the new value and the cleared marks
  // together.
  changed(model, point);
}

void DocumentBuilder::setPointX(KXModel& model, const std::string& name, float x) {
  KXPAttributePoint& point = attribute<KXPAttributePoint>(model, name);
  // The whole point is rewritten with the old y: (3, 7) given x = 5 becomes (5, 7).
  point.setValue(cc::CCPoint(x, point.value().y));
  point.setXEmpty(false);
  changed(model, point);
}

void DocumentBuilder::setPointY(KXModel& model, const std::string& name, float y) {
  KXPAttributePoint& point = attribute<KXPAttributePoint>(model, name);
  point.setValue(cc::CCPoint(point.value().x, y));
  point.setYEmpty(false);
  changed(model, point);
}

void DocumentBuilder::setKey(KXModel& model, const std::string& name, int code) {
  KXPAttributeKey& key = attribute<KXPAttributeKey>(model, name);
  key.setValue(code);
  changed(model, key);
}

void DocumentBuilder::setColor(KXModel& model, const std::string& name, float r, float g, float b, float a) {
  KXPAttributeColor& color = attribute<KXPAttributeColor>(model, name);
  color.setValue(r, g, b, a);
  changed(model, color);
}

void DocumentBuilder::setSound(KXModel& model, const std::string& name, KXModel* sound) {
  KXPAttributeSound& link = attribute<KXPAttributeSound>(model, name);
  link.setSound(sound);
  changed(model, link);
}

void DocumentBuilder::setName(KXModel& model, const std::string& name) {
  // The name has its own accessor, so no lookup by attribute name is needed.
  model.nameAttribute()->setValue(name);
  changed(model, *model.nameAttribute());
}

}  // namespace docgen
