#pragma once
// Sprite models and their frames for the catalogue tests: the frames are solid textures entered in the
// shared sprite-frame cache under the names the sprite models look up.

#include <string>
#include <vector>

#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelController.h"
#include "tests/engine/support/TestTextures.h"

namespace catalogue_testing {

// A registered sprite of that size; with a frame in the cache unless withFrame is false.
inline KXModelSprite* spriteWithFrame(const cc::CCSize& size, bool withFrame = true) {
  KXModelSprite* sprite = new KXModelSprite("");
  KXModelController::sharedInstance()->addModel(sprite, -1);
  sprite->setSize(size);
  sprite->setSourceSize(cc::CCSize(size.width + 2.0f, size.height + 2.0f));
  if (withFrame) {
    cc::CCTexture2D* texture = testing_support::makeSolidTexture(4, 4, {255, 0, 0, 255});
    cc::CCSpriteFrame* frame = cc::CCSpriteFrame::createWithTexture(texture, cc::CCRect(0.0f, 0.0f, 4.0f, 4.0f));
    cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName().c_str());
  }
  return sprite;
}

// A registered container of count sprites with frames; sprite i is (10 + i) x (20 + i), source size
// 2 more on each side.
inline KXModelSpriteContainer* containerWithSprites(int count) {
  KXModelSpriteContainer* container = new KXModelSpriteContainer("");
  KXModelController::sharedInstance()->addModel(container, -1);
  for (int i = 0; i < count; ++i) {
    container->addSprite(spriteWithFrame(cc::CCSize(10.0f + static_cast<float>(i), 20.0f + static_cast<float>(i))));
  }
  // As a document stores it: one pass at 30 frames per second.
  container->setDuration(static_cast<float>(count / 30.0));
  return container;
}

}  // namespace catalogue_testing
