#pragma once
// Helpers of the asset tests: document entries written inline, and stand-ins for the component
// classes that the unit model reads by class and attribute name.

#include <initializer_list>
#include <string>
#include <utility>

#include "model/core/KXModelComponent.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

namespace asset_testing {

using Keys = std::initializer_list<std::pair<std::string, std::string>>;

inline std::string withKeys(std::string text, Keys more) {
  text.resize(text.size() - std::string("</dict>").size());
  for (const auto& [key, value] : more) text += "<key>" + key + "</key>" + value;
  return text + "</dict>";
}

// An attributes entry.
inline std::string entry(const char* className, unsigned int id, Keys more = {}) {
  using model_testing::dict;
  using model_testing::str;
  return withKeys(dict({{"className", str(className)}, {"id", str(std::to_string(id))}}), more);
}

// A connections entry.
inline std::string links(unsigned int id, Keys more) {
  using model_testing::dict;
  using model_testing::str;
  return withKeys(dict({{"id", str(std::to_string(id))}}), more);
}

// A links dictionary naming one model.
inline std::string link(unsigned int id) {
  using model_testing::dict;
  using model_testing::str;
  return dict({{"value", str(std::to_string(id))}});
}

// A value dictionary of one value.
inline std::string value(const std::string& text) {
  using model_testing::dict;
  using model_testing::str;
  return dict({{"value", str(text)}});
}

inline std::string selected(const std::string& key) {
  using model_testing::dict;
  using model_testing::str;
  return dict({{"selectedStringValue", str(key)}});
}

// The component classes a unit keeps, with the attributes it reads, as their own classes declare
// them.
template <class Component>
KXModel* registeredCopy(const Component& source) {
  Component* copy = new Component();
  KXModelController::sharedInstance()->addModel(copy, -1);
  copy->copyFrom(&source);
  return copy;
}

class Spawner : public KXModelComponent {
 public:
  Spawner() : KXModelComponent("KXModelComponentSpawner") {
    addAttributeOfKind<KXPAttributeFloat>("Spawn Rate", 1)->setDefaultValue(1.0f);
    KXPAttributeEnum* action = addAttributeOfKind<KXPAttributeEnum>("Spawn Action");
    action->addItem("Permanent", "kPermanentSpawning");
    action->addItem("Shooting", "kShootingSpawning");
  }
  KXModel* clone() const override { return registeredCopy(*this); }
};

class Wakeup : public KXModelComponent {
 public:
  Wakeup() : KXModelComponent("KXModelComponentWakeup") {
    addAttributeOfKind<KXPAttributeEnum>("Wake Up")->addItem("Disabled", "kNoWakeup");
    addAttributeOfKind<KXPAttributeFloat>("Wakeup Distance")->setDefaultValue(0.0f);
    addAttributeOfKind<KXPAttributeEnum>("Sleep")->addItem("Disabled", "kNoWakeup");
    addAttributeOfKind<KXPAttributeFloat>("Sleep Distance")->setDefaultValue(0.0f);
  }
  KXModel* clone() const override { return registeredCopy(*this); }
};

// The catalogue with the two stand-ins in the factory table.
class AssetDocumentTest : public catalogue_testing::CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    controller().registerFactory("KXModelComponentSpawner", [] { return new Spawner(); });
    controller().registerFactory("KXModelComponentWakeup", [] { return new Wakeup(); });
  }
  void TearDown() override {
    controller().removeFactory("KXModelComponentSpawner");
    controller().removeFactory("KXModelComponentWakeup");
    CatalogueTest::TearDown();
  }
};

}  // namespace asset_testing
