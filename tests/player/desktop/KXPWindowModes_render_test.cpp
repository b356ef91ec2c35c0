#include "player/desktop/KXPWindowModes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/director/CCDirector.h"
#include "engine/view/CCEGLView.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using testing_support::TempFolder;

namespace {

// A real window (under Xvfb in the test run) with the desktop hook installed and a loaded store.
class WindowModesOnADisplay : public services_testing::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    keepVideoLoaded();
    m_view = CCEGLView::sharedOpenGLView();
    ASSERT_FALSE(m_view->isHeadless()) << "window tests need a display (run them under Xvfb)";
    CCDirector::sharedDirector()->setOpenGLView(m_view);
    KXPWindowModes::reset();
    KXPWindowModes::install();
    store()->load();
  }
  void TearDown() override {
    CCEGLView::purgeSharedOpenGLView();
    KXPWindowModes::reset();
    StoreTest::TearDown();
  }

  // The GL driver keeps some allocations until it is unloaded, and an unloaded library's frames can
  // no longer be named by the leak checker's suppressions: hold SDL video until the process ends.
  static void keepVideoLoaded() {
    static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)held;
  }

  // Pumps events until the condition holds or two seconds passed; answers whether it held. A quit
  // seen on the way is remembered in m_quit.
  bool pumpUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 200; ++i) {
      if (!m_view->pollEvents()) m_quit = true;
      if (condition()) return true;
      SDL_Delay(10);
    }
    return false;
  }

  SDL_Rect windowRect() const {
    SDL_Rect rect{0, 0, 0, 0};
    SDL_GetWindowPosition(m_view->getWindow(), &rect.x, &rect.y);
    SDL_GetWindowSize(m_view->getWindow(), &rect.w, &rect.h);
    return rect;
  }

  CCEGLView* m_view = nullptr;
  bool m_quit = false;
};

}  // namespace

TEST_F(WindowModesOnADisplay, TheGameAsksForFullScreenAndAWindowAndTheWindowFollows) {
  const CCRect display = m_view->getDisplayBounds();
  const int width = static_cast<int>(display.size.width);
  const int height = static_cast<int>(display.size.height);
  ASSERT_GT(width, 0);

  KXPSettingsController::sharedInstance()->setFullscreen(true);  // as the button does before asking
  KXPlatformController::sharedInstance()->requestFullscreen(true);
  EXPECT_TRUE(pumpUntil([&] {
    const SDL_Rect rect = windowRect();
    return m_view->isFullscreen() && rect.w == width && rect.h == height &&
           m_view->getFrameSize().equals(display.size);
  })) << windowRect().w << " x " << windowRect().h;
  const std::string saved = TempFolder::read(storeFile());
  EXPECT_NE(saved.find("k=\"KXP_fullscreen\" t=\"b\" v=\"true\""), std::string::npos) << saved;

  KXPSettingsController::sharedInstance()->setFullscreen(false);
  KXPlatformController::sharedInstance()->requestFullscreen(false);
  const int windowWidth = width * 3 / 5;
  const int windowHeight = height * 3 / 5;
  const int x = static_cast<int>(display.origin.x) + width / 2 - windowWidth / 2;
  const int y = static_cast<int>(display.origin.y) + height / 2 - windowHeight / 2;
  EXPECT_TRUE(pumpUntil([&] {
    const SDL_Rect rect = windowRect();
    return !m_view->isFullscreen() && rect.w == windowWidth && rect.h == windowHeight && rect.x == x && rect.y == y;
  })) << windowRect().x << ", " << windowRect().y << ": " << windowRect().w << " x " << windowRect().h;
  EXPECT_TRUE(m_view->getFrameSize().equals(
      CCSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight))));
  EXPECT_NE(TempFolder::read(storeFile()).find("k=\"KXP_fullscreen\" t=\"b\" v=\"false\""), std::string::npos);
  EXPECT_FALSE(m_quit);
}

TEST_F(WindowModesOnADisplay, TheExitButtonEndsTheLoopAtTheNextPump) {
  testing::internal::CaptureStdout();
  KXPlatformController::sharedInstance()->exitGame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Doing exit...");
  EXPECT_TRUE(pumpUntil([&] { return m_quit; }));
}
