#pragma once

namespace cc {

// The game's application: subclass it, make one instance (a static object is fine: the constructor
// touches neither SDL nor GL), and call run() from main.
class CCApplication {
 public:
  // Registers this instance as the shared application.
  CCApplication();
  virtual ~CCApplication();
  CCApplication(const CCApplication&) = delete;
  CCApplication& operator=(const CCApplication&) = delete;

  static CCApplication* sharedApplication();

  // Calls applicationDidFinishLaunching, then runs the loop at most once per animation interval (1/60 s
  // by default) whatever the display rate: swap interval 0, paced on the frame clock against a running
  // deadline, so 600 frames take 10 s; a frame more than an interval late is not caught up (the
  // deadline starts again from it). Ends on a quit event, then releases the scenes, timers, caches and
  // the window; answers 0. Answers 1, with a log line, when the launch fails or sets no view.
  int run();

  // Before the first event pump: events the launch causes find the design resolution in place.
  virtual bool applicationDidFinishLaunching() = 0;
  // The window was minimised.
  virtual void applicationDidEnterBackground() {}
  // The window came back after a minimise (only then).
  virtual void applicationWillEnterForeground() {}
};

}  // namespace cc
