#pragma once
// KXPAppDelegate: the player's engine application: launch, the window's minimise and restore, and the
// teardown once the loop has ended.

#include "engine/director/CCApplication.h"

class KXPAppDelegate : public cc::CCApplication {
 public:
  KXPAppDelegate() = default;
  // Runs shutdown, which is harmless when it ran already.
  ~KXPAppDelegate() override;

  // Prepares the director and the design resolution from the general settings (orientation and screen
  // adjustment: 0 no border, 1 fixed height, 2 fixed width, any other value no border), drops the
  // progress store read at start-up (the loader reads it again once the document is complete) and runs
  // the navigator's first scene, the loading screen. A first scene that takes more than 0.4 s to build
  // marks the device slow. False, with a log line, when there is no first scene to run.
  bool applicationDidFinishLaunching() override;
  // A running game field pauses, progress is saved, the frames stop, music and effects pause.
  void applicationDidEnterBackground() override;
  // Progress is read again, the frames start, effects and music resume unless muted.
  void applicationWillEnterForeground() override;

  // Once the loop has ended, before the process does: what would otherwise reach the director from a
  // static destructor goes now. Runs once.
  void shutdown();

 private:
  bool m_shutDown = false;
};
