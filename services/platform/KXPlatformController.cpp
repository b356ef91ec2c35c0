/*
 * Connects game code with the window, the score record and the alert callback. Exit and mode
 * changes are only posted to the CCEGLView, so the caller carries on after the call. A score is
 * found by the current world's key and picked by the settings' score type; an alert calls its
 * target before showAlert() returns.
 */
#include "services/platform/KXPlatformController.h"

#include <cstdio>

#include "engine/view/CCEGLView.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "services/progress/KXScoreTables.h"

KXPlatformController* KXPlatformController::sharedInstance() {
  static KXPlatformController* const instance = new KXPlatformController();
  return instance;
}

void KXPlatformController::exitGame() {
  debugLog("Exit");
  // Literal bytes, no line end: never a printf format.
  static const char kExitText[] = "Doing exit...";
  // sizeof counts the terminating null, so one is taken off to keep it out of the output.
  std::fwrite(kExitText, 1, sizeof kExitText - 1, stdout);
  std::fflush(stdout);
  cc::CCEGLView::sharedOpenGLView()->postClose();
}

void KXPlatformController::requestFullscreen(bool fullscreen) {
  cc::CCEGLView::sharedOpenGLView()->postModeRequest(fullscreen);
}

float KXPlatformController::scoreToReport() const {
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  // Never enters a record: reporting changes nothing.
  const KXScoreRecord* record = findScoreRecord(currentWorldKey());
  if (settings == nullptr || record == nullptr) return 0.0f;
  const std::string& type = settings->scoreType();
  if (type == "Distance") return record->distance.best;
  if (type == "Coins Collected") return static_cast<float>(record->coins.best);
  if (type == "Points Collected") return static_cast<float>(record->points.best);
  return 0.0f;
}

void KXPlatformController::reportScore() { (void)scoreToReport(); }

void KXPlatformController::showAlert(const std::string& message, cc::CCObject* target, SEL_AlertAnswered callback) {
  (void)message;
  CC_SAFE_RETAIN(target);
  CC_SAFE_RELEASE(m_alertTarget);
  m_alertTarget = target;
  m_alertCallback = callback;
  if (target == nullptr || callback == nullptr) return;
  // A second reference keeps the target alive if its callback raises another alert and so replaces
  // m_alertTarget.
  target->retain();
  (target->*callback)(true);
  target->release();
}
