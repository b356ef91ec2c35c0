#pragma once
// The play-through tool's scripts: frame-numbered steps and rules on the player's output, read from
// text. The format is described in main.cpp.

#include <string>
#include <vector>

struct PlaythroughStep {
  enum class Kind {
    kTap,           // a press and, two frames later, a release at (x1, y1)
    kDrag,          // a press at (x1, y1), moves to (x2, y2) over `frames` frames, a release
    kKeyDown,       // text: an SDL key name
    kKeyUp,
    kScreenshot,    // text: the PNG file
    kExpectScreen,  // text: the running screen's key; overlay: the overlay's key ("" none) when checkOverlay
    kExpectDesign,  // width x height: the design resolution in force, in points
    kExpectFrame,   // width x height: the frame (drawable) size, in pixels
    kExpectExited,  // the player has ended by this frame
    kExpectSound,   // text: part of the file of a sound or music started since the last such check
    kResize,        // width x height: the window's new size, in window units
    kRss,           // text: a label; the resident memory is printed, and checked when limitKiB >= 0
    kQuit,          // the window is closed
    kPadPlug,       // a virtual gamepad is plugged in (one at a time)
    kPadUnplug,     // and unplugged
    kPadDown,       // text: an SDL game-controller button name: a, b, x, y, dpup, start ...
    kPadUp,
    kPadAxis,       // text: an SDL game-controller axis name (leftx, lefty ...); x1: its value, -32768 to 32767
  };

  Kind kind = Kind::kQuit;
  int frame = 0;  // at 60 per second; the step acts once that frame has been drawn
  int line = 0;   // in the script, for messages
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;  // design points from the lower left
  int frames = 0;
  int width = 0, height = 0;
  std::string text;
  bool checkOverlay = false;
  std::string overlay;
  std::string baseLabel;  // kRss: the earlier label the growth is measured from
  long limitKiB = -1;     // kRss: the most the memory may have grown since baseLabel
};

struct PlaythroughLogRule {
  enum class Kind { kMust, kNever, kOnce };
  Kind kind = Kind::kMust;
  std::string text;  // a part of a log line
  int line = 0;
};

struct PlaythroughScript {
  std::vector<PlaythroughStep> steps;  // by frame; steps of one frame in script order
  std::vector<PlaythroughLogRule> logRules;
  bool checkStdout = false;
  std::string stdoutText;  // the player's whole standard output, when checked
  int lastFrame() const { return steps.empty() ? 0 : steps.back().frame; }
};

// Reads a script; false with a message naming the line when it is not one.
[[nodiscard]] bool parsePlaythroughScript(const std::string& text, PlaythroughScript& script, std::string& error);
