#pragma once
// KXSoundController: the mute buttons of one screen ("kMuteAllSound", "kMuteSoundEffects",
// "kMuteBackgroundMusic") and the two mute options of the progress store they switch.

#include <vector>

#include "engine/base/CCObject.h"

class KXPObjectButton;
class KXPScreen;

// A mute button shows its selected look while the sound it controls is muted. The look is set
// through the button's own selected and unselected operations, which also play its click or release
// sound. Muting effects stops every playing effect; muting music lets the screen stop its music, and
// unmuting lets it play again, falling back to the music that played last and then to the screens'
// music when the screen has none. Nothing here saves progress: the next save of the store keeps the
// options.
//
// Every screen owns one (made by its constructor, released by its destructor). The buttons are the
// screen's, found by bindButtons; they name this controller as their menu target, not retained.
class KXSoundController : public cc::CCObject {
 public:
  explicit KXSoundController(KXPScreen* screen);
  ~KXSoundController() override;
  KXSoundController(const KXSoundController&) = delete;
  KXSoundController& operator=(const KXSoundController&) = delete;

  // Finds the screen's mute buttons, makes this controller their target and shows their looks.
  void bindButtons();
  // Lets go of the buttons, for a screen that drops its objects.
  void unbindButtons();

  // Menu selectors of the bound buttons; the sender is ignored.
  void toggleAllSound(cc::CCObject* sender);
  void toggleEffects(cc::CCObject* sender);
  void toggleMusic(cc::CCObject* sender);

  void muteEffects();
  void unmuteEffects();
  void muteMusic();
  void unmuteMusic();
  // Every all-sound button shows selected exactly when both options are muted.
  void refreshAllSoundButtons();

  const std::vector<KXPObjectButton*>& allSoundButtons() const { return m_allSoundButtons; }
  const std::vector<KXPObjectButton*>& effectButtons() const { return m_effectButtons; }
  const std::vector<KXPObjectButton*>& musicButtons() const { return m_musicButtons; }

 private:
  // When no music plays after an unmute: the sound that was the music starts again, else the music of
  // every screen in turn (the last one wins, as each start stops the previous one).
  static void resumeSomeMusic();

  KXPScreen* m_screen;  // not retained: the screen owns this controller
  // Retained, so that a button taken off the screen stays valid here.
  std::vector<KXPObjectButton*> m_allSoundButtons;
  std::vector<KXPObjectButton*> m_effectButtons;
  std::vector<KXPObjectButton*> m_musicButtons;
};
