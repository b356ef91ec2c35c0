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
  // Frames keep to a running deadline, one interval after the last, so that the sleep's overshoot
  // comes out of the next wait instead of adding up (paced from each iteration's start, the loop ran
  // at about 59.5 frames per second and game time, one physics step per frame, fell behind).
  CCFrameClock* clock = director->getFrameClock();
  double deadline = clock->now();
  for (;;) {
    if (!director->mainLoop()) break;
    // A tick may install another clock: its times do not compare with the old one's.
    if (director->getFrameClock() != clock) {
      clock = director->getFrameClock();
      deadline = clock->now();
    }
    const double interval = director->getAnimationInterval();
    deadline += interval;
    // A frame that ends more than a whole interval late (a load, a stall) moves the deadline to now:
    // the frames missed meanwhile are dropped, not run back to back.
    const double now = clock->now();
    if (now > deadline + interval) deadline = now;
    clock->sleepUntil(deadline);
  }
  director->reset();
  // Ends the window and its context with the textures, frames and programs made in it.
  if (CCEGLView* current = director->getOpenGLView()) current->end();
  return 0;
}

}  // namespace cc
