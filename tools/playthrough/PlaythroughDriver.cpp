/*
 * Plays a script into the running player and checks the result, on a clock that counts sixtieths
 * of a second instead of reading real time. The director's wait after a frame arrives in
 * sleepUntil, which moves the clock and calls frameEnded: window system answers first, then the
 * screen report, planned mouse events and the steps now due. A step either pushes SDL events,
 * which the player meets in a later event pump, or compares the player's state at once. m_nextStep
 * marks how far the script got, and m_ending stops further steps after a failure or quit. install
 * belongs before the loop, finish after it.
 */
#include "tools/playthrough/PlaythroughDriver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGL.h"
#include "engine/view/CCEGLView.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/screens/KXPScreenUi.h"

using namespace cc;

namespace {

constexpr int kFramesPerSecond = 60;
// The mouse of the events the driver sends; the window system's own mouse is another one.
constexpr Uint32 kDriverMouse = 0x504c4159;
// A press and its release are this many frames apart.
constexpr int kTapFrames = 2;

SDL_Window* window() { return CCEGLView::sharedOpenGLView()->getWindow(); }

std::string shown(const std::string& key) { return key.empty() ? std::string("none") : key; }

// The keys of the running screen and of the overlay above it ("" when there is none).
void runningScreenKeys(std::string& screen, std::string& overlay) {
  // Cleared first, so the early return leaves both empty instead of holding the caller's old keys.
  screen.clear();
  overlay.clear();
  KXPScreen* running = KXPScreen::runningScreen();
  if (running == nullptr) return;
  screen = running->screenKey();
  if (auto* field = dynamic_cast<KXPScreenScene*>(running)) {
    if (KXPScreenUi* ui = field->overlay()) overlay = ui->screenKey();
  }
}

// The window system's answers to this frame's requests (a new size, full screen) reach the event queue
// now, before anything the script sends: however busy the machine, the next frame sees them.
void settleWindowSystem() {
  SDL_Window* sdlWindow = window();
  if (sdlWindow == nullptr) return;
  SDL_SysWMinfo info;
  // SDL compares this version with its own before it fills the structure, so it has to be set
  // before the call below.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(sdlWindow, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    // XSync returns once the X server has handled every request sent so far. False keeps the
    // events that arrived meanwhile; True would throw away the very answers wanted here.
    XSync(info.info.x11.display, False);
  }
  SDL_PumpEvents();
}

// The test display is shared: other programs' windows come and go, take the focus and cross the
// pointer. The run sees only the input the script sends, and no focus change (a lost focus would
// cancel a tap half way).
int SDLCALL onlyScriptInput(void* unused, SDL_Event* event) {
  (void)unused;
  // Returning 0 drops an event. SDL runs the filter on events given to SDL_PushEvent as well,
  // which is why pushMouse has to mark its events with kDriverMouse.
  switch (event->type) {
    case SDL_MOUSEMOTION:
      return event->motion.which == kDriverMouse ? 1 : 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event->button.which == kDriverMouse ? 1 : 0;
    case SDL_MOUSEWHEEL:
      return 0;
    case SDL_WINDOWEVENT:
      switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
          return 0;
        // Size changes and the close request still pass: the resize and quit steps depend on them.
        default:
          return 1;
      }
    // Among the rest are the keys and pad events of the script and the SDL_QUIT that ends a failed
    // run.
    default:
      return 1;
  }
}

}  // namespace

// The script is kept by reference, so it must outlive the driver.
PlaythroughDriver::PlaythroughDriver(const PlaythroughScript& script, std::FILE* out, std::string screenshotFolder)
    : m_script(script), m_out(out), m_screenshotFolder(std::move(screenshotFolder)) {}

// Call it once the view exists, since the checks below ask the view for its state. The director is
// handed this object's address, so the driver has to stay alive while the loop runs.
void PlaythroughDriver::install() {
  CCDirector::sharedDirector()->setFrameClock(this);
  // Setting a filter also discards the events already queued, so the quit below has to be pushed
  // after this line.
  SDL_SetEventFilter(&onlyScriptInput, nullptr);
  // Whether the window has the keyboard focus is the shared display's business, not the script's; SDL
  // reads no pad of a window without it unless told to.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  if (view->isHeadless() || !view->isOpenGLReady()) {
    std::fprintf(m_out, "FAIL: the player has no window with OpenGL 2.1 (a play-through needs a display)\n");
    std::fflush(m_out);
    m_failed = true;
    // With m_ending set no step runs, and m_failed keeps finish from adding a second failure for
    // the first step left over.
    m_ending = true;
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

double PlaythroughDriver::now() { return static_cast<double>(m_ticks) / kFramesPerSecond; }

// Instead of waiting, jumps the clock to the first whole tick at or after the time asked for, then
// does the work of the frame. The clock never runs backwards: a time already past leaves m_ticks
// alone, but the frame still counts as ended.
void PlaythroughDriver::sleepUntil(double time) {
  // The small amount taken off absorbs rounding in the product. If 0.05 s times 60 came out a hair
  // above 3, a plain ceil would give 4 and the clock would skip a tick; here it stays 3.
  const long long target = static_cast<long long>(std::ceil(time * kFramesPerSecond - 1e-6));
  if (target > m_ticks) m_ticks = target;
  frameEnded(static_cast<int>(CCDirector::sharedDirector()->getTotalFrames()));
}

// The order matters: reports show the state the frame ended with, and releases planned earlier go
// out before a new step can press again.
void PlaythroughDriver::frameEnded(int frame) {
  m_lastFrame = frame;
  settleWindowSystem();
  reportScreens(frame);
  // Events of earlier steps (releases, drag moves) due now, in the order they were planned.
  std::vector<PendingEvent> due;
  // Taken out of m_pending before anything is sent, without changing their order. The comparison
  // is "at or before", so an event whose frame number was skipped still goes out.
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (it->frame <= frame) {
      due.push_back(*it);
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingEvent& event : due) {
    // Planned events hold design points and are converted only now, so a window resized between
    // press and release still gets the right position.
    pushMouse(event.kind, event.x, event.y, m_lastMouseX, m_lastMouseY);
    m_lastMouseX = event.x;
    m_lastMouseY = event.y;
  }
  const std::vector<PlaythroughStep>& steps = m_script.steps;
  // Runs all steps due, several in one frame if need be. Steps are taken strictly in list order,
  // so one with a later frame holds back those behind it. The index moves on before the step runs:
  // a failing step counts as reached.
  while (!m_ending && m_nextStep < steps.size() && steps[m_nextStep].frame <= frame) {
    runStep(steps[m_nextStep++], frame);
  }
}

void PlaythroughDriver::reportScreens(int frame) {
  std::string screen;
  std::string overlay;
  runningScreenKeys(screen, overlay);
  // m_screen starts with a value meant to match no key, so the first frame is reported even when
  // no screen is running.
  if (screen == m_screen && overlay == m_overlay) return;
  m_screen = screen;
  m_overlay = overlay;
  std::fprintf(m_out, "frame %d: screen %s", frame, shown(screen).c_str());
  if (!overlay.empty()) std::fprintf(m_out, " overlay %s", overlay.c_str());
  std::fputc('\n', m_out);
  std::fflush(m_out);
}

void PlaythroughDriver::fail(const PlaythroughStep& step, const std::string& message) {
  std::fprintf(m_out, "FAIL line %d (frame %d): %s\n", step.line, step.frame, message.c_str());
  std::fflush(m_out);
  m_failed = true;
  // The quit is pushed once, however many failures are reported.
  if (!m_ending) {
    m_ending = true;
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

void PlaythroughDriver::runStep(const PlaythroughStep& step, int frame) {
  using Kind = PlaythroughStep::Kind;
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  switch (step.kind) {
    case Kind::kTap:
      pushMouse(SDL_MOUSEBUTTONDOWN, step.x1, step.y1, m_lastMouseX, m_lastMouseY);
      m_lastMouseX = step.x1;
      m_lastMouseY = step.y1;
      // A tap on frame 100 is released on frame 102, so the player has run a frame with the button
      // down before it comes up.
      m_pending.push_back(PendingEvent{frame + kTapFrames, SDL_MOUSEBUTTONUP, step.x1, step.y1});
      return;
    case Kind::kDrag: {
      pushMouse(SDL_MOUSEBUTTONDOWN, step.x1, step.y1, m_lastMouseX, m_lastMouseY);
      m_lastMouseX = step.x1;
      m_lastMouseY = step.y1;
      // One move per frame, evenly spaced. From x 100 to 200 in 4 frames the moves go to 125, 150,
      // 175 and 200 on the four frames after the press, and the release follows on the fifth. With
      // 0 frames there are no moves and the release comes one frame after the press.
      for (int i = 1; i <= step.frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(step.frames);
        m_pending.push_back(PendingEvent{frame + i, SDL_MOUSEMOTION, step.x1 + (step.x2 - step.x1) * t,
                                         step.y1 + (step.y2 - step.y1) * t});
      }
      m_pending.push_back(PendingEvent{frame + step.frames + 1, SDL_MOUSEBUTTONUP, step.x2, step.y2});
      return;
    }
    case Kind::kKeyDown:
      pushKey(SDL_KEYDOWN, step.text, step);
      return;
    case Kind::kKeyUp:
      pushKey(SDL_KEYUP, step.text, step);
      return;
    case Kind::kScreenshot: {
      const std::string path =
          !step.text.empty() && step.text[0] == '/' ? step.text : m_screenshotFolder + "/" + step.text;
      std::string error;
      if (!saveScreenshot(path, error)) {
        fail(step, "screenshot " + path + ": " + error);
        return;
      }
      std::fprintf(m_out, "frame %d: screenshot %s\n", frame, path.c_str());
      std::fflush(m_out);
      return;
    }
    case Kind::kExpectScreen: {
      std::string screen;
      std::string overlay;
      runningScreenKeys(screen, overlay);
      // The overlay is compared only when the script named one; otherwise any overlay, or none, is
      // accepted.
      if (screen != step.text || (step.checkOverlay && overlay != step.overlay)) {
        std::string message = "expected screen " + shown(step.text);
        if (step.checkOverlay) message += " overlay " + shown(step.overlay);
        message += ", running: screen " + shown(screen) + " overlay " + shown(overlay);
        fail(step, message);
      }
      return;
    }
    case Kind::kExpectSound: {
      bool found = false;
      for (const AudioRecord& record : AudioEngine::getRecords()) {
        // Only records of something starting count, and the text may match any part of the path.
        if ((record.kind == AudioRecord::kPlay || record.kind == AudioRecord::kMusicPlay) &&
            record.path.find(step.text) != std::string::npos) {
          found = true;
        }
      }
      // Cleared whether found or not, so one start cannot satisfy two expectations. Two sound
      // steps on the same frame therefore cannot both be met: the second finds the list empty.
      AudioEngine::clearRecords();
      if (!found) fail(step, "no sound or music of a file containing \"" + step.text + "\" started");
      return;
    }
    case Kind::kExpectDesign:
    case Kind::kExpectFrame: {
      const CCSize size = step.kind == Kind::kExpectDesign ? view->getDesignResolutionSize() : view->getFrameSize();
      // Sizes are floats in the view; rounding lets 1279.6 pass for 1280.
      if (std::lround(size.width) != step.width || std::lround(size.height) != step.height) {
        fail(step, std::string(step.kind == Kind::kExpectDesign ? "design resolution" : "frame size") + " is " +
                       std::to_string(std::lround(size.width)) + " x " + std::to_string(std::lround(size.height)) +
                       ", expected " + std::to_string(step.width) + " x " + std::to_string(step.height));
      }
      return;
    }
    // Getting here means the loop has gone on to this step's frame. The good outcome is handled in
    // finish, when the step was never reached.
    case Kind::kExpectExited:
      fail(step, "the player is still running");
      return;
    case Kind::kResize:
      // This only asks for the size, in window units. The answer is collected by
      // settleWindowSystem after a later frame, so a size expectation belongs on a later frame
      // too.
      if (SDL_Window* sdlWindow = window()) SDL_SetWindowSize(sdlWindow, step.width, step.height);
      return;
    case Kind::kRss: {
      const long kib = residentKiB();
      // Stored before the base is looked up; a label used again replaces its earlier value.
      m_rss[step.text] = kib;
      std::fprintf(m_out, "frame %d: rss %s %ld KiB", frame, step.text.c_str(), kib);
      // A negative limit means measure and print only.
      if (step.limitKiB >= 0) {
        const auto base = m_rss.find(step.baseLabel);
        if (base == m_rss.end()) {
          std::fputc('\n', m_out);
          fail(step, "no rss step labelled " + step.baseLabel + " before this one");
          return;
        }
        std::fprintf(m_out, " (%+ld KiB since %s)", kib - base->second, step.baseLabel.c_str());
        std::fputc('\n', m_out);
        // Growth equal to the limit passes: from 100000 to 104096 KiB is 4096, which a limit of
        // 4096 allows and 4095 does not.
        if (kib - base->second > step.limitKiB) {
          fail(step, "resident memory grew by " + std::to_string(kib - base->second) + " KiB since " +
                         step.baseLabel + ", more than " + std::to_string(step.limitKiB));
        }
      } else {
        std::fputc('\n', m_out);
      }
      std::fflush(m_out);
      return;
    }
    case Kind::kQuit:
      m_ending = true;
      // Sends the window's close request rather than the SDL_QUIT of a failure, so the run ends
      // the way it does when the window is closed.
      pushWindowClose();
      return;
    case Kind::kPadPlug:
    case Kind::kPadUnplug:
    case Kind::kPadDown:
    case Kind::kPadUp:
    case Kind::kPadAxis:
      padStep(step);
      return;
  }
}

// The pad is one of SDL's virtual game controllers: its buttons and axes change at the next event pump,
// which sends the player the same events as a real pad's.
void PlaythroughDriver::padStep(const PlaythroughStep& step) {
  using Kind = PlaythroughStep::Kind;
  if (step.kind == Kind::kPadPlug) {
    if (m_pad != nullptr) {
      fail(step, "a pad is plugged in already");
      return;
    }
    // With as many axes and buttons as SDL's controller enums have, and no hats, an enum value
    // serves directly as the index in the set calls below. The d-pad is therefore four buttons.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    m_pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (m_pad == nullptr) fail(step, std::string("no virtual pad: ") + SDL_GetError());
    return;
  }
  if (m_pad == nullptr) {
    fail(step, "no pad is plugged in");
    return;
  }
  switch (step.kind) {
    case Kind::kPadUnplug: {
      // Read before the close, after which the handle is no longer valid.
      const SDL_JoystickID id = SDL_JoystickInstanceID(m_pad);
      SDL_JoystickClose(m_pad);
      m_pad = nullptr;
      for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        // Detaching takes a device index, and indices shift as devices come and go, so the pad is
        // found again by its instance id.
        if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
      }
      return;
    }
    case Kind::kPadDown:
    case Kind::kPadUp: {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(step.text.c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        fail(step, "no pad button is named \"" + step.text + "\" (a, b, x, y, dpup, dpdown, start ...)");
        return;
      }
      SDL_JoystickSetVirtualButton(m_pad, button, step.kind == Kind::kPadDown ? 1 : 0);
      return;
    }
    case Kind::kPadAxis: {
      const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(step.text.c_str());
      if (axis == SDL_CONTROLLER_AXIS_INVALID) {
        fail(step, "no pad axis is named \"" + step.text + "\" (leftx, lefty, rightx, righty ...)");
        return;
      }
      // For this step x1 carries the axis value, not a position. It must lie within -32768 to
      // 32767, and a fraction is dropped.
      SDL_JoystickSetVirtualAxis(m_pad, axis, static_cast<Sint16>(step.x1));
      return;
    }
    default:
      return;
  }
}

// Judges the first step not reached. None left is a success, and after a failure the leftover
// steps are not reported, since the run was cut short on purpose.
void PlaythroughDriver::finish() {
  if (m_nextStep >= m_script.steps.size()) return;
  const PlaythroughStep& step = m_script.steps[m_nextStep];
  if (step.kind == PlaythroughStep::Kind::kExpectExited) {
    std::fprintf(m_out, "frame %d: the player ended\n", m_lastFrame);
    std::fflush(m_out);
    return;
  }
  if (!m_failed) {
    std::fprintf(m_out, "FAIL line %d (frame %d): the player ended at frame %d, before this step\n", step.line,
                 step.frame, m_lastFrame);
    std::fflush(m_out);
    m_failed = true;
  }
}

void PlaythroughDriver::designToWindow(float x, float y, int& windowX, int& windowY) {
  const CCEGLView* view = CCEGLView::sharedOpenGLView();
  const CCSize frame = view->getFrameSize();
  const CCRect viewport = view->getViewPortRect();
  const float scale = view->getScaleX();
  // Design points, y up, to view points (y down from the top of the design area), to frame pixels from
  // the top left, to window units.
  const float viewY = view->getDesignResolutionSize().height - y;
  // The viewport's origin is measured from the bottom, so this is the gap above it. In a frame 700
  // high, a viewport 640 high starting at 20 leaves 40 on top.
  const float viewportTop = frame.height - (viewport.origin.y + viewport.size.height);
  const float pixelX = x * scale + viewport.origin.x;
  const float pixelY = viewY * scale + viewportTop;
  float unitsPerPixelX = 1.0f;
  float unitsPerPixelY = 1.0f;
  if (SDL_Window* sdlWindow = window()) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    if (frame.width > 0.0f && frame.height > 0.0f && width > 0 && height > 0) {
      // A window's size in SDL units can differ from its pixels on high-density displays. A 1280
      // pixel frame in a 640 unit window gives 0.5, so pixel 300 becomes unit 150. Without a
      // window or with an empty size the factor stays 1.
      unitsPerPixelX = static_cast<float>(width) / frame.width;
      unitsPerPixelY = static_cast<float>(height) / frame.height;
    }
  }
  windowX = static_cast<int>(std::lround(pixelX * unitsPerPixelX));
  windowY = static_cast<int>(std::lround(pixelY * unitsPerPixelY));
}

void PlaythroughDriver::pushMouse(int type, float x, float y, float previousX, float previousY) {
  int windowX = 0;
  int windowY = 0;
  designToWindow(x, y, windowX, windowY);
  int previousWindowX = 0;
  int previousWindowY = 0;
  designToWindow(previousX, previousY, previousWindowX, previousWindowY);
  SDL_Event event;
  SDL_zero(event);
  event.type = static_cast<Uint32>(type);
  const Uint32 windowId = window() != nullptr ? SDL_GetWindowID(window()) : 0;
  if (type == SDL_MOUSEMOTION) {
    event.motion.which = kDriverMouse;
    event.motion.windowID = windowId;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = windowX;
    event.motion.y = windowY;
    // The difference of two rounded positions, not a rounded difference, so the relative moves of
    // a drag add up to exactly the distance between its ends.
    event.motion.xrel = windowX - previousWindowX;
    event.motion.yrel = windowY - previousWindowY;
  } else {
    event.button.which = kDriverMouse;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = windowX;
    event.button.y = windowY;
  }
  SDL_PushEvent(&event);
}

// A pushed event does not change SDL's own keyboard state, and its modifiers stay zero: a held
// Shift is not seen in a following key's event.
void PlaythroughDriver::pushKey(int type, const std::string& name, const PlaythroughStep& step) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) {
    fail(step, "no key is named \"" + name + "\" (SDL key names: Escape, Space, Return, Left, A, F1 ...)");
    return;
  }
  SDL_Event event;
  SDL_zero(event);
  event.type = static_cast<Uint32>(type);
  event.key.windowID = window() != nullptr ? SDL_GetWindowID(window()) : 0;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

void PlaythroughDriver::pushWindowClose() {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = window() != nullptr ? SDL_GetWindowID(window()) : 0;
  SDL_PushEvent(&event);
}

bool PlaythroughDriver::saveScreenshot(const std::string& path, std::string& error) const {
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  if (!view->isOpenGLReady()) {
    error = "no OpenGL context";
    return false;
  }
  const int width = static_cast<int>(std::lround(view->getFrameSize().width));
  const int height = static_cast<int>(std::lround(view->getFrameSize().height));
  if (width <= 0 || height <= 0) {
    error = "the frame has no area";
    return false;
  }
  // The frame just shown. Mesa's software rasteriser (the GL of the test display) keeps the back
  // buffer through the swap, while reading the front of an X window gives nothing there; drawing the
  // scene again instead would run the loading screen's loader an extra time.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glReadBuffer(GL_BACK);
  // Rows must follow each other without padding, as the flip below steps by width times 4. An
  // alignment of 8 would pad rows of odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom up; a picture's top down. Blending leaves partial alpha behind: the screen is
  // opaque.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y) {
    unsigned char* target = flipped.data() + static_cast<size_t>(y) * row;
    const unsigned char* source = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    for (size_t i = 0; i < row; i += 4) {
      target[i] = source[i];
      target[i + 1] = source[i + 1];
      target[i + 2] = source[i + 2];
      target[i + 3] = 255;
    }
  }
  // ABGR8888 names the channels from the highest bits down, which on a little-endian machine is R,
  // G, B, A in memory, as read from GL. The surface borrows the pixels without copying, so flipped
  // has to outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), width, height, 32,
                                                            static_cast<int>(row), SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const int saved = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

long PlaythroughDriver::residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  // The first two numbers are the total and the resident size, both in pages. -1 stands for a file
  // that could not be read.
  if (!(statm >> pages >> resident)) return -1;
  // With 4096 byte pages each counts 4 KiB, so 25600 resident pages give 102400.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
