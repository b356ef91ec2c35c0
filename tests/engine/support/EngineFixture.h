#pragma once

#include <gtest/gtest.h>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/kmGL.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/view/CCEGLView.h"

namespace testing_support {

// A headless engine for one test: a headless view of the given frame on the director and nothing
// running. Afterwards the director is reset and every cache and the view are dropped, so that the
// leak checker sees what the test itself left behind.
class HeadlessEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    m_view = cc::CCEGLView::createHeadless(frameSize());
    director()->setOpenGLView(m_view);
  }

  void TearDown() override {
    director()->reset();
    director()->setFrameClock(nullptr);
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    cc::CCTextureCache::purgeSharedTextureCache();
    cc::CCShaderCache::purgeSharedShaderCache();
    cc::CCEGLView::purgeSharedOpenGLView();
    cc::kmGLResetStacks();
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }

  virtual cc::CCSize frameSize() const { return cc::CCSize(1136.0f, 640.0f); }

  static cc::CCDirector* director() { return cc::CCDirector::sharedDirector(); }
  cc::CCEGLView* view() const { return m_view; }

 private:
  cc::CCEGLView* m_view = nullptr;
};

}  // namespace testing_support
