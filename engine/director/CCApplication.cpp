#include "engine/director/CCApplication.h"

#include "engine/director/CCDirector.h"
#include "engine/director/CCFrameClock.h"
#include "engine/view/CCEGLView.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

CCApplication*& sharedInstance() {
  static CCApplication* instance = nullptr;
  return instance;
}

}  // namespace

CCApplication::CCApplication() { sharedInstance() = this; }

CCApplication::~CCApplication() {
  if (sharedInstance() == this) sharedInstance() = nullptr;
}

CCApplication* CCApplication::sharedApplication() { return sharedInstance(); }

int CCApplication::run() {
  if (!applicationDidFinishLaunching()) {
    debugLog("[CCApplication] launch failed: not running the loop");
    return 1;
  }
  CCDirector* director = CCDirector::sharedDirector();
  CCEGLView* view = director->getOpenGLView();
  if (view == nullptr) {
    debugLog("[CCApplication] the launch set no view on the director: not running the loop");
    return 1;
  }
  for (;;) {
    CCFrameClock* clock = director->getFrameClock();
    const double frameStart = clock->now();
    if (!director->mainLoop()) break;
    // Paced from the start of this iteration: a slow frame is not made up for by a short one.
    clock->sleepUntil(frameStart + director->getAnimationInterval());
  }
  director->reset();
  // Ends the window and its context with the textures, frames and programs made in it.
  if (CCEGLView* current = director->getOpenGLView()) current->end();
  return 0;
}

}  // namespace cc
