#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeSprite.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/ui/KXPObjectBackgroundLayer.h"
#include "tests/engine/support/TestTextures.h"
#include "tests/engine/support/WindowedEngine.h"

using namespace cc;
using namespace testing_support;

namespace {

// A window of 1136 x 640 points, one pixel each, standing in for the design frame.
class BackgroundDrawing : public WindowedEngine {
 protected:
  void SetUp() override {
    WindowedEngine::SetUp();
    view()->setFrameSize(1136.0f, 640.0f);
    controller().clean();
    controller().registerAllFactories();
  }
  void TearDown() override {
    controller().clean();
    KXPGameplaySettings::purgeSharedInstance();
    WindowedEngine::TearDown();
  }
  static KXModelController& controller() { return *KXModelController::sharedInstance(); }

  // A background across the middle of the window of one red sprite of that width, 40 high.
  static KXModelObjectBackground* background(int width, float scale) {
    KXModelSprite* sprite = new KXModelSprite("");
    controller().addModel(sprite, -1);
    const CCSize size(static_cast<float>(width), 40.0f);
    sprite->setSize(size);
    sprite->setSourceSize(size);
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(makeSolidTexture(width, 40, {255, 0, 0, 255}),
                                                            CCRect(0.0f, 0.0f, size.width, size.height));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName().c_str());
    KXModelSpriteContainer* container = new KXModelSpriteContainer("");
    controller().addModel(container, -1);
    container->addSprite(sprite);

    auto* model = dynamic_cast<KXModelObjectBackground*>(controller().createModel("KXModelObjectBackground"));
    for (int i = 0; i < model->attributeCount(); ++i) {
      if (auto* image = dynamic_cast<KXPAttributeSprite*>(model->attributeAt(i))) image->setSpriteContainer(container);
    }
    model->setPosition(CCPoint(568.0f, 320.0f));
    model->setScale(CCPoint(scale, 1.0f));
    return model;
  }

  // The columns of the window's middle row that do not show the strip.
  std::vector<int> gapColumns() const {
    std::vector<int> gaps;
    for (int x = 0; x < 1136; ++x) {
      if (!pixelIs(x, 320, kRed, 8)) gaps.push_back(x);
    }
    return gaps;
  }
};

}  // namespace

TEST_F(BackgroundDrawing, TheStripShowsNoGapWhereverTheCameraHasTakenIt) {
  struct Tile {
    int width;
    float scale;
  };
  const Tile tiles[] = {{12, 1.0f}, {300, 1.37f}, {40, 0.75f}};
  // Far both ways and between whole points.
  const float cameraPositions[] = {0.0f, -0.37f, -9999999.37f, 1000000.61f, -123456.5f, 30000.25f};
  for (const Tile& tile : tiles) {
    for (float x : cameraPositions) {
      KXPGameFieldCamera* camera = KXPGameFieldCamera::create();
      KXPObjectBackgroundLayer* layer = KXPObjectBackgroundLayer::create(background(tile.width, tile.scale));
      camera->addChild(layer);
      // As the game field keeps it: the camera went to x in one move, the layer moved with it and its
      // content scrolled by that movement; then a few ordinary frames of drift and scroll.
      camera->setPosition(x, 0.0f);
      layer->setPosition(layer->startPosition() - CCPoint(x, 0.0f));
      layer->scrollBy(-x, 1.0f / 60.0f);
      for (int frame = 0; frame < 5; ++frame) {
        camera->setPosition(camera->getPosition() - CCPoint(3.3f, 0.0f));
        layer->setPosition(layer->getPosition() + CCPoint(3.3f, 0.0f));
        layer->scrollBy(3.3f, 1.0f / 60.0f);
        layer->update(1.0f / 60.0f);
      }
      CCScene* scene = CCScene::create();
      scene->addChild(camera);
      director()->replaceScene(scene);
      render();
      const std::vector<int> gaps = gapColumns();
      EXPECT_TRUE(gaps.empty()) << "tiles " << tile.width << " at " << tile.scale << ", camera at " << x << ": "
                                << gaps.size() << " gap columns from x = " << (gaps.empty() ? -1 : gaps.front());
    }
  }
}
