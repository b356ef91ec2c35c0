/*
 * Follows one layer through entering, leaving and re-entering a running scene, and checks when it
 * is registered for touches, the back key and the accelerometer. InputLayer counts the callbacks
 * it gets, while the test feeds events straight into the director's dispatchers. The steps build
 * on each other: enabled flags and touch mode carry over from one to the next.
 */
#include "engine/scene/CCLayer.h"

#include <gtest/gtest.h>

#include "engine/director/CCDirector.h"
#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/CCTouch.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/scene/CCScene.h"
#include "tests/engine/support/EngineFixture.h"

using namespace cc;

namespace {

class CCLayerTest : public testing_support::HeadlessEngine {
 protected:
  // Steps a zero-length frame after replaceScene() so that the scene is running when it is
  // returned; a layer added to it then enters at once.
  CCScene* running() {
    CCScene* scene = CCScene::create();
    director()->replaceScene(scene);
    director()->stepFrame(0.0f);
    return scene;
  }
};

class InputLayer : public CCLayer {
 public:
  static InputLayer* make() {
    InputLayer* layer = new InputLayer();
    layer->init();
    layer->autorelease();
    return layer;
  }
  bool ccTouchBegan(CCTouch*, CCEvent*) override {
    ++began;
    return true;
  }
  void ccTouchesBegan(CCSet*, CCEvent*) override { ++allBegan; }
  void keyBackClicked() override { ++backs; }
  void didAccelerate(CCAcceleration*) override { ++tilts; }
  int began = 0, allBegan = 0, backs = 0, tilts = 0;
};

}  // namespace

TEST_F(CCLayerTest, InputIsRegisteredWhileTheLayerRunsAndEnabled) {
  CCScene* scene = running();
  InputLayer* layer = InputLayer::make();
  EXPECT_TRUE(layer->getContentSize().equals(director()->getWinSize()));
  layer->setTouchEnabled(true);
  layer->setKeypadEnabled(true);
  layer->setAccelerometerEnabled(true);
  CCTouchDispatcher* touches = director()->getTouchDispatcher();
  // Enabling input on a layer that is not running just records the wish; addChild() below turns it
  // into a registration.
  EXPECT_FALSE(touches->isRegistered(layer));

  scene->addChild(layer);
  EXPECT_TRUE(touches->isRegistered(layer));
  EXPECT_TRUE(director()->getKeypadDispatcher()->isRegistered(layer));
  EXPECT_EQ(director()->getAccelerometer()->getDelegate(), layer);
  // All at once by default.
  touches->handleTouchBegan(0, CCPoint(1, 1));
  // Ends touch 0 so that the same id can begin again later.
  touches->handleTouchEnded(0, CCPoint(1, 1));
  director()->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
  director()->getAccelerometer()->update(0, 0, 0, 0);
  EXPECT_EQ(layer->allBegan, 1);
  EXPECT_EQ(layer->began, 0);
  EXPECT_EQ(layer->backs, 1);
  EXPECT_EQ(layer->tilts, 1);

  // One by one, it is offered the touch alone.
  layer->setTouchMode(kCCTouchesOneByOne);
  touches->handleTouchBegan(0, CCPoint(1, 1));
  touches->handleTouchEnded(0, CCPoint(1, 1));
  EXPECT_EQ(layer->began, 1);
  EXPECT_EQ(layer->allBegan, 1);

  // Removal drops the parent's reference, and the layer is added again below, so the test holds
  // its own until the final release().
  layer->retain();
  layer->removeFromParentAndCleanup(true);
  EXPECT_FALSE(touches->isRegistered(layer));
  EXPECT_FALSE(director()->getKeypadDispatcher()->isRegistered(layer));
  EXPECT_EQ(director()->getAccelerometer()->getDelegate(), nullptr);

  // Disabling while running unregisters at once; enabling registers at once.
  scene->addChild(layer);
  layer->setTouchEnabled(false);
  layer->setKeypadEnabled(false);
  EXPECT_FALSE(touches->isRegistered(layer));
  EXPECT_FALSE(director()->getKeypadDispatcher()->isRegistered(layer));
  layer->setTouchEnabled(true);
  EXPECT_TRUE(touches->isRegistered(layer));
  layer->release();
}
