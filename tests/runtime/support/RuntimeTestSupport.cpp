#include "tests/runtime/support/RuntimeTestSupport.h"

#include "engine/director/CCDirector.h"
#include "model/catalogue/KXModelObject.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeString.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"

using namespace cc;

namespace runtime_testing {

void RuntimeTest::SetUp() {
  CatalogueEngineTest::SetUp();
  CCDirector::sharedDirector()->runWithScene(CCScene::create());
  CCDirector::sharedDirector()->stepFrame(0.0f);
}

void RuntimeTest::TearDown() {
  // Nodes first: their destructors unregister from the input controller.
  CCDirector::sharedDirector()->reset();
  KXPInputController::purgeSharedInstance();
  KXPGameplaySettings::purgeSharedInstance();
  CatalogueEngineTest::TearDown();
}

CCScene* RuntimeTest::runningScene() { return CCDirector::sharedDirector()->getRunningScene(); }

void RuntimeTest::step(float dt) { CCDirector::sharedDirector()->stepFrame(dt); }

namespace {

template <class Kind>
Kind* attribute(KXModel* model, const std::string& name) {
  for (int i = 0; i < model->attributeCount(); ++i) {
    if (auto* found = dynamic_cast<Kind*>(model->attributeAt(i)); found != nullptr && found->isNamed(name)) {
      return found;
    }
  }
  ADD_FAILURE() << model->className() << " has no attribute " << name << " of that kind";
  return nullptr;
}

}  // namespace

void setFloat(KXModel* model, const std::string& name, float value) {
  if (auto* found = attribute<KXPAttributeFloat>(model, name)) found->setValue(value);
}

void setBool(KXModel* model, const std::string& name, bool value) {
  if (auto* found = attribute<KXPAttributeBoolean>(model, name)) found->setValue(value);
}

void setString(KXModel* model, const std::string& name, const std::string& value) {
  if (auto* found = attribute<KXPAttributeString>(model, name)) found->setValue(value);
}

void setKey(KXModel* model, const std::string& name, const std::string& key) {
  if (auto* found = attribute<KXPAttributeEnum>(model, name)) found->setValue(key);
}

void keyOpacity(KXModelObject* model, float to, int track) {
  model->opacityAttribute()->addKeyframe(0.0f, 0.0f, track);
  model->opacityAttribute()->addKeyframe(to, 1.0f, track);
}

}  // namespace runtime_testing
