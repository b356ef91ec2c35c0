#pragma once
// KXPScreenUi: a menu, overlay or loading screen, built from a KXModelScreen.

#include <functional>
#include <future>
#include <string>

#include "runtime/screens/KXPScreen.h"

namespace cc {
class CCImage;
class CCScene;
}

// Built for the navigator's current UI entry, alone in a UI scene or as a game field's overlay. Besides
// the screen base it binds the document's standard button actions (pause, restarts, back, back-to,
// reset, review, share, exit, window modes, random character unlock) and the on-screen game controls
// of the shared input controller; every other button follows the screen-flow link named after it.
// The loading screen also runs the data loader once per drawn frame from its 10th frame on; it starts
// as the "Default.png" cover over an empty placeholder and shows the document's own start screen as
// soon as the read has brought it.
class KXPScreenUi : public KXPScreen {
 public:
  // The data loader the loading screen runs; the application installs it. An empty function: none.
  static void setDataLoader(std::function<void()> loader);

  // A built screen, autoreleased; null when it cannot be built.
  static KXPScreenUi* create();
  // A scene holding a new UI screen (tag 0), which was made the loading screen when isStart; null
  // when the screen cannot be built.
  static cc::CCScene* createLoadingScene(bool isStart);

  // Clears the shared accelerometer's model, builds the screen of the navigator's current UI entry and
  // binds its buttons; false when building fails.
  bool init() override;
  ~KXPScreenUi() override;

  // ---- the loading screen
  // Only when turning loading on: the "Default.png" cover, when the file is there, scaled to cover the
  // frame.
  void setLoading(bool loading);
  bool isLoading() const { return m_isLoading; }
  int loadingDrawCount() const { return m_loadingDrawCount; }
  // While loading, counts the draw; from the 10th on, every draw runs the data loader once and then
  // takeLoadedScreen.
  void draw() override;
  // The loading screen is built before the document is read, from an empty placeholder. Once the read
  // has brought the document's own screen of its key with its children (the screens' connections),
  // the screen builds its objects from that model, so its bar and percentage show while the rest is
  // read; this happens once per read and logs "[KXPScreenUi] - loading screen ...". Nothing for a
  // screen that is not loading or that already shows a model of the document.
  void takeLoadedScreen();
  // Before the loader drops the document to read it anew: every object goes and the screen is back on
  // an empty placeholder of its key, so nothing of it points at the models about to be freed.
  // Nothing for a screen that is not loading.
  void returnToPlaceholder();
  // The start screen's key gives the document's start screen once it is registered, else an empty
  // placeholder kept out of the registry (so it never takes a document model's id nor stands in for
  // the document's start screen); other keys as the screen base.
  KXModelScreen* screenModelForKey(const std::string& key) override;

  // ---- buttons
  // Every button of the screen's menus is enabled or disabled.
  void setButtonsEnabled(bool enabled);
  bool buttonsEnabled() const { return m_buttonsEnabled; }
  KXPObjectButton* fullscreenButton() const { return m_fullscreenButton; }
  KXPObjectButton* windowedButton() const { return m_windowedButton; }
  // The "kUnlockCharacter" button shows exactly when some locked character costs no more than the
  // global coin total.
  void updateUnlockCharacterButton();
  // The Name of the first "kGameOver" event observer in map order, or "".
  std::string gameOverObserverName() const;
  // Objects shown again and started over, music played.
  virtual void reopen();

  // Follows the UI link of that name from the current UI node, else the scene link. pauseMode for a
  // running game field: 0 pauses it, 1 resumes it, 2 leaves it. restart: a game field that a scene link
  // leads to starts without its checkpoint. True when a link was followed.
  bool followLink(const std::string& name, int sectionId, bool restart, int pauseMode, bool saveSnapshot);
  // Navigation buttons follow the link named after them.
  void buttonAction(KXModelObjectButton* model) override;

  // ---- handlers of the standard actions (menu selectors; the sender is the button, or null)
  void pauseButtonPressed(cc::CCObject* sender);
  void restartButtonPressed(cc::CCObject* sender);
  void restartCheckpointButtonPressed(cc::CCObject* sender);
  void backButtonPressed(cc::CCObject* sender);
  void backToButtonPressed(cc::CCObject* sender);
  void resetButtonPressed(cc::CCObject* sender);
  // The platform alert's answer: with yes, every score, checkpoint and lock state goes and the progress
  // store resets and saves.
  void resetConfirmed(bool yes);
  void shareButtonPressed(cc::CCObject* sender);
  void exitButtonPressed(cc::CCObject* sender);
  void fullscreenButtonPressed(cc::CCObject* sender);
  void windowedButtonPressed(cc::CCObject* sender);
  // A random locked character the global coins pay for is bought, unlocked and selected.
  void unlockCharacterButtonPressed(cc::CCObject* sender);
  // The back handler, without sender.
  void keyBackClicked() override;

 private:
  // The bindings of the standard actions, the game controls, the window-mode buttons and the unlock
  // button, for the screen's buttons as built.
  void bindScreenButtons();
  void bindActionButtons();
  void releaseWindowModeButtons();
  // The screen built anew from the model, its buttons bound as init binds them.
  void rebuildWithButtons(KXModelScreen* model);
  // "Default.png", when it is there, is decoded on a worker thread from the moment the screen starts
  // loading (decoding a picture of the window's size takes longer than a frame), and added at a fixed
  // draw, centred and scaled to cover the whole frame (cropped on one axis); that draw waits for the
  // decode only on a machine far slower than the frames.
  void startLoadingCover();
  void addLoadingCover();
  // The shared input controller at the time of the press (the controller of the game field built
  // last), so that a button never calls a controller that went with its field.
  void controlPressed(cc::CCObject* sender);
  void controlReleased(cc::CCObject* sender);
  // A button whose action led nowhere: the screen leaves its close state, so it stays usable.
  void reopenAfterDeadEnd(const char* what);

  bool m_isLoading = false;
  int m_loadingDrawCount = 0;
  std::future<cc::CCImage*> m_cover;  // the decoding cover: a new image, or null when it does not decode
  KXPObjectButton* m_windowedButton = nullptr;    // a button of the screen's menus; retained
  KXPObjectButton* m_fullscreenButton = nullptr;  // a button of the screen's menus; retained
  bool m_buttonsEnabled = true;
};
