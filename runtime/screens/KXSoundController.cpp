/*
 * Turns a press on a bound mute button into a changed option in the progress store, then brings
 * button looks and playing audio into line with it. bindButtons points the buttons at the toggle
 * methods, which read the store to choose between muting and unmuting. No copy of the options is
 * kept here, so each change writes the store first and the looks follow from it. The button lists
 * hold their own references from bindButtons until unbindButtons or the destructor.
 */
#include "runtime/screens/KXSoundController.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelController.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/ui/KXPObjectButton.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

KXPSettingsController* store() { return KXPSettingsController::sharedInstance(); }

void showLook(const std::vector<KXPObjectButton*>& buttons, bool muted) {
  for (KXPObjectButton* button : buttons) {
    if (muted) {
      button->selected();
    } else {
      button->unselected();
    }
  }
}

void holdAll(const std::vector<KXPObjectButton*>& buttons) {
  for (KXPObjectButton* button : buttons) button->retain();
}

// Clearing the list after the releases lets unbindButtons run again, as the destructor does,
// without releasing a button twice.
void releaseAll(std::vector<KXPObjectButton*>& buttons) {
  for (KXPObjectButton* button : buttons) button->release();
  buttons.clear();
}

}  // namespace

KXSoundController::KXSoundController(KXPScreen* screen) : m_screen(screen) {}

KXSoundController::~KXSoundController() { unbindButtons(); }

void KXSoundController::unbindButtons() {
  releaseAll(m_allSoundButtons);
  releaseAll(m_effectButtons);
  releaseAll(m_musicButtons);
}

void KXSoundController::bindButtons() {
  // Drops the references of an earlier binding first; the assignments below would overwrite the
  // lists and leak them.
  unbindButtons();
  m_allSoundButtons = m_screen->buttonsWithKey("kMuteAllSound");
  m_effectButtons = m_screen->buttonsWithKey("kMuteSoundEffects");
  m_musicButtons = m_screen->buttonsWithKey("kMuteBackgroundMusic");
  holdAll(m_allSoundButtons);
  holdAll(m_effectButtons);
  holdAll(m_musicButtons);
  for (KXPObjectButton* button : m_allSoundButtons) {
    button->setTarget(this, menu_selector(KXSoundController::toggleAllSound));
  }
  refreshAllSoundButtons();
  for (KXPObjectButton* button : m_effectButtons) {
    button->setTarget(this, menu_selector(KXSoundController::toggleEffects));
  }
  showLook(m_effectButtons, store()->isEffectsMuted());
  for (KXPObjectButton* button : m_musicButtons) {
    button->setTarget(this, menu_selector(KXSoundController::toggleMusic));
  }
  showLook(m_musicButtons, store()->isMusicMuted());
}

void KXSoundController::refreshAllSoundButtons() {
  // With effects muted and music on, this shows the buttons unselected. Callers write the store
  // before they call it.
  showLook(m_allSoundButtons, store()->isEffectsMuted() && store()->isMusicMuted());
}

void KXSoundController::muteEffects() {
  if (store()->isEffectsMuted()) return;
  store()->setEffectsMuted(true);
  showLook(m_effectButtons, true);
  refreshAllSoundButtons();
  // Stopping comes after the looks, so an effect that a look change started in this engine is cut
  // off too.
  AudioEngine::stopAll();
}

void KXSoundController::unmuteEffects() {
  if (!store()->isEffectsMuted()) return;
  store()->setEffectsMuted(false);
  showLook(m_effectButtons, false);
  refreshAllSoundButtons();
}

void KXSoundController::muteMusic() {
  if (store()->isMusicMuted()) return;
  store()->setMusicMuted(true);
  showLook(m_musicButtons, true);
  refreshAllSoundButtons();
  m_screen->stopMusic();
}

void KXSoundController::unmuteMusic() {
  if (!store()->isMusicMuted()) return;
  store()->setMusicMuted(false);
  showLook(m_musicButtons, false);
  refreshAllSoundButtons();
  m_screen->playMusic();
  // Does nothing when the screen's own music has started just above.
  resumeSomeMusic();
}

void KXSoundController::resumeSomeMusic() {
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  if (engine->isBackgroundMusicPlaying()) return;
  KXModelController* controller = KXModelController::sharedInstance();
  for (KXModel* model : controller->modelsOfClass(KXModelSound::kClassName)) {
    auto* sound = dynamic_cast<KXModelSound*>(model);
    if (sound != nullptr && sound->isMusic()) sound->playMusic(sound->isMusicLooping());
  }
  // Asked again, because the loop above may have found no music sound or failed to start one.
  if (engine->isBackgroundMusicPlaying()) return;
  for (KXModel* model : controller->modelsOfClass(KXModelScreen::kClassName)) {
    auto* screen = dynamic_cast<KXModelScreen*>(model);
    KXModelSound* music = screen != nullptr ? screen->music() : nullptr;
    if (music == nullptr) continue;
    music->stop(-1);
    music->playMusic(screen->loopMusic());
  }
}

void KXSoundController::toggleAllSound(CCObject*) {
  // A mixed state takes the muting branch: with effects muted and music on, muteEffects returns at
  // its guard and muteMusic does the work, so one press silences both and the next restores both.
  if (store()->isEffectsMuted() && store()->isMusicMuted()) {
    unmuteEffects();
    unmuteMusic();
  } else {
    muteEffects();
    muteMusic();
  }
}

void KXSoundController::toggleEffects(CCObject*) {
  if (store()->isEffectsMuted()) {
    unmuteEffects();
  } else {
    muteEffects();
  }
}

void KXSoundController::toggleMusic(CCObject*) {
  if (store()->isMusicMuted()) {
    unmuteMusic();
  } else {
    muteMusic();
  }
}
