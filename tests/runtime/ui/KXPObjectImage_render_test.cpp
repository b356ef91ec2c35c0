/*
 * Draws interface objects in a window and compares single pixels with the expected colours. A test
 * makes its models in the shared controller, wraps them in runtime nodes, hands the director a new
 * scene and renders it before probing. Because the controller and the gameplay settings are
 * shared, the fixture cleans the controller before and after a test and purges the settings
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeSprite.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/ui/KXPObjectImage.h"
#include "runtime/ui/KXPObjectLoadingBar.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/engine/support/WindowedEngine.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace testing_support;

namespace {

// Interface objects drawn in a window, with the document's models in the shared controller.
class InterfaceDrawing : public WindowedEngine {
 protected:
  void SetUp() override {
    WindowedEngine::SetUp();
    // The controller outlives a test, so models left by an earlier one are dropped here. The
    // factories have to be registered before createModel can build a model from its class name.
    controller().clean();
    controller().registerAllFactories();
  }
  void TearDown() override {
    controller().clean();
    KXPGameplaySettings::purgeSharedInstance();
    WindowedEngine::TearDown();
  }
  static KXModelController& controller() { return *KXModelController::sharedInstance(); }

  // A container of one 16 x 16 frame of the colour.
  static KXModelSpriteContainer* solid(Rgba colour) {
    KXModelSprite* sprite = new KXModelSprite("");
    controller().addModel(sprite, -1);
    sprite->setSize(CCSize(16.0f, 16.0f));
    sprite->setSourceSize(CCSize(16.0f, 16.0f));
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(makeSolidTexture(16, 16, colour), CCRect(0.0f, 0.0f, 16.0f, 16.0f));
    // The frame is cached under the name the sprite model reports, which ties the generated
    // texture to the model without an image file.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName().c_str());
    KXModelSpriteContainer* container = new KXModelSpriteContainer("");
    controller().addModel(container, -1);
    container->addSprite(sprite);
    return container;
  }
  static KXModelObjectImage* image(Rgba colour, CCPoint position, float opacity, int zDepth) {
    KXModelObjectImage* model = dynamic_cast<KXModelObjectImage*>(controller().createModel("KXModelObjectImage"));
    model->setStickToEdge(false);
    model->imageAttribute()->setSpriteContainer(solid(colour));
    model->setPosition(position);
    model->setOpacity(opacity);
    model->setZDepth(zDepth);
    return model;
  }
};

}  // namespace

TEST_F(InterfaceDrawing, ImagesShowCentredOnTheirPositionWithTheirOpacityAndDepth) {
  CCScene* scene = CCScene::create();
  // The green image is added first but lies deeper in the drawing order.
  for (KXModelObjectImage* model : {image({0, 255, 0, 255}, CCPoint(48.0f, 48.0f), 1.0f, 5),
                                    image({255, 0, 0, 255}, CCPoint(40.0f, 40.0f), 0.5f, 2)}) {
    scene->addChild(KXPObjectImage::create(model), model->zDepth());
  }
  director()->replaceScene(scene);
  render();
  // The red square covers 32 to 48 on both axes and the green one 40 to 56, so 34 lies in red
  // alone. Half of 255 is 127.5, cut to 127.
  EXPECT_TRUE(pixelIs(34, 34, Pixel{127, 0, 0})) << "half-opaque red over the black background";
  // 45 lies inside both squares, where depth 5 wins over depth 2.
  EXPECT_TRUE(pixelIs(45, 45, kGreen)) << "the deeper image covers the other";
  EXPECT_TRUE(pixelIs(54, 54, kGreen));
  EXPECT_TRUE(pixelIs(30, 40, kBlack)) << "16 points wide, centred";
  EXPECT_TRUE(pixelIs(57, 48, kBlack));
}

TEST_F(InterfaceDrawing, TheLoadingBarFillsItsLeftPartInGrey) {
  // The bar is 400 points long and centred on x 256, so it runs from 56 to 456 and needs a window
  // this wide.
  view()->setFrameSize(512.0f, 64.0f);
  KXModelObjectLoadingBar* model =
      dynamic_cast<KXModelObjectLoadingBar*>(controller().createModel("KXModelObjectLoadingBar"));
  model->setPosition(CCPoint(256.0f, 32.0f));
  CCScene* scene = CCScene::create();
  scene->addChild(KXPObjectLoadingBar::create(model));
  director()->replaceScene(scene);
  // The loop below ends because loadNext raises the progress even when the folder holds no data.
  TempFolder empty;
  while (controller().loadingProgress() < 50) controller().loadNext(empty.path());
  // The end is computed from the reported progress because a loading step may pass 50. At exactly
  // 50 the fill ends at 56 + 200 = 256.
  const float fillEnd = 56.0f + 400.0f * static_cast<float>(controller().loadingProgress()) / 100.0f;
  render();
  // Three-quarters grey, blended as premultiplied colours are.
  EXPECT_TRUE(pixelIs(60, 32, Pixel{191, 191, 191}));
  // Probing 4 pixels to either side of the end keeps the cut to a whole pixel from mattering.
  EXPECT_TRUE(pixelIs(static_cast<int>(fillEnd) - 4, 32, Pixel{191, 191, 191}));
  EXPECT_TRUE(pixelIs(static_cast<int>(fillEnd) + 4, 32, kBlack)) << "the rest is only outlined";
  EXPECT_TRUE(pixelIs(256, 40, kBlack)) << "4 points high";
}
