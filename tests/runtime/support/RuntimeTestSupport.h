#pragma once
// Helpers of the runtime tests: a fixture with the live catalogue and a headless engine that leaves
// the shared runtime instances as it found them, and small builders of models and running scenes.

#include <string>

#include "engine/scene/CCScene.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttribute.h"
#include "model/core/KXModelController.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

class KXModelObject;

namespace runtime_testing {

class RuntimeTest : public catalogue_testing::CatalogueEngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A registered model of the class, made by its factory.
  template <class Model>
  static Model* made(const std::string& className = Model::kClassName) {
    return dynamic_cast<Model*>(controller().createModel(className));
  }
  // The scene running on the director from the start of the test, for nodes whose actions must run.
  static cc::CCScene* runningScene();
  // One frame of dt seconds: actions, timers, drawing (recorded only) and the pool drain (autoreleased
  // nodes nobody holds die).
  static void step(float dt);
};

// The model's attribute of that name and kind; null (and the test fails) when it has none.
template <class Kind>
Kind* attributeOf(KXModel* model, const std::string& name) {
  for (int i = 0; i < model->attributeCount(); ++i) {
    if (auto* found = dynamic_cast<Kind*>(model->attributeAt(i)); found != nullptr && found->isNamed(name)) {
      return found;
    }
  }
  ADD_FAILURE() << model->className() << " has no attribute " << name << " of that kind";
  return nullptr;
}

// Sets the model's attribute of that name and kind (the test fails when it has none).
void setFloat(KXModel* model, const std::string& name, float value);
void setBool(KXModel* model, const std::string& name, bool value);
void setString(KXModel* model, const std::string& name, const std::string& value);
// An enumeration's selected key.
void setKey(KXModel* model, const std::string& name, const std::string& key);

// Keys the animated part of an object's value on the track at time 0 (0) and at time 1 (to).
void keyOpacity(KXModelObject* model, float to, int track = 0);

}  // namespace runtime_testing
