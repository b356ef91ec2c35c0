#pragma once

#include <cstdint>

// The game window's two modes and the hook through which the window takes the game's requests. Full
// screen covers the window's display without changing its video mode; the window is 60 % of that
// display's size, centred on it.
class KXPWindowModes {
 public:
  // Applies a mode through the shared view. initial is true only for the call at start-up: it applies
  // the mode whatever was applied before and leaves the design resolution alone; any later call for
  // the mode already applied does nothing, and a change applies the launch design resolution again
  // with the resolution policy in force.
  static void setFullscreen(bool fullscreen, bool initial);
  // The mode the last setFullscreen applied; false before the first.
  static bool fullscreenApplied();
  // Test hook: forgets the mode applied, as before start-up.
  static void reset();

  // The shared view's window hook (CCEGLView::setWndProc). A mode request saves progress, then
  // switches to the mode asked for (wParam 1 full screen, 0 windowed); closing the window saves
  // progress and lets the view end the loop. Answers 0.
  static long windowProcHook(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam, bool* processed);
  // Installs windowProcHook on the shared view.
  static void install();
};
