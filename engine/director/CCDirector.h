#pragma once

#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace cc {

class CCAccelerometer;
class CCActionManager;
class CCEGLView;
class CCFrameClock;
class CCKeypadDispatcher;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

// Runs the frames: one call of mainLoop (or stepFrame) is one iteration of the loop:
//  1. the pending scene swap: old scene onExit, cleanup and release, then the new one's onEnter;
//  2. the view's event pump (window, input: touches and keypad are dispatched here), then the audio
//     completions (finish callbacks) queued since the last frame;
//  3. one scheduler tick with dt (the action manager first), 4. visiting and drawing the running
//     scene, then the buffer swap (both skipped while animation is stopped);
//  5. the autorelease pool drain.
// The application sleeps out the rest of the animation interval.
class CCDirector : public CCObject {
 public:
  // Made on first use and never destroyed: objects may reach it from static destructors.
  static CCDirector* sharedDirector();

  // Not owned.
  void setOpenGLView(CCEGLView* view);
  CCEGLView* getOpenGLView() const { return m_pView; }

  // Both retain the scene and only record it: the swap happens at the start of the next frame, so
  // until then the running scene is the old one. A second request before the swap replaces the first.
  void runWithScene(CCScene* scene);
  void replaceScene(CCScene* scene);
  CCScene* getRunningScene() const { return m_pRunningScene; }

  // The design size in force (zero without a view), the visible part of it and its origin.
  CCSize getWinSize() const;
  CCSize getVisibleSize() const;
  CCPoint getVisibleOrigin() const;
  // Engine addition: (0, 0) under every policy.
  CCPoint getContentOffset() const { return CCPointZero; }

  // Stops the ticks and the drawing; events are still pumped (so the restore arrives).
  void stopAnimation();
  // Resumes them; the next tick's dt is 0.
  void startAnimation();
  // Engine addition.
  bool isAnimationStopped() const { return m_bAnimationStopped; }
  // Seconds per frame; 1/60 by default.
  void setAnimationInterval(double interval);
  double getAnimationInterval() const { return m_dAnimationInterval; }

  CCScheduler* getScheduler() const { return m_pScheduler; }
  // Stepped by the scheduler before every other update entry.
  CCActionManager* getActionManager() const { return m_pActionManager; }
  CCTouchDispatcher* getTouchDispatcher() const { return m_pTouchDispatcher; }
  CCKeypadDispatcher* getKeypadDispatcher() const { return m_pKeypadDispatcher; }
  CCAccelerometer* getAccelerometer() const { return m_pAccelerometer; }

  // Engine addition: one frame with dt measured on the frame clock since the previous tick (0 on the
  // first tick and after startAnimation). False once a quit event arrived.
  bool mainLoop();
  // Engine addition: one frame with an injected dt, the same steps as mainLoop (tests, tools).
  bool stepFrame(float dt);
  // Engine addition: draws the running scene into the back buffer without swapping (read-back).
  void renderScene();
  // renderScene, then the buffer swap.
  void drawScene();
  unsigned int getTotalFrames() const { return m_uTotalFrames; }

  // Engine addition: the clock mainLoop and the application use; null restores the steady clock. Not
  // owned.
  void setFrameClock(CCFrameClock* clock);
  CCFrameClock* getFrameClock() const { return m_pClock; }

  // Engine addition: ends the running scene (onExit, cleanup, release), then drops a pending one (also
  // one asked for while the running scene ended), unschedules everything, stops every action,
  // unregisters every touch and keypad delegate (touches in progress are cancelled), clears the
  // accelerometer delegate and drains the autorelease pool; the director stays usable. Used when the
  // loop ends and between tests.
  void reset();
  // Drops the fonts read so far, and the cached sprite frames and textures nobody else holds.
  void purgeCachedData();

 private:
  CCDirector();
  ~CCDirector() override;
  bool runFrame(bool measureDt, float injectedDt);
  void swapPendingScene();

  CCEGLView* m_pView = nullptr;
  CCScheduler* m_pScheduler = nullptr;
  CCActionManager* m_pActionManager = nullptr;
  CCTouchDispatcher* m_pTouchDispatcher = nullptr;
  CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;
  CCAccelerometer* m_pAccelerometer = nullptr;
  CCScene* m_pRunningScene = nullptr;  // retained
  CCScene* m_pNextScene = nullptr;     // retained
  CCFrameClock* m_pClock = nullptr;
  double m_dAnimationInterval = 1.0 / 60.0;
  double m_dLastTickTime = 0.0;  // on m_pClock
  bool m_bHasLastTick = false;
  bool m_bAnimationStopped = false;
  unsigned int m_uTotalFrames = 0;
};

}  // namespace cc
