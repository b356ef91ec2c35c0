#pragma once

#include <string>

#include "engine/base/CCObject.h"

// Called with the answer to an alert: true for yes.
typedef void (cc::CCObject::*SEL_AlertAnswered)(bool yes);
#define alert_selector(_SELECTOR) static_cast<SEL_AlertAnswered>(&_SELECTOR)

// The one bridge to the platform's services: the window's exit and mode requests, alerts, score
// reports, links, reviews. On this desktop platform only the exit and the mode request do anything;
// alerts answer yes at once without showing anything.
class KXPlatformController {
 public:
  static KXPlatformController* sharedInstance();
  KXPlatformController(const KXPlatformController&) = delete;
  KXPlatformController& operator=(const KXPlatformController&) = delete;

  // Logs "Exit", writes "Doing exit..." to the standard output and asks the window to close: the
  // application loop ends at its next event pump.
  void exitGame();
  // Asks the window for full screen or a window; the window's hook saves progress and switches at the
  // next event pump, also when the mode asked for is the one in force.
  void requestFullscreen(bool fullscreen);

  bool isGameServicesEnabled() const { return m_gameServicesEnabled; }
  // Reports the current world's score of the general settings' "scoreType"; nothing is sent here and
  // nothing changes.
  void reportScore();
  // What reportScore reports: the current world's best distance ("Distance"), coins ("Coins
  // Collected") or points ("Points Collected"); 0 for any other type or a world without scores.
  float scoreToReport() const;

  // Stores the target and callback (the target retained until another alert) and, when both are set,
  // answers yes at once. Nothing is shown.
  void showAlert(const std::string& message, cc::CCObject* target, SEL_AlertAnswered callback);

  // Nothing on this platform.
  void openUrl(const std::string& address) { (void)address; }
  void openSocialPage(const std::string& address, const std::string& pageId) {
    (void)address;
    (void)pageId;
  }
  void requestReview() {}
  void showCustomInterstitial() {}
  // The platform start-up calls made once the game is loaded.
  void startServices() {}

 private:
  KXPlatformController() = default;

  bool m_gameServicesEnabled = false;  // nothing sets it on this platform
  cc::CCObject* m_alertTarget = nullptr;  // retained
  SEL_AlertAnswered m_alertCallback = nullptr;
};
