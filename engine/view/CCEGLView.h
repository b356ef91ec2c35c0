#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/CCGeometry.h"

struct SDL_Window;
union SDL_Event;

namespace cc {

// How the design resolution maps onto the frame (s = frame / design per axis):
// no border scales by the larger factor and crops, centred; fixed height scales by the height factor
// and widens the design to fill the frame; fixed width does the same across. The values match the
// game's screen-adjustment codes.
enum ResolutionPolicy : int {
  kResolutionUnKnown = -1,
  kResolutionNoBorder = 0,
  kResolutionFixedHeight = 1,
  kResolutionFixedWidth = 2,
};

// Window messages handed to the hook installed with setWndProc.
enum CCWindowMessage : unsigned int {
  kCCWindowMessageModeRequest = 1,  // wParam 1: full screen wanted, 0: windowed (postModeRequest)
  kCCWindowMessageSizeChanged = 2,  // wParam, lParam: the new drawable width and height in pixels
  kCCWindowMessageMaximized = 3,
  kCCWindowMessageRestored = 4,
  kCCWindowMessageMinimized = 5,
  kCCWindowMessageClose = 6,  // the window's close button
};

// Answers 0 by convention. Setting *processed skips the view's default handling of the message: for a
// size change, taking the new frame size and applying the design resolution again; for close, ending
// the loop. Minimise and restore reach the application callbacks whatever the hook answers.
typedef std::function<long(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam, bool* processed)>
    CCWindowProcHook;
// Sees every SDL event before the view handles it (keyboard and controller input for the game).
typedef std::function<void(const SDL_Event& event)> CCEventHook;

// The window and its GL context (SDL2, OpenGL 2.1 compatibility, GLEW), or a headless view with
// neither, in which everything but drawing works. Frame size = the drawable in pixels.
class CCEGLView {
 public:
  // The shared view; the first call makes an SDL window with its GL context. When that fails it logs
  // and the view is headless.
  static CCEGLView* sharedOpenGLView();
  // Engine addition: makes the shared view a headless one with this frame size (tests, tools). SDL's
  // event queue works; there is no window and no GL. Replaces any shared view.
  static CCEGLView* createHeadless(const CCSize& frameSize = CCSize(1136.0f, 640.0f));
  // Engine addition: ends and deletes the shared view, and detaches it from the director.
  static void purgeSharedOpenGLView();

  ~CCEGLView();
  CCEGLView(const CCEGLView&) = delete;
  CCEGLView& operator=(const CCEGLView&) = delete;

  bool isOpenGLReady() const { return m_pGLContext != nullptr; }
  // Engine addition.
  bool isHeadless() const { return m_pWindow == nullptr; }
  // Destroys the window and the context, with the textures, frames and programs made in it; the view
  // goes on headless.
  void end();
  void swapBuffers();

  // Engine addition: the window (null when headless), for window modes and the icon.
  SDL_Window* getWindow() const { return m_pWindow; }
  void setViewName(const char* title);
  const std::string& getViewName() const { return m_sViewName; }

  // Resizes the window to w x h pixels, centred on its display unless centre is false (engine
  // addition), and applies the design resolution again. A side of 0 or less is refused with a log line.
  void setFrameSize(float width, float height, bool centre = true);
  const CCSize& getFrameSize() const { return m_tFrameSize; }
  // Has no effect.
  void setFrameZoomFactor(float zoomFactor) { (void)zoomFactor; }

  // Applies a design resolution (points) under a policy. kResolutionUnKnown does nothing (re-applying
  // before any policy was set); other values outside the three policies give no border. A side of 0
  // or less is refused with a log line.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  ResolutionPolicy getResolutionPolicy() const { return m_ePolicy; }
  // The design size in force: the requested one, widened (fixed height) or heightened (fixed width).
  const CCSize& getDesignResolutionSize() const { return m_tDesignSize; }
  float getScaleX() const { return m_fScale; }
  float getScaleY() const { return m_fScale; }
  CCSize getVisibleSize() const { return m_tVisibleSize; }
  CCPoint getVisibleOrigin() const { return m_tVisibleOrigin; }
  // In frame pixels from the lower left; may reach past the frame (no border).
  CCRect getViewPortRect() const { return m_tViewPort; }

  // Engine additions for the window modes. Full screen covers the window's display without changing
  // the video mode; the frame follows when the window reports its new size.
  void setFullscreen(bool fullscreen);
  bool isFullscreen() const;
  // The whole display holding the window, in screen coordinates; 1920 x 1080 at (0, 0) when headless.
  CCRect getDisplayBounds() const;
  void setWindowPosition(int x, int y);
  void setWindowBordered(bool bordered);
  void setWindowResizable(bool resizable);

  void setWndProc(CCWindowProcHook hook) { m_wndProc = std::move(hook); }
  // Engine addition.
  void setEventHook(CCEventHook hook) { m_eventHook = std::move(hook); }
  // Engine additions: queue a mode request (handed to the hook at the next event pump) or a quit event
  // (the loop ends at the next pump); both return at once.
  void postModeRequest(bool fullscreen);
  void postClose();

  // The loop's event step: handles every queued event. False once a quit arrived.
  bool pollEvents();
  // Engine addition: handles one event as the pump does; false for a quit.
  bool handleEvent(const SDL_Event& event);

  // Engine addition: a window position (SDL mouse coordinates: from the top left of the window, in
  // window units) in view space: design points from the top left of the drawn area, y down.
  CCPoint windowToView(float x, float y) const;

 private:
  CCEGLView();
  [[nodiscard]] bool createWindow();
  void applyPolicy();
  long sendMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam, bool* processed);
  bool handleWindowEvent(const SDL_Event& event);
  void enterForeground();
  // The mouse as touch 0 and Escape as the keypad's back; keyboard and controllers reach the game
  // through the event hook.
  void dispatchInput(const SDL_Event& event);
  // The mouse touch in progress ends as cancelled (focus lost, minimised).
  void cancelMouseTouch();

  SDL_Window* m_pWindow = nullptr;
  void* m_pGLContext = nullptr;   // SDL_GLContext
  bool m_bVideoStarted = false;   // SDL video subsystem started by this view
  bool m_bEventsStarted = false;  // SDL events subsystem started by this view
  bool m_bHeadlessFullscreen = false;
  bool m_bMinimized = false;
  std::uint32_t m_uModeEventType = 0;
  std::string m_sViewName;

  CCSize m_tFrameSize;
  CCSize m_tRequestedDesignSize;  // as last passed to setDesignResolutionSize
  CCSize m_tDesignSize;
  ResolutionPolicy m_ePolicy = kResolutionUnKnown;
  float m_fScale = 1.0f;
  CCSize m_tVisibleSize;
  CCPoint m_tVisibleOrigin;
  CCRect m_tViewPort;

  CCWindowProcHook m_wndProc;
  CCEventHook m_eventHook;
};

}  // namespace cc
