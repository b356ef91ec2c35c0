#pragma once
// KXPScreenScene: the game field of a game screen, built from a KXModelScreenScene.

#include <set>
#include <string>

#include "runtime/screens/KXPScreen.h"

namespace cc {
class CCScene;
}

class KXModelScreenScene;
class KXPScreenUi;

// The screen of a game scene. It shows at most one overlay UI screen (the HUD, the pause menu, the
// game-over screen) at z kOverlayZ: following a UI link while the field runs swaps the overlay in
// place and pauses or resumes the field instead of building a new scene. Its own buttons follow the
// scene links named after them.
//
// Keys: the field takes the back key from the input controller's forwarding to the running screen; it
// registers no keypad delegate of its own, so each key reaches it once.
class KXPScreenScene : public KXPScreen {
 public:
  static constexpr int kOverlayZ = 10000;

  // A built field, autoreleased; null when it cannot be built.
  static KXPScreenScene* create();
  // A scene holding a new field of the navigator's scene as its child with tag 0; null when the field
  // cannot be built.
  static cc::CCScene* scene();

  // Builds the field of the navigator's scene name, binds its pause button and shows the overlay of
  // the navigator's current UI entry.
  bool init() override;
  // The game-field model of the key (KXModelScreenScene::sceneForKey).
  KXModelScreen* screenModelForKey(const std::string& key) override;
  KXModelScreenScene* sceneModel() const;
  // The screen's enter, then the level starts.
  void onEnter() override;

  // ---- level
  // The run starts from the beginning: no pause, not over, this world's coins at 0 and every score
  // back to its snapshot; progress is saved.
  virtual void startLevel();
  // The run starts again keeping nothing of this world (checkpoint, switches, scores of the attempt);
  // with backToSceneUi the overlay goes back to the scene's own UI screen.
  virtual void restartLevel(bool backToSceneUi);
  // The target of "kRestartButton" buttons on the field itself: a new attempt, without saving.
  void restartButtonPressed(cc::CCObject* sender);
  // Over: the overlay's buttons are disabled and progress is saved. Not over: the level starts again
  // and the ad step runs. Nothing when already over and asked to be over.
  virtual void setGameOver(bool over);
  bool isGameOver() const { return m_gameOver; }

  // ---- pause, overlays and screen flow
  bool isPaused() const { return m_paused; }
  // Nothing when unchanged; resuming runs the ad step.
  void setPaused(bool paused);
  // The target of "kPauseButton" buttons: follows the UI link named after the sender's model ("Pause"
  // without one) and pauses. Nothing while paused or over.
  void pauseGame(cc::CCObject* sender);
  // The same, answering whether the link was followed.
  bool followPauseLink(cc::CCObject* sender);
  // The overlay on show above the field, or null.
  KXPScreenUi* overlay() const { return m_overlay; }
  // Replaces the overlay by a new one of the navigator's current UI entry.
  void rebuildOverlayUi();
  // Back to the scene's own UI screen, resuming; nothing when the scene has none.
  void backToSceneUi();
  // One UI entry back, with a new overlay; false at the bottom of the stack.
  bool backOverlay(cc::CCObject* sender);
  // A child screen closed itself: the field resumes and shows its objects again.
  virtual void childScreenClosed();
  // The field's buttons follow the scene link named after them, from the scene node.
  void buttonAction(KXModelObjectButton* model) override;
  // To the UI screen the scene node's link of that name leads to (pausing or resuming as asked), else
  // to the game screen its scene link leads to (restarting it when asked).
  void jumpToScreen(const std::string& name, bool pause, bool restart, bool saveSnapshot);

  // ---- keys and highlight, for the overlay
  void keyBackClicked() override;
  void moveHilight(int code) override;
  void pressHilightButton() override;
  // The overlay's banner rule when there is one, else the field's.
  bool bannerWillShow() const override;

 protected:
  KXPScreenUi* m_overlay = nullptr;  // a child of the field, which retains it

 private:
  // Pausing stops the field's objects; resuming runs the ad step first.
  void pauseObjects(bool paused);

  bool m_paused = false;
  bool m_gameOver = false;
  std::set<std::string> m_seenUiNames;  // overlays shown while the field was running
};
