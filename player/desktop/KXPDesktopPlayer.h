#pragma once
// The player's start-up on the desktop: the game's general settings, saved progress, the window and
// its modes, then the application loop, and the teardown after it.

#include <cstdio>
#include <functional>

class KXPAppDelegate;

class KXPDesktopPlayer {
 public:
  struct Options {
    // Runs once every start-up step is done, right before the loop (the play-through tool installs
    // its frame clock and its driver here).
    std::function<void()> beforeLoop;
  };

  // Runs the game of the resource root (the working directory, or the executable's folder when that
  // has no data/) with the application given: the player's seams, the general settings alone, the
  // progress store, the window titled after the game in its saved mode, the start line, the window
  // hook and icon, the input path, then the application loop. After it progress is saved (the loop
  // also ends on a quit that no window message announced), and the application, the models, the
  // window and the audio are torn down in that order, so no static destructor finds a dead window or
  // director. Answers the loop's exit code, or 1 (with a message on standard error) when there is no
  // readable general-settings file.
  static int run(KXPAppDelegate& application, const Options& options);

  // The stand-in client's start line: the literal text "Steam Started: %b" and the digit, no line end,
  // flushed (the text stays unformatted: %b is a conversion of this C library).
  static void writeSteamLine(std::FILE* out, bool started);

  // Where keyboard and gamepad events reach the game: the view's event hook, which sees every SDL event
  // before the view, feeds the run's CaptureObject. The view itself turns the mouse into touches; the
  // keypad's back that Escape sends reaches the running screen through the shared input controller's
  // keypad registration, made here.
  static void installInputPath();
};
