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

using catalogue_testing::entry;
using catalogue_testing::Keys;
using catalogue_testing::link;
using catalogue_testing::links;
using catalogue_testing::selected;
using catalogue_testing::value;
using catalogue_testing::withKeys;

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
