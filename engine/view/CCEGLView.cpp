/*
 * Owns the shared window with its OpenGL context, fits the design resolution to the frame, and
 * turns SDL events into touches, a back key and application callbacks. Both ways of making the
 * shared view end in applyPolicy, which derives scale, viewport and visible area from m_tFrameSize
 * and the requested design size; a change to either input must run it again, as windowToView works
 * from its results. pollEvents drains the queue through handleEvent, which calls the event hook
 * first and then routes to window, mode request or input handling. end undoes createWindow in
 * reverse and leaves a view that works on without a window.
 */
#include "engine/view/CCEGLView.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/director/CCApplication.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

constexpr int kDefaultWidth = 1136;
constexpr int kDefaultHeight = 640;
constexpr int kMouseTouchId = 0;

// Returns the slot itself by reference, so that callers can fill and clear it.
CCEGLView*& sharedInstance() {
  static CCEGLView* instance = nullptr;
  return instance;
}

// Infinity would pass the > 0 tests, so it is ruled out by name: applyPolicy divides by the design
// sides and by a scale taken from the frame.
bool positiveSize(float width, float height) {
  return std::isfinite(width) && std::isfinite(height) && width > 0.0f && height > 0.0f;
}

// ceil, in double, of a quotient that float rounding may push a hair above a whole number.
float ceilOfQuotient(float numerator, float denominator) {
  const double quotient = static_cast<double>(numerator) / static_cast<double>(denominator);
  // The allowance keeps 568.0000005 at 568, where a plain ceil would give 569; 568.2 still becomes
  // 569.
  return static_cast<float>(std::ceil(quotient - 1e-6));
}

}  // namespace

CCEGLView* CCEGLView::sharedOpenGLView() {
  CCEGLView*& instance = sharedInstance();
  if (instance != nullptr) return instance;
  // The slot is filled before createWindow runs, so code reached from there that asks for the
  // shared view finds this one instead of starting a second.
  instance = new CCEGLView();
  if (!instance->createWindow()) {
    debugLog("[CCEGLView] running without a window: nothing will be drawn");
    // createWindow has already undone its own steps, so a frame size is all that is lacking for
    // the coordinate methods to work.
    instance->m_tFrameSize = CCSize(static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight));
    instance->applyPolicy();
  }
  return instance;
}

CCEGLView* CCEGLView::createHeadless(const CCSize& frameSize) {
  // The old view goes first: its destructor frees what it holds, and the assignment to the slot
  // below would otherwise lose the pointer.
  purgeSharedOpenGLView();
  CCEGLView* view = new CCEGLView();
  view->m_tFrameSize = positiveSize(frameSize.width, frameSize.height)
                           ? frameSize
                           : CCSize(static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight));
  view->applyPolicy();
  sharedInstance() = view;
  return view;
}

void CCEGLView::purgeSharedOpenGLView() {
  CCEGLView*& instance = sharedInstance();
  if (instance == nullptr) return;
  CCDirector* director = CCDirector::sharedDirector();
  // The director lets go before the delete so that it keeps no dangling pointer; if it holds a
  // different view, that one stays.
  if (director->getOpenGLView() == instance) director->setOpenGLView(nullptr);
  delete instance;
  // Cleared after the destructor has run: with an empty slot, a call to sharedOpenGLView during
  // the teardown would create a new view.
  instance = nullptr;
}

CCEGLView::CCEGLView() {
  // The event queue serves headless views too: quit, mode requests and injected events.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    m_bEventsStarted = true;
    m_uModeEventType = SDL_RegisterEvents(1);
    // SDL answers -1 when no event numbers are left. This class uses 0 for "no mode event", which
    // postModeRequest and handleEvent test.
    if (m_uModeEventType == static_cast<std::uint32_t>(-1)) m_uModeEventType = 0;
  } else {
    debugLog("[CCEGLView] no SDL event queue: %s", SDL_GetError());
  }
}

// end may have been called before; its steps are guarded by the fields they clear, so a second run
// finds nothing to do.
CCEGLView::~CCEGLView() {
  end();
  if (m_bEventsStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// True means that window, context and the OpenGL 2.1 functions are all ready. A failure once video
// has started goes through end, which takes down whatever exists by then and leaves the view
// headless.
bool CCEGLView::createWindow() {
  // Closing the window is a message for the hook first; the default handling ends the loop.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    debugLog("[CCEGLView] cannot start SDL video: %s", SDL_GetError());
    return false;
  }
  // Set before the next step can fail, because end stops the video subsystem only when this is
  // true.
  m_bVideoStarted = true;
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  m_pWindow = SDL_CreateWindow(m_sViewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                               kDefaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (m_pWindow == nullptr) {
    debugLog("[CCEGLView] cannot create the window: %s", SDL_GetError());
    end();
    return false;
  }
  SDL_GLContext context = SDL_GL_CreateContext(m_pWindow);
  if (context == nullptr) {
    debugLog("[CCEGLView] cannot create an OpenGL 2.1 context: %s", SDL_GetError());
    end();
    return false;
  }
  // Stored before GLEW is tried, so that end can delete the context if loading fails.
  m_pGLContext = context;
  // Makes GLEW fetch entry points even where the driver's extension list does not mention them. It
  // must be set before glewInit.
  glewExperimental = GL_TRUE;
  const GLenum status = glewInit();
  // When SDL makes the context through EGL rather than GLX, GLEW loads every GL entry point and only
  // its GLX extension query fails; the GL calls are all we use.
  const bool loaded = status == GLEW_OK || status == GLEW_ERROR_NO_GLX_DISPLAY;
  if (!loaded || !GLEW_VERSION_2_1) {
    debugLog("[CCEGLView] OpenGL 2.1 is not available (GLEW: %s)",
             reinterpret_cast<const char*>(glewGetErrorString(status)));
    end();
    return false;
  }
  // Frames are paced by the loop's clock, never by the display.
  SDL_GL_SetSwapInterval(0);
  ccGLSetContextAvailable(true);
  // A new context starts from GL's default state, so whatever the cache remembers no longer
  // describes it.
  ccGLInvalidateStateCache();
  // Programs made without this context are inert: rebuild them in it.
  CCShaderCache::purgeSharedShaderCache();
  int width = 0;
  int height = 0;
  // The window was asked for in window units; on a HiDPI display 1136 units may be 2272 pixels,
  // and the frame counts pixels.
  SDL_GL_GetDrawableSize(m_pWindow, &width, &height);
  m_tFrameSize = CCSize(static_cast<float>(width), static_cast<float>(height));
  applyPolicy();
  return true;
}

// Works on a partly built view and can be repeated. The order is fixed: GL resources, context,
// window, video subsystem. Frame size and policy results stay as they are, so coordinates can
// still be converted afterwards.
void CCEGLView::end() {
  if (m_pGLContext != nullptr) {
    // GL objects go while their context exists.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    QuadBatch::shared().discard();
    ccGLSetContextAvailable(false);
    ccGLInvalidateStateCache();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pGLContext));
    m_pGLContext = nullptr;
  }
  if (m_pWindow != nullptr) {
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
  }
  if (m_bVideoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_bVideoStarted = false;
  }
}

// Does nothing without a window, so a loop can call it on a headless view too.
void CCEGLView::swapBuffers() {
  if (m_pWindow != nullptr && m_pGLContext != nullptr) SDL_GL_SwapWindow(m_pWindow);
}

void CCEGLView::setViewName(const char* title) {
  // A null title counts as empty, since a std::string must not be assigned from a null pointer.
  m_sViewName = title ? title : "";
  if (m_pWindow != nullptr) SDL_SetWindowTitle(m_pWindow, m_sViewName.c_str());
}

// A refused size leaves window and frame alone. Otherwise the getters show the new size on return,
// without waiting for SDL; when the window reports its change, handleWindowEvent measures the
// drawable and stores that instead, unless the window hook has processed the message.
void CCEGLView::setFrameSize(float width, float height, bool centre) {
  if (!positiveSize(width, height)) {
    debugLog("[CCEGLView] frame size %g x %g refused: sides must be above 0", static_cast<double>(width),
             static_cast<double>(height));
    return;
  }
  if (m_pWindow != nullptr) {
    SDL_SetWindowSize(m_pWindow, static_cast<int>(width), static_cast<int>(height));
    if (centre) {
      // SDL gives a negative index on failure; the first display is used then.
      const int display = std::max(0, SDL_GetWindowDisplayIndex(m_pWindow));
      SDL_SetWindowPosition(m_pWindow, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
  }
  m_tFrameSize = CCSize(width, height);
  applyPolicy();
}

// All checks come before the first assignment, so a refused call keeps the previous size and
// policy. Once a policy is set, this method cannot return the view to kResolutionUnKnown.
void CCEGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (policy == kResolutionUnKnown) return;
  if (!positiveSize(width, height)) {
    debugLog("[CCEGLView] design resolution %g x %g refused: sides must be above 0", static_cast<double>(width),
             static_cast<double>(height));
    return;
  }
  if (policy != kResolutionNoBorder && policy != kResolutionFixedHeight && policy != kResolutionFixedWidth) {
    debugLog("[CCEGLView] unknown resolution policy %d: using no border", static_cast<int>(policy));
    policy = kResolutionNoBorder;
  }
  // The request is kept apart from m_tDesignSize because applyPolicy may widen the latter.
  // Starting each resize from the widened size would carry one frame's shape into the next.
  m_tRequestedDesignSize = CCSize(width, height);
  m_ePolicy = policy;
  applyPolicy();
}

// Computes everything afresh from the frame and the request and reads no earlier result, so it can
// run any number of times. With a policy set, the requested sides are above 0, as
// setDesignResolutionSize ensures.
void CCEGLView::applyPolicy() {
  const CCSize frame = m_tFrameSize;
  if (m_ePolicy == kResolutionUnKnown) {
    // Until a policy is set, one design point is one frame pixel.
    m_tDesignSize = frame;
    m_fScale = 1.0f;
    m_tVisibleSize = frame;
    m_tVisibleOrigin = CCPointZero;
    m_tViewPort = CCRect(0.0f, 0.0f, frame.width, frame.height);
    return;
  }
  const CCSize requested = m_tRequestedDesignSize;
  const float scaleX = frame.width / requested.width;
  const float scaleY = frame.height / requested.height;
  switch (m_ePolicy) {
    case kResolutionFixedHeight:
      // A 1366 x 768 frame with a 480 x 320 request gives scale 2.4; 1366 / 2.4 is about 569.2, so
      // the design becomes 570 x 320. Rounding up makes the design cover the frame rather than
      // leave a strip at the side.
      m_fScale = scaleY;
      m_tDesignSize = CCSize(ceilOfQuotient(frame.width, m_fScale), requested.height);
      break;
    case kResolutionFixedWidth:
      m_fScale = scaleX;
      m_tDesignSize = CCSize(requested.width, ceilOfQuotient(frame.height, m_fScale));
      break;
    default:
      // A 1024 x 768 frame with a 480 x 320 request has factors of about 2.13 and 2.4. Taking 2.4
      // draws 1152 x 768, which fills the height and overhangs the width.
      m_fScale = std::max(scaleX, scaleY);
      m_tDesignSize = requested;
      break;
  }
  const CCSize drawn(m_tDesignSize.width * m_fScale, m_tDesignSize.height * m_fScale);
  // The origin is negative where the drawing overhangs: (1024 - 1152) / 2 = -64 in the no-border
  // example, and (1366 - 1368) / 2 = -1 in the fixed-height one.
  m_tViewPort =
      CCRect((frame.width - drawn.width) / 2.0f, (frame.height - drawn.height) / 2.0f, drawn.width, drawn.height);
  if (m_ePolicy == kResolutionNoBorder) {
    // The part of the design that the frame shows. In the no-border example it is 1024 / 2.4,
    // about 426.7 points wide, and starts at (480 - 426.7) / 2, about 26.7.
    m_tVisibleSize = CCSize(frame.width / m_fScale, frame.height / m_fScale);
    m_tVisibleOrigin = CCPoint((m_tDesignSize.width - m_tVisibleSize.width) / 2.0f,
                               (m_tDesignSize.height - m_tVisibleSize.height) / 2.0f);
  } else {
    // The fixed policies overhang by less than one point, from rounding up, and that is left out
    // of account here.
    m_tVisibleSize = m_tDesignSize;
    m_tVisibleOrigin = CCPointZero;
  }
}

void CCEGLView::setFullscreen(bool fullscreen) {
  if (m_pWindow == nullptr) {
    // Remembered so that isFullscreen gives back what was asked for, even with no window.
    m_bHeadlessFullscreen = fullscreen;
    return;
  }
  if (SDL_SetWindowFullscreen(m_pWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    debugLog("[CCEGLView] cannot switch to %s: %s", fullscreen ? "full screen" : "a window", SDL_GetError());
  }
}

bool CCEGLView::isFullscreen() const {
  if (m_pWindow == nullptr) return m_bHeadlessFullscreen;
  // SDL's desktop full-screen flag includes the bit of ordinary full screen, so a window in either
  // mode answers true.
  return (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

CCRect CCEGLView::getDisplayBounds() const {
  if (m_pWindow == nullptr) return CCRect(0.0f, 0.0f, 1920.0f, 1080.0f);
  // Starts at zero so that a failed query, which is just logged, still returns defined numbers.
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_pWindow)), &bounds) != 0) {
    debugLog("[CCEGLView] cannot read the display bounds: %s", SDL_GetError());
  }
  return CCRect(static_cast<float>(bounds.x), static_cast<float>(bounds.y), static_cast<float>(bounds.w),
                static_cast<float>(bounds.h));
}

void CCEGLView::setWindowPosition(int x, int y) {
  if (m_pWindow != nullptr) SDL_SetWindowPosition(m_pWindow, x, y);
}

void CCEGLView::setWindowBordered(bool bordered) {
  if (m_pWindow != nullptr) SDL_SetWindowBordered(m_pWindow, bordered ? SDL_TRUE : SDL_FALSE);
}

void CCEGLView::setWindowResizable(bool resizable) {
  if (m_pWindow != nullptr) SDL_SetWindowResizable(m_pWindow, resizable ? SDL_TRUE : SDL_FALSE);
}

void CCEGLView::postModeRequest(bool fullscreen) {
  if (m_uModeEventType == 0) {
    debugLog("[CCEGLView] no event queue for the mode request");
    return;
  }
  SDL_Event event;
  SDL_zero(event);
  event.type = m_uModeEventType;
  event.user.code = fullscreen ? 1 : 0;
  // A negative result alone is an error; 0 means that an SDL event filter dropped the event.
  if (SDL_PushEvent(&event) < 0) debugLog("[CCEGLView] cannot queue the mode request: %s", SDL_GetError());
}

// A quit event does not pass through the window hook, so unlike the window's close button it
// cannot be held back there.
void CCEGLView::postClose() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_QUIT;
  if (SDL_PushEvent(&event) < 0) debugLog("[CCEGLView] cannot queue the quit event: %s", SDL_GetError());
}

bool CCEGLView::pollEvents() {
  if (!m_bEventsStarted) return true;
  bool keepRunning = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // A quit does not break the loop: events queued behind it are still handled, and the answer is
    // remembered until the queue is empty.
    if (!handleEvent(event)) keepRunning = false;
  }
  return keepRunning;
}

bool CCEGLView::handleEvent(const SDL_Event& event) {
  // The hook is optional, and calling an empty std::function throws. It runs before the tests
  // below, so it sees quit events as well.
  if (m_eventHook) m_eventHook(event);
  if (event.type == SDL_QUIT) return false;
  if (event.type == SDL_WINDOWEVENT) return handleWindowEvent(event);
  if (m_uModeEventType != 0 && event.type == m_uModeEventType) {
    // Required by the hook's signature but not read afterwards: a mode request has no default
    // handling, so without a window hook it has no effect.
    bool processed = false;
    sendMessage(kCCWindowMessageModeRequest, event.user.code != 0 ? 1 : 0, 0, &processed);
    return true;
  }
  dispatchInput(event);
  return true;
}

// The result tells the loop whether to go on. It is false in one case, a close that the hook did
// not mark as processed.
bool CCEGLView::handleWindowEvent(const SDL_Event& event) {
  bool processed = false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int width = event.window.data1;
      int height = event.window.data2;
      // The event carries window units, so a real window is asked for its pixels. An event
      // injected into a headless view keeps its own numbers.
      if (m_pWindow != nullptr && m_pGLContext != nullptr) SDL_GL_GetDrawableSize(m_pWindow, &width, &height);
      // The width travels as an unsigned value, where a negative one would turn into a huge
      // number.
      sendMessage(kCCWindowMessageSizeChanged, static_cast<std::uintptr_t>(std::max(0, width)), height, &processed);
      // A minimised window may report no area: the frame keeps its last size.
      if (!processed && width > 0 && height > 0) {
        m_tFrameSize = CCSize(static_cast<float>(width), static_cast<float>(height));
        applyPolicy();
      }
      return true;
    }
    case SDL_WINDOWEVENT_MINIMIZED: {
      // The button may be released where this window does not see it, so the touch is ended before
      // the application goes to the background.
      cancelMouseTouch();
      sendMessage(kCCWindowMessageMinimized, 0, 0, &processed);
      // A repeated minimise event must not send the application to the background twice.
      if (!m_bMinimized) {
        m_bMinimized = true;
        if (CCApplication* application = CCApplication::sharedApplication()) {
          application->applicationDidEnterBackground();
        }
      }
      return true;
    }
    case SDL_WINDOWEVENT_MAXIMIZED:
      sendMessage(kCCWindowMessageMaximized, 0, 0, &processed);
      enterForeground();
      return true;
    case SDL_WINDOWEVENT_RESTORED:
      sendMessage(kCCWindowMessageRestored, 0, 0, &processed);
      enterForeground();
      return true;
    case SDL_WINDOWEVENT_SHOWN:
      enterForeground();
      return true;
    case SDL_WINDOWEVENT_CLOSE:
      sendMessage(kCCWindowMessageClose, 0, 0, &processed);
      return processed;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      cancelMouseTouch();
      return true;
    default:
      return true;
  }
}

void CCEGLView::enterForeground() {
  // Only the way back from a minimise: each call reloads progress and resumes audio.
  if (!m_bMinimized) return;
  // Cleared before the callback, so a restore followed by a shown event brings the application
  // forward once.
  m_bMinimized = false;
  if (CCApplication* application = CCApplication::sharedApplication()) {
    application->applicationWillEnterForeground();
  }
}

long CCEGLView::sendMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam, bool* processed) {
  // Without a hook *processed is left alone; callers start it at false, so their default handling
  // runs.
  if (!m_wndProc) return 0;
  return m_wndProc(message, wParam, lParam, processed);
}

// Example: a 512 x 384 unit window with a 1024 x 768 pixel frame, scale 2.4 and viewport x of -64.
// The mouse at (256, 192) is pixel (512, 384), which gives ((512 + 64) / 2.4, 384 / 2.4) = (240,
// 160), the centre of a 480 x 320 design.
CCPoint CCEGLView::windowToView(float x, float y) const {
  // Mouse positions are in window units; the frame is in drawable pixels (more of them on HiDPI).
  float pixelsPerUnitX = 1.0f;
  float pixelsPerUnitY = 1.0f;
  if (m_pWindow != nullptr) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_pWindow, &windowWidth, &windowHeight);
    // With an empty window the factors stay at 1, which avoids dividing by zero.
    if (windowWidth > 0 && windowHeight > 0) {
      pixelsPerUnitX = m_tFrameSize.width / static_cast<float>(windowWidth);
      pixelsPerUnitY = m_tFrameSize.height / static_cast<float>(windowHeight);
    }
  }
  // The viewport rect is measured from the lower left; view space starts at its top.
  const float viewportTop = m_tFrameSize.height - (m_tViewPort.origin.y + m_tViewPort.size.height);
  return CCPoint((x * pixelsPerUnitX - m_tViewPort.origin.x) / m_fScale, (y * pixelsPerUnitY - viewportTop) / m_fScale);
}

void CCEGLView::dispatchInput(const SDL_Event& event) {
  CCDirector* director = CCDirector::sharedDirector();
  CCTouchDispatcher* touches = director->getTouchDispatcher();
  // The mouse is touch 0 while the left button is down; the dispatcher knows whether it is.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A second press during an active touch is dropped, so a touch begins once before it ends.
      if (event.button.button != SDL_BUTTON_LEFT || touches->isTouchActive(kMouseTouchId)) return;
      touches->handleTouchBegan(kMouseTouchId,
                                windowToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return;
    case SDL_MOUSEMOTION:
      if (!touches->isTouchActive(kMouseTouchId)) return;
      touches->handleTouchMoved(kMouseTouchId,
                                windowToView(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return;
    case SDL_MOUSEBUTTONUP:
      // After a cancelled touch the late release of the button is ignored, so the touch is not
      // ended a second time.
      if (event.button.button != SDL_BUTTON_LEFT || !touches->isTouchActive(kMouseTouchId)) return;
      touches->handleTouchEnded(kMouseTouchId,
                                windowToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return;
    case SDL_KEYDOWN: {
      CCKeypadDispatcher* keypad = director->getKeypadDispatcher();
      // A held key repeats: back is sent once per press.
      if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0 && !keypad->isEscapeKeyBound()) {
        keypad->dispatchKeypadMSG(kTypeBackClicked);
      }
      return;
    }
    default:
      return;
  }
}

void CCEGLView::cancelMouseTouch() {
  CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
  if (touches->isTouchActive(kMouseTouchId)) touches->handleTouchCancelled(kMouseTouchId);
}

}  // namespace cc
