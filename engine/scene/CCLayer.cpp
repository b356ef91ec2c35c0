#include "engine/scene/CCLayer.h"

#include "engine/director/CCDirector.h"

namespace cc {

CCLayer::CCLayer() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer* CCLayer::create() {
  CCLayer* layer = new CCLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool CCLayer::init() {
  setContentSize(CCDirector::sharedDirector()->getWinSize());
  return true;
}

}  // namespace cc
