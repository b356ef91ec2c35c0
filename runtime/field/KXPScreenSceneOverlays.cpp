// KXPScreenScene: pause, the overlay screens and the screen flow.

#include "engine/base/CCArray.h"
#include "engine/scene/CCScene.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "platform/DebugLog.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/screens/KXPScreenUi.h"
#include "services/platform/KXPlatformController.h"

using namespace cc;

namespace {

KXPScreenNavigator* navigator() { return KXPScreenNavigator::sharedInstance(); }

// The input action a device key code starts or ends; 0 for none. Key-up ends the jump for every code
// that starts it, so a jump key never stays held.
int actionOfKeyCode(int keyCode) {
  switch (keyCode) {
    case 19:
      return KXInputActionMoveUp;
    case 20:
      return KXInputActionMoveDown;
    case 21:
      return KXInputActionMoveLeft;
    case 22:
      return KXInputActionMoveRight;
    case 23:
    case 96:
    case 99:
    case 100:
      return KXInputActionJump;
    default:
      return 0;
  }
}

}  // namespace

// Walks the whole subtree, children before the node itself. Nodes that are no playback are only
// passed through.
void KXPScreenScene::setObjectsPaused(CCNode* node, bool paused) {
  if (node == nullptr) return;
  for (CCObject* child : *node->getChildren()) {
    if (child == nullptr) break;
    setObjectsPaused(static_cast<CCNode*>(child), paused);
  }
  if (auto* playback = dynamic_cast<KXPAnimationObject*>(node)) {
    if (paused) {
      playback->pauseImages();
    } else {
      playback->resumeImages();
    }
  }
}

// The camera may be null here; setObjectsPaused then does nothing.
void KXPScreenScene::pauseObjects(bool paused) { setObjectsPaused(m_camera, paused); }

// A call that changes nothing returns at once, so a repeated resume does not run the ad step
// twice. Only resuming runs that step.
void KXPScreenScene::setPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (!paused) showAds();
  pauseObjects(paused);
}

void KXPScreenScene::pauseGame(CCObject* sender) { followPauseLink(sender); }

// The sender's model names the link to follow. Without a sender or a model name, as when the back
// key calls with null, the link \"Pause\" is used. If the link leads nowhere, the field plays on
// unchanged.
bool KXPScreenScene::followPauseLink(CCObject* sender) {
  if (m_paused || m_gameOver) return false;
  std::string name;
  if (auto* node = dynamic_cast<CCNode*>(sender)) {
    if (auto* model = dynamic_cast<KXModel*>(node->getUserObject())) name = model->name();
  }
  if (name.empty()) name = "Pause";
  if (!navigator()->followUILink(name, false)) return false;
  if (!m_paused) {
    // No ad step: the pause screen is the next one to count.
    m_paused = true;
    pauseObjects(true);
  }
  // Must come after m_paused is set. In the other order the pause screen would be noted as a
  // screen of normal play, and the next visit to it would resume the game.
  rebuildOverlayUi();
  return true;
}

// Swaps the overlay for the screen the navigator now names, and resumes the game when that screen
// was already shown during play. Call it after the navigator has moved and after the pause flag
// has its new value.
void KXPScreenScene::rebuildOverlayUi() {
  // The old overlay is often the caller (its button or close timer): it stays alive for the frame.
  if (KXPScreenUi* old = m_overlay) {
    // Cleared before the removal, so that code run by the removal does not find the old overlay
    // through the member.
    m_overlay = nullptr;
    old->retain();
    old->autorelease();
    old->removeFromParent();
  }
  const std::string name = navigator()->currentUiName();
  // Without a current name the field is left with no overlay.
  if (name.empty()) return;
  if (KXPScreenUi* ui = KXPScreenUi::create()) {
    addChildScreen(ui, kOverlayZ);
    m_overlay = ui;
  }
  // Names are noted only while the game runs. If \"A\" is shown in play and \"Pause\" follows
  // while paused, only \"A\" is noted; going back to \"A\" finds it and ends the pause, while
  // moving on to another new screen keeps it.
  if (!m_paused) {
    m_seenUiNames.insert(name);
  } else if (m_seenUiNames.count(name) != 0) {
    setPaused(false);
  }
  if (m_overlay != nullptr) m_overlay->update(0.0f);
}

// The order is needed: with the names cleared but the game still paused, the rebuild would not
// know the scene's own screen and would stay paused. Resumed first, it notes that screen as seen.
void KXPScreenScene::backToSceneUi() {
  if (!navigator()->resetToSceneUi()) return;
  m_seenUiNames.clear();
  setPaused(false);
  rebuildOverlayUi();
}

// Returns false and leaves the overlay as it is when the navigator has nothing to go back to.
bool KXPScreenScene::backOverlay(CCObject*) {
  if (!navigator()->back()) return false;
  rebuildOverlayUi();
  return true;
}

void KXPScreenScene::childScreenClosed() {
  setPaused(false);
  setObjectsVisible(true);
  resetObjects();
  playMusic();
}

void KXPScreenScene::buttonAction(KXModelObjectButton* model) {
  if (model == nullptr) return;
  // A true result means the call was put off until the physics step has ended. The stored call
  // keeps only a plain pointer, so the model has to live until then.
  if (deferPastStep([this, model] { buttonAction(model); })) return;
  if (navigator()->followSceneLink(model->name(), false, false)) {
    replaceScene(navigator()->getScene());
    return;
  }
  debugLog("[KXPScreenScene] - field \"%s\": button \"%s\" leads nowhere; the field stays", screenKey().c_str(),
           model->name().c_str());
  // The field stays, so a closing animation is turned back to idle.
  if (animationState() == kCloseState) setAnimationState(kIdleState);
}

void KXPScreenScene::jumpToScreen(const std::string& name, bool pause, bool restart, bool saveSnapshot) {
  // A screen jump touched inside the physics step waits until the step has ended.
  if (deferPastStep([this, name, pause, restart, saveSnapshot] { jumpToScreen(name, pause, restart, saveSnapshot); })) {
    return;
  }
  KXPScreenNavigator* flow = navigator();
  // A link to an overlay screen wins over a link to another scene; restart and saveSnapshot matter
  // only for the latter.
  if (flow->followUILink(name, true)) {
    // The pause flag is set before the rebuild, which depends on it. Even with pause true, a
    // screen already seen in play resumes the game.
    setPaused(pause);
    rebuildOverlayUi();
    return;
  }
  if (!flow->followSceneLink(name, false, saveSnapshot)) return;
  CCScene* scene = flow->getScene();
  if (scene == nullptr) return;
  if (restart) {
    // The restart runs on the field the navigator holds after following the link, before that
    // scene is put on show.
    if (KXPScreenScene* field = flow->currentScreenScene()) field->restartLevel(false);
  }
  replaceScene(scene);
}

void KXPScreenScene::endGame() {
  if (deferPastStep([this] { endGame(); })) return;
  KXPlatformController* platform = KXPlatformController::sharedInstance();
  // The score is reported before the link is tried, so it goes out even when there is no \"End\"
  // link.
  if (platform->isGameServicesEnabled()) platform->reportScore();
  KXPScreenNavigator* flow = navigator();
  if (!flow->followSceneLink("End", true, false)) return;
  replaceScene(flow->getScene());
}

// ---- keys, touches and highlight

void KXPScreenScene::keyBackClicked() {
  debugLog("[KXPScreenScene] - key back clicked");
  // A pause button on the overlay is taken as the sign that the field can be paused from here.
  KXPObjectButton* pauseButton = m_overlay != nullptr ? m_overlay->buttonWithKey("kPauseButton") : nullptr;
  if (m_gameOver) {
    // After game over the back key acts as the restart button.
    if (m_overlay != nullptr) m_overlay->restartButtonPressed(nullptr);
    return;
  }
  if (pauseButton != nullptr && !m_paused) {
    // The null sender makes followPauseLink fall back to its default link name.
    pauseGame(nullptr);
  } else if (navigator()->back()) {
    // Stepping back from a pause screen to one seen in play also ends the pause, through the
    // rebuild.
    rebuildOverlayUi();
  }
}

// The overlay and the input controller both get the key; the overlay does not use it up.
void KXPScreenScene::onKeyDown(int keyCode) {
  if (m_overlay != nullptr) m_overlay->onKeyDown(keyCode);
  const int action = actionOfKeyCode(keyCode);
  if (action != 0 && m_inputController != nullptr) m_inputController->actionPressed(action, nullptr);
}

// Uses the same table as onKeyDown, so each press that started an action has a matching release.
void KXPScreenScene::onKeyUp(int keyCode) {
  if (m_overlay != nullptr) m_overlay->onKeyUp(keyCode);
  const int action = actionOfKeyCode(keyCode);
  if (action != 0 && m_inputController != nullptr) m_inputController->actionReleased(action, nullptr);
}

void KXPScreenScene::setTouchEnabled(bool enabled) {
  KXPScreen::setTouchEnabled(enabled);
  if (auto* layer = dynamic_cast<CCLayer*>(getChildByTag(77))) layer->setTouchEnabled(enabled);
}

void KXPScreenScene::moveHilight(int code) {
  if (m_overlay != nullptr) m_overlay->moveHilight(code);
}

void KXPScreenScene::pressHilightButton() {
  if (m_overlay != nullptr) m_overlay->pressHilightButton();
}

bool KXPScreenScene::bannerWillShow() const {
  // While there is an overlay its answer counts, not the field's own.
  return m_overlay != nullptr ? m_overlay->bannerWillShow() : KXPScreen::bannerWillShow();
}
