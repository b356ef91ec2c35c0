#pragma once

#include <cstdint>

// The game window's two modes and the hook through which the window takes the game's requests and the
// user's resizing. Full screen covers the window's display without changing its video mode; the window
// is 60 % of that display's size, centred on it.
//
// Sizes reach the hook as the view's size-changed message, sent for every new size the window system
// reports: the picture follows a border drag as it happens (there is no end-of-drag message here), and
// a maximise, a restore or a mode switch arrives the same way. Each one keeps the launch design
// resolution with the resolution policy in force, so a portrait game stays 640 x 1136 whatever the
// window does.
class KXPWindowModes {
 public:
  // Applies a mode through the shared view. initial is true only for the call at start-up: it applies
  // the mode whatever was applied before and leaves the design resolution alone; any later call for
  // the mode already applied does nothing, and a change applies the launch design resolution again
  // with the resolution policy in force.
  static void setFullscreen(bool fullscreen, bool initial);
  // The mode the last setFullscreen applied; false before the first.
  static bool fullscreenApplied();
  // Test hook: forgets the mode applied and the window's remembered state, as before start-up.
  static void reset();

  // The shared view's window hook (CCEGLView::setWndProc). Answers 0.
  //  - mode request: saves progress, then switches to the mode asked for (wParam 1 full screen, 0
  //    windowed);
  //  - size changed: the view takes the new frame size; the launch design resolution is applied again
  //    with it under the policy in force;
  //  - minimised while maximised: the next restore maximises the window again (once: a window system
  //    that restores it maximised itself sends no restore);
  //  - close: saves progress and lets the view end the loop.
  static long windowProcHook(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam, bool* processed);
  // Installs windowProcHook on the shared view.
  static void install();

  // Whether the next restore maximises the window (it was maximised when it was minimised).
  static bool maximizeOnRestore();
};
