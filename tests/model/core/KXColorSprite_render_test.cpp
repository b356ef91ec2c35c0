/*
 * Draws a color sprite in a real window and reads pixels back on both sides of its edges.
 */
#include <gtest/gtest.h>

#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "model/core/KXColorSprite.h"
#include "tests/engine/support/WindowedEngine.h"

using namespace cc;
using namespace testing_support;

namespace {
class ColorSpriteDrawing : public WindowedEngine {};
}  // namespace

TEST_F(ColorSpriteDrawing, AnOpaqueRedHundredByFiftyShowsAsThatRectangle) {
  CCSprite* sprite = createColorSprite(CCSize(100.0f, 50.0f), ccc4(255, 0, 0, 255));
  // With the anchor at zero, the position is the rectangle's corner and not its centre.
  sprite->setAnchorPoint(CCPointZero);
  sprite->setPosition(10, 20);
  CCScene* scene = CCScene::create();
  scene->addChild(sprite);
  director()->replaceScene(scene);
  render();
  // The corners are the last covered pixels: 10 + 100 - 1 = 109 across and 20 + 50 - 1 = 69 up.
  for (const auto& inside : {std::pair<int, int>{10, 20}, {109, 20}, {10, 69}, {109, 69}, {60, 45}}) {
    EXPECT_TRUE(pixelIs(inside.first, inside.second, kRed));
  }
  for (const auto& outside : {std::pair<int, int>{9, 45}, {110, 45}, {60, 19}, {60, 70}}) {
    EXPECT_TRUE(pixelIs(outside.first, outside.second, kBlack));
  }
}
