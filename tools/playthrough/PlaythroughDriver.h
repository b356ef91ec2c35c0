#pragma once
// The play-through tool's side inside the player: the frame clock of the run and the script's steps.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/director/CCFrameClock.h"
#include "tools/playthrough/PlaythroughScript.h"

union SDL_Event;
struct _SDL_Joystick;
typedef struct _SDL_Joystick SDL_Joystick;

// The player's frame clock for a play-through: exactly 1/60 s per frame and no sleeping. The loop asks
// it to wait once per frame, after the frame was drawn and shown; that is where the driver acts: it
// reports a change of screen, takes the steps of that frame (events it pushes are handled by the next
// frame's event pump) and checks expectations. A failed expectation is reported and ends the run.
class PlaythroughDriver : public cc::CCFrameClock {
 public:
  // Reports go to out, one line each. Screenshot files are relative to screenshotFolder.
  PlaythroughDriver(const PlaythroughScript& script, std::FILE* out, std::string screenshotFolder);

  // Becomes the director's frame clock and lets only the script's input reach the player (no focus
  // changes or pointer of the shared display); fails the run at once when the player has no window to
  // drive.
  void install();

  double now() override;
  void sleepUntil(double time) override;

  // After the loop: steps never reached are failures, but for an "expect exited".
  void finish();
  bool failed() const { return m_failed; }

  // The window position (SDL mouse coordinates) of a design point, measured from the lower left, through
  // the shared view's resolution policy: the inverse of the view's own conversion.
  static void designToWindow(float x, float y, int& windowX, int& windowY);

 private:
  struct PendingEvent {
    int frame;
    int kind;  // SDL event type
    float x, y;
  };

  void frameEnded(int frame);
  void reportScreens(int frame);
  void runStep(const PlaythroughStep& step, int frame);
  void fail(const PlaythroughStep& step, const std::string& message);
  void pushMouse(int type, float x, float y, float previousX, float previousY);
  void pushKey(int type, const std::string& name, const PlaythroughStep& step);
  void pushWindowClose();
  void padStep(const PlaythroughStep& step);
  bool saveScreenshot(const std::string& path, std::string& error) const;
  static long residentKiB();

  const PlaythroughScript& m_script;
  std::FILE* m_out;
  std::string m_screenshotFolder;
  long long m_ticks = 0;  // frames of 1/60 s since the run started
  size_t m_nextStep = 0;
  std::vector<PendingEvent> m_pending;
  float m_lastMouseX = 0.0f, m_lastMouseY = 0.0f;
  std::string m_screen = "\x01";  // nothing reported yet
  std::string m_overlay;
  std::map<std::string, long> m_rss;  // KiB by label
  int m_lastFrame = 0;
  bool m_failed = false;
  bool m_ending = false;  // a quit was pushed
  // The script's virtual gamepad while plugged in: opened here too, so its buttons can be set before the
  // player has opened it. SDL closes it with its joysticks when the player ends.
  SDL_Joystick* m_pad = nullptr;
};
