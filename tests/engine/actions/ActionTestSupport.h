#pragma once

#include <vector>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCAnimation.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "tests/engine/support/EngineFixture.h"

namespace testing_support {

// A headless engine with a running scene, ticked at 60 frames per second.
class ActionTest : public HeadlessEngine {
 protected:
  void SetUp() override {
    HeadlessEngine::SetUp();
    m_scene = cc::CCScene::create();
    director()->replaceScene(m_scene);
    director()->stepFrame(0.0f);
  }

  cc::CCScene* scene() const { return m_scene; }
  static void tick(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) director()->stepFrame(dt);
  }

  // count frames of a 1 x 1 region each, and an animation showing them for delay seconds each.
  static std::vector<cc::CCSpriteFrame*> frames(int count) {
    std::vector<cc::CCSpriteFrame*> made;
    for (int i = 0; i < count; ++i) {
      made.push_back(cc::CCSpriteFrame::createWithTexture(nullptr, cc::CCRect(static_cast<float>(i), 0, 1, 1)));
    }
    return made;
  }
  static cc::CCAnimation* animation(const std::vector<cc::CCSpriteFrame*>& frames, float delay) {
    cc::CCArray* array = cc::CCArray::create();
    for (cc::CCSpriteFrame* frame : frames) array->addObject(frame);
    return cc::CCAnimation::createWithSpriteFrames(array, delay);
  }
  // The index of the frame the sprite shows, or -1.
  static int shownFrame(cc::CCSprite* sprite, const std::vector<cc::CCSpriteFrame*>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
      if (sprite->displayFrame() == frames[i]) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  cc::CCScene* m_scene = nullptr;
};

}  // namespace testing_support
