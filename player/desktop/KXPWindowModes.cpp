#include "player/desktop/KXPWindowModes.h"

#include <SDL.h>

#include "engine/base/CCGeometry.h"
#include "engine/view/CCEGLView.h"
#include "model/core/KXModelGeneralSettings.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

struct WindowState {
  bool fullscreenApplied = false;
  bool maximized = false;  // the last state message said maximised
  bool maximizeOnRestore = false;
};

WindowState& state() {
  static WindowState windowState;
  return windowState;
}

// The design size chosen at launch for the game's orientation.
CCSize launchDesignSize() {
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  return settings != nullptr ? settings->designSize() : CCSize(640.0f, 1136.0f);
}

// Before launch there is no policy yet, and the view then leaves the design alone.
void reapplyDesignResolution(CCEGLView* view) {
  const CCSize design = launchDesignSize();
  view->setDesignResolutionSize(design.width, design.height, view->getResolutionPolicy());
}

void saveProgress() {
  // A store made now would refuse to save: it has loaded nothing.
  if (KXPSettingsController* store = KXPSettingsController::existingInstance()) store->save();
}

}  // namespace

void KXPWindowModes::setFullscreen(bool fullscreen, bool initial) {
  if (!initial && fullscreen == state().fullscreenApplied) return;
  state().fullscreenApplied = fullscreen;
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  // The display the window is on now, before the switch.
  const CCRect display = view->getDisplayBounds();
  const int left = static_cast<int>(display.origin.x);
  const int top = static_cast<int>(display.origin.y);
  const int width = static_cast<int>(display.size.width);
  const int height = static_cast<int>(display.size.height);
  if (fullscreen) {
    // The window covers the display by itself before the window manager is asked for full screen:
    // without a window manager that honours the request (a bare X server), nothing else resizes it,
    // and the frame would not match what is drawn.
    view->setWindowBordered(false);
    view->setWindowPosition(left, top);
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height), false);
    view->setFullscreen(true);
  } else {
    // 60 %, truncated, in whole pixels.
    const int windowWidth = width * 3 / 5;
    const int windowHeight = height * 3 / 5;
    view->setFullscreen(false);
    view->setWindowBordered(true);
    view->setFrameSize(static_cast<float>(windowWidth), static_cast<float>(windowHeight), false);
    view->setWindowPosition(left + width / 2 - windowWidth / 2, top + height / 2 - windowHeight / 2);
  }
  if (!initial) reapplyDesignResolution(view);
}

bool KXPWindowModes::fullscreenApplied() { return state().fullscreenApplied; }

void KXPWindowModes::reset() { state() = WindowState(); }

bool KXPWindowModes::maximizeOnRestore() { return state().maximizeOnRestore; }

long KXPWindowModes::windowProcHook(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam,
                                    bool* processed) {
  (void)lParam;
  (void)processed;
  WindowState& window = state();
  switch (message) {
    case kCCWindowMessageModeRequest:
      saveProgress();
      setFullscreen(wParam != 0, false);
      break;
    case kCCWindowMessageSizeChanged:
      // Not processed: the view then takes the new frame size and applies the design resolution it
      // holds, which is made the launch one here.
      reapplyDesignResolution(CCEGLView::sharedOpenGLView());
      break;
    case kCCWindowMessageMaximized:
      // Also the way back from a minimise when the window system restores maximised windows itself.
      window.maximized = true;
      window.maximizeOnRestore = false;
      break;
    case kCCWindowMessageMinimized:
      if (window.maximized) window.maximizeOnRestore = true;
      break;
    case kCCWindowMessageRestored:
      window.maximized = false;
      if (window.maximizeOnRestore) {
        window.maximizeOnRestore = false;
        if (SDL_Window* sdlWindow = CCEGLView::sharedOpenGLView()->getWindow()) SDL_MaximizeWindow(sdlWindow);
      }
      break;
    case kCCWindowMessageClose:
      // Not processed: the view ends the loop.
      saveProgress();
      break;
    default:
      break;
  }
  return 0;
}

void KXPWindowModes::install() { CCEGLView::sharedOpenGLView()->setWndProc(&KXPWindowModes::windowProcHook); }
