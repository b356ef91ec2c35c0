#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "tools/docgen/Fail.h"

class KXPAttribute;

namespace docgen {

// Where the ids of each kind of model come from. The asset models (atlases, sprites, fonts, sounds)
// keep the ids the asset tools named their files after (source/ids.tsv), which lie between
// kAssetIds and kFirstRangeBase; every other kind counts up from the base of its own range, so adding
// models of one kind never moves the ids of another (saved progress keeps section and screen ids).
enum class IdRange : int {
  kSettings,    // the general settings: 1
  kContainers,  // sprite containers
  kAnimations,  // animations
  kScreens,     // screens and game fields
  kNodes,       // screen-flow nodes
  kSections,    // level sections
  kLinkers,     // linkers
  kComponents,  // component models
  kAssets,      // assets (characters, obstacles, power-ups)
  kObjects,     // placed objects, also those inside animations
};

constexpr unsigned int kAssetIds = 2;
constexpr unsigned int kFirstRangeBase = 20000;

// Makes the models of the document through the model controller's factories, gives them their ids and
// registers them, in the order the files will list them. Values are set through the attributes (found
// by name and kind, so a renamed attribute stops the tool instead of going missing) and through the
// models' own setters. Every choice is followed by the model's own change handling, as the editor's
// inspector does after each edit: presets and dependent values apply and the shown attributes follow,
// so the document holds what an editor would have stored for the same choices.
//
// Models own models that are never registered (the shapes of collision-shape attributes); they take
// their ids from the controller's counter as they are made. The counter is moved past every range
// first, so those ids never meet the id of a registered model.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(KXModelController& controller);

  KXModelController& controller() { return m_controller; }

  // A new registered model of the class, made by its factory and named, with the next id of the range.
  template <class Model>
  Model* make(const std::string& className, IdRange range, const std::string& name) {
    return withId<Model>(className, nextId(range), name);
  }
  // The same with an id of its own (the asset models).
  template <class Model>
  Model* withId(const std::string& className, unsigned int id, const std::string& name) {
    Model* model = dynamic_cast<Model*>(create(className, id, name));
    if (model == nullptr) fail("the %s factory makes no model of the expected kind", className.c_str());
    return model;
  }

  // Plain keys of a model's attributes entry that its class has no setter for (orientation, frame
  // counts, section flags ...): the model's entry is written, the keys replaced and the entry read
  // back, so the model takes them exactly as the loader will.
  static void setEntryKeys(KXModel& model, const std::vector<std::pair<std::string, std::string>>& keys);

  // The first attribute of that name and kind; the tool stops when the model has none.
  template <class Kind>
  static Kind& attribute(KXModel& model, const std::string& name) {
    for (int i = 0; i < model.attributeCount(); ++i) {
      if (Kind* found = dynamic_cast<Kind*>(model.attributeAt(i)); found != nullptr && found->isNamed(name)) {
        return *found;
      }
    }
    fail("%s %u has no attribute \"%s\" of the expected kind", model.className().c_str(), model.id(), name.c_str());
  }
  // The model's own rules for a changed attribute (presets, shown and hidden attributes, option lists).
  static void changed(KXModel& model, KXPAttribute& attribute) { model.attributeChanged(&attribute); }
  // A value given to a Float or Point clears its "empty" mark (a blank field in the editor): readers
  // skip what is marked empty.
  static void setFloat(KXModel& model, const std::string& name, float value);
  static void setBool(KXModel& model, const std::string& name, bool value);
  static void setString(KXModel& model, const std::string& name, const std::string& value);
  static void setEnum(KXModel& model, const std::string& name, const std::string& key);
  static void setPoint(KXModel& model, const std::string& name, const cc::CCPoint& value);
  // One axis of a Point; the other keeps its value and its mark.
  static void setPointX(KXModel& model, const std::string& name, float x);
  static void setPointY(KXModel& model, const std::string& name, float y);
  static void setKey(KXModel& model, const std::string& name, int code);
  // Channels 0 to 255.
  static void setColor(KXModel& model, const std::string& name, float r, float g, float b, float a);
  // The links of Sound and Asset attributes (Sprite and Animation links run the rules themselves).
  static void setSound(KXModel& model, const std::string& name, KXModel* sound);
  static void setName(KXModel& model, const std::string& name);

  // Above every id in the document, owned shapes included: the editor's id counter.
  unsigned int idCounter() const { return m_controller.idCounter(); }
  // Models whose factory gives them another class name than the factory's own (a plain object made
  // by the asset-object factory), each with the factory's name: their files must name that factory.
  const std::vector<std::pair<const KXModel*, std::string>>& listedAs() const { return m_listedAs; }

 private:
  KXModel* create(const std::string& className, unsigned int id, const std::string& name);
  unsigned int nextId(IdRange range);

  KXModelController& m_controller;
  std::vector<unsigned int> m_nextInRange;
  std::vector<std::pair<const KXModel*, std::string>> m_listedAs;
};

}  // namespace docgen
