/*
 * Brings the game up, then stops and restarts it as the window leaves and returns. Launch ties the
 * view to the director before it sets the design resolution, and only then asks the navigator for
 * a first scene, timing that work. Leaving the foreground saves through the settings controller;
 * coming back loads from it before the sound is judged by its mute flags. Each handler fetches the
 * shared objects afresh, and the delegate itself keeps just one flag.
 */
#include "player/app/KXPAppDelegate.h"

#include <ctime>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCTime.h"
#include "engine/scene/CCScene.h"
#include "engine/view/CCEGLView.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

// Adjustments outside 1 and 2, negative ones included, share the answer for 0, so a bad setting
// still gives a usable policy.
ResolutionPolicy policyForScreenAdjustment(int adjustment) {
  switch (adjustment) {
    case 1:
      return kResolutionFixedHeight;
    case 2:
      return kResolutionFixedWidth;
    default:
      return kResolutionNoBorder;
  }
}

// The microsecond part may be negative and the whole seconds make up for it: from 10 s 900000 to
// 11 s 200000 gives -0.7 + 1 = 0.3.
double secondsBetween(const cc_timeval& start, const cc_timeval& end) {
  return static_cast<double>(end.tv_usec - start.tv_usec) / 1e6 + static_cast<double>(end.tv_sec - start.tv_sec);
}

}  // namespace

KXPAppDelegate::~KXPAppDelegate() { shutdown(); }

bool KXPAppDelegate::applicationDidFinishLaunching() {
  debugLog("[KXPAppDelegate] game loading: start");
  kxSrand(static_cast<unsigned int>(std::time(nullptr)));
  CCDirector* director = CCDirector::sharedDirector();
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  director->setOpenGLView(view);
  KXPSettingsController::purgeSharedInstance();

  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  // With no settings model the launch goes on with landscape and adjustment 0: 1136 by 640, no
  // border.
  const bool portrait = settings != nullptr ? settings->isPortrait() : false;
  const int adjustment = settings != nullptr ? settings->screenAdjustment() : 0;
  debugLog("[KXPAppDelegate] device orientation: %d", portrait ? 1 : 0);
  debugLog("[KXPAppDelegate] screen adjustment: %d", adjustment);
  const ResolutionPolicy policy = policyForScreenAdjustment(adjustment);
  if (portrait) {
    view->setDesignResolutionSize(640.0f, 1136.0f, policy);
  } else {
    view->setDesignResolutionSize(1136.0f, 640.0f, policy);
  }

  cc_timeval start{0, 0};
  CCTime::gettimeofdayCocos2d(&start);
  CCScene* scene = KXPScreenNavigator::sharedInstance()->getScene();
  if (scene != nullptr) director->runWithScene(scene);
  cc_timeval end{0, 0};
  CCTime::gettimeofdayCocos2d(&end);
  const float elapsed = static_cast<float>(secondsBetween(start, end));
  debugLog("[KXPAppDelegate] loading time: %f", static_cast<double>(elapsed));
  // The time covers both building the scene and handing it to the director. The flag is set before
  // the check for a missing scene, so a failed launch writes it too; 0.3 s leaves it false, 0.5 s
  // sets it.
  KXPSettingsController::sharedInstance()->setSlowDevice(elapsed > 0.4f);
  if (scene == nullptr) {
    debugLog("[KXPAppDelegate] - first scene: the navigator built none; nothing to run");
    return false;
  }
  return true;
}

void KXPAppDelegate::applicationDidEnterBackground() {
  if (KXPScreenScene* field = KXPScreenNavigator::sharedInstance()->currentScreenScene()) {
    // Coming back shows the paused field, not an interstitial first.
    if (!field->isPaused()) field->skipNextInterstitial();
    debugLog("[KXPAppDelegate] send game to pause");
    // Runs for a field that is paused already as well; only the interstitial skip depends on that
    // state.
    field->pauseGame(nullptr);
  }
  KXPSettingsController::sharedInstance()->save();
  CCDirector::sharedDirector()->stopAnimation();
  SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
  AudioEngine::pauseAll();
}

void KXPAppDelegate::applicationWillEnterForeground() {
  KXPSettingsController* store = KXPSettingsController::sharedInstance();
  // Must come before the mute checks below, which read what it loads. Nothing here unpauses a
  // field that was paused on leaving.
  store->load();
  CCDirector::sharedDirector()->startAnimation();
  if (!store->isEffectsMuted()) AudioEngine::resumeAll();
  if (!store->isMusicMuted()) SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

void KXPAppDelegate::shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
}
