#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/platform/CCUserDefault.h"
#include "engine/scene/CCScene.h"
#include "model/core/KXModelController.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/engine/support/WindowedEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace testing_support;

namespace {

// A window of 1136 x 640 points, one pixel each, showing a game field of nothing but a box in its world.
class FieldDrawing : public WindowedEngine {
 protected:
  void SetUp() override {
    WindowedEngine::SetUp();
    view()->setFrameSize(1136.0f, 640.0f);
    KXModelController::sharedInstance()->clean();
    KXModelController::sharedInstance()->registerAllFactories();
    CCUserDefault::setStorePath(m_progress.file("UserDefault.xml"));
    m_navigator = new KXPScreenNavigator();
  }
  void TearDown() override {
    director()->reset();
    delete m_navigator;
    KXPInputController::purgeSharedInstance();
    KXPSettingsController::purgeSharedInstance();
    CCUserDefault::purgeSharedUserDefault();
    CCUserDefault::setStorePath(std::string());
    KXModelController::sharedInstance()->clean();
    KXPGameplaySettings::purgeSharedInstance();
    WindowedEngine::TearDown();
  }

  // The field on show, with a box of 2 x 2 m at (10, 10) m: 180 to 220 points each way.
  KXPScreenScene* showField(bool drawPhysics) {
    LogCapture quiet;
    KXPScreenScene* field = KXPScreenScene::create();
    field->setDrawsPhysics(drawPhysics);
    CCScene* scene = CCScene::create();
    scene->addChild(field, 0, 0);
    director()->replaceScene(scene);
    director()->stepFrame(0.0f);
    b2BodyDef definition;
    definition.position.Set(10.0f, 10.0f);
    b2Body* body = field->world()->CreateBody(&definition);
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    body->CreateFixture(&box, 1.0f);
    // Still: the camera stays where it is put.
    field->setPaused(true);
    render();
    return field;
  }

 private:
  TempFolder m_progress;
  KXPScreenNavigator* m_navigator = nullptr;
};

}  // namespace

TEST_F(FieldDrawing, ThePhysicsDrawGoesOverTheFieldWhereTheCameraShowsTheBodies) {
  showField(false);
  EXPECT_TRUE(pixelIs(200, 200, kBlack)) << "not asked for: nothing drawn";

  KXPScreenScene* field = showField(true);
  // A static body: its outline (0.5, 0.9, 0.5) and its fill at half strength.
  EXPECT_TRUE(pixelIs(200, 200, Pixel{64, 115, 64}, 4));
  EXPECT_TRUE(pixelIs(170, 200, kBlack));
  // The camera carries the bodies: scrolled 100 points, the box is drawn 100 points further left.
  field->gameFieldCamera()->setPosition(CCPoint(-100.0f, 0.0f));
  render();
  EXPECT_TRUE(pixelIs(100, 200, Pixel{64, 115, 64}, 4));
  EXPECT_TRUE(pixelIs(200, 200, kBlack));
}
