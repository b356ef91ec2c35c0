/*
 * Gives each runtime test a director with a running scene, and sets a model's attributes by name.
 * SetUp lets the catalogue fixture go first and TearDown lets it go last, so the scene and the
 * shared instances are gone before it closes. The setters look the attribute up through
 * attributeOf, which fails the test when the name or kind is wrong.
 */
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
  // A frame of no length makes the scene the running one without any test time passing.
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

void setFloat(KXModel* model, const std::string& name, float value) {
  // A null here has already failed the test inside attributeOf, so the setter just does nothing.
  if (auto* found = attributeOf<KXPAttributeFloat>(model, name)) found->setValue(value);
}

void setBool(KXModel* model, const std::string& name, bool value) {
  if (auto* found = attributeOf<KXPAttributeBoolean>(model, name)) found->setValue(value);
}

void setString(KXModel* model, const std::string& name, const std::string& value) {
  if (auto* found = attributeOf<KXPAttributeString>(model, name)) found->setValue(value);
}

void setKey(KXModel* model, const std::string& name, const std::string& key) {
  if (auto* found = attributeOf<KXPAttributeEnum>(model, name)) found->setValue(key);
}

void keyOpacity(KXModelObject* model, float to, int track) {
  // The value comes before the time. The keyed value adds to the object's own: with to = -0.5,
  // opacity 1 is down to one half at second 1.
  model->opacityAttribute()->addKeyframe(0.0f, 0.0f, track);
  model->opacityAttribute()->addKeyframe(to, 1.0f, track);
}

}  // namespace runtime_testing
