/*
 * Hands the lower layers functions and one host object through which they ask for player state, so
 * they need no knowledge of who answers. The answers are worked out when asked, not when
 * installed, so a later change of character, mute or section shows without a second call.
 */
#include "player/app/KXPAppSeams.h"

#include <string>

#include "model/catalogue/KXModelObjectUnlocker.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelGeneralSettings.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "player/app/KXPDataLoader.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/screens/KXPScreenHost.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

namespace {

// Fetched on each use and not kept: launch purges the shared controller, and a stored pointer
// would not follow that.
KXPSettingsController* store() { return KXPSettingsController::sharedInstance(); }

class UnlockerHost : public KXModelObjectUnlocker::Host {
 public:
  // Writes through the reference that lockState returns; false means unlocked.
  void unlockName(const std::string& name) override { lockState(name) = false; }
  int selectedLevelSectionId() const override { return KXPScreenNavigator::sharedInstance()->selectedLevelSectionId(); }
  int nextLevelSectionId(int sectionId) const override {
    return KXPScreenNavigator::sharedInstance()->nextLevelSectionId(sectionId);
  }
  void unlockCharacter(int index) override { store()->unlockCharacter(index); }
  void saveProgress() override { store()->save(); }
};

}  // namespace

void installAppSeams() {
  installGameplaySettings();
  installNavigatorSources();
  installScreenHost();
  KXPScreenUi::setDataLoader(&loadGameData);

  KXModelGeneralSettings::setSelectedCharacterSource([] { return store()->selectedCharacter(); });
  KXModelScreen::setAdsRemovedSource([] { return store()->removeAds(); });
  KXModelSound::setMuteSources([] { return store()->isEffectsMuted(); }, [] { return store()->isMusicMuted(); });
  // Static because the unlocker is given its address and uses it after this function has returned.
  static UnlockerHost unlockerHost;
  KXModelObjectUnlocker::setHost(&unlockerHost);
}
