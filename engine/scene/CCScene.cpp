/*
 * Builds the root node of a scene: centred anchor, position measured from the lower left corner,
 * and a content size copied from the director once, in init.
 */
#include "engine/scene/CCScene.h"

#include "engine/director/CCDirector.h"

namespace cc {

CCScene::CCScene() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene* CCScene::create() {
  CCScene* scene = new CCScene();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

bool CCScene::init() {
  setContentSize(CCDirector::sharedDirector()->getWinSize());
  return true;
}

}  // namespace cc
