#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGL.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/kmGL.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/view/CCEGLView.h"

namespace testing_support {

struct Pixel {
  int r, g, b;
};

// A window with its GL context (under Xvfb in the test run) for tests that read back drawn pixels.
// Points map one to one onto pixels unless a test sets a design resolution. Afterwards everything is
// dropped as in HeadlessEngine, the window included.
class WindowedEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    keepGLLoaded();
    m_view = cc::CCEGLView::sharedOpenGLView();
    ASSERT_TRUE(m_view->isOpenGLReady()) << "drawing tests need a display with OpenGL 2.1 (run them under Xvfb)";
    director()->setOpenGLView(m_view);
    m_view->setFrameSize(128.0f, 128.0f);
  }

  void TearDown() override {
    director()->reset();
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    cc::CCTextureCache::purgeSharedTextureCache();
    cc::CCShaderCache::purgeSharedShaderCache();
    cc::CCEGLView::purgeSharedOpenGLView();
    cc::kmGLResetStacks();
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }

  static cc::CCDirector* director() { return cc::CCDirector::sharedDirector(); }

  // A new empty scene, running from the next frame on.
  static cc::CCScene* show() {
    cc::CCScene* scene = cc::CCScene::create();
    director()->replaceScene(scene);
    return scene;
  }
  cc::CCEGLView* view() const { return m_view; }

  // The GL driver keeps some allocations until it is unloaded, and an unloaded library's frames can no
  // longer be named, so the leak checker's suppressions for it would not match: hold one reference to
  // SDL video and its GL library until the process ends.
  static void keepGLLoaded() {
    static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)held;
  }

  // Runs a frame (which enters a pending scene), draws the running scene again and reads the frame
  // back before any swap.
  void render() {
    director()->stepFrame(0.0f);
    director()->renderScene();
    glFinish();
    const int width = static_cast<int>(m_view->getFrameSize().width);
    const int height = static_cast<int>(m_view->getFrameSize().height);
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    m_width = width;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  }

  // Frame pixel (x, y) from the lower left, as read by the last render().
  Pixel pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * m_width + x) * 4;
    return Pixel{m_pixels[at], m_pixels[at + 1], m_pixels[at + 2]};
  }

  ::testing::AssertionResult pixelIs(int x, int y, Pixel expected, int tolerance = 3) const {
    const Pixel got = pixel(x, y);
    if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
        std::abs(got.b - expected.b) <= tolerance) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                         << got.b << "), expected (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
  }

 private:
  cc::CCEGLView* m_view = nullptr;
  std::vector<std::uint8_t> m_pixels;
  int m_width = 0;
};

// The sprite with its lower left corner at (x, y).
inline cc::CCSprite* placed(cc::CCSprite* sprite, float x, float y) {
  sprite->setAnchorPoint(cc::CCPointZero);
  sprite->setPosition(x, y);
  return sprite;
}

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kGreen{0, 255, 0};
constexpr Pixel kBlue{0, 0, 255};
constexpr Pixel kWhite{255, 255, 255};

}  // namespace testing_support
