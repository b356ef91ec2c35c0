/*
 * Runs the screens made of menus: it binds their buttons to handlers, follows their links to other
 * screens and doubles as the loading screen at the start. A press usually closes the screen first
 * and then asks the navigator where to go; the answer either rebuilds the overlay of the running
 * game field or replaces the scene. While loading, the draw calls are counted to bring up a cover
 * picture and then run the data loader, after which the placeholder model gives way to the one
 * read from the document. Each such change of model builds new buttons, so they must be bound
 * again afterwards.
 */
#include "runtime/screens/KXPScreenUi.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "engine/director/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/view/CCEGLView.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelObjectLockButton.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "runtime/ui/KXPObjectButton.h"
#include "services/platform/KXPlatformController.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

KXPScreenNavigator* navigator() { return KXPScreenNavigator::sharedInstance(); }
KXPScreenScene* runningField() { return navigator()->currentScreenScene(); }
KXPSettingsController* store() { return KXPSettingsController::sharedInstance(); }

// On-screen game controls: the input action each sends while held, and whether the button goes with
// it as the sender (action buttons are told apart by their model).
struct ControlAction {
  int action;
  bool withSender;
};

// Built on first use. Every control here sends the same number for press and release and no
// sender; the action button is kept out of the table because it differs in both.
const std::unordered_map<std::string, ControlAction>& controlActions() {
  static const std::unordered_map<std::string, ControlAction> actions{
      {"kCharacterMoveUpButton", {1, false}},      {"kCharacterMoveDownButton", {2, false}},
      {"kCharacterMoveRightButton", {3, false}},   {"kCharacterMoveLeftButton", {4, false}},
      {"kCharacterJumpButton", {5, false}},        {"kCharacterRotateLeftButton", {6, false}},
      {"kCharacterRotateRightButton", {7, false}}, {"kCharacterShootButton", {8, false}},
      {"kMotorSpinCWButton", {9, false}},          {"kMotorSpinCCWButton", {10, false}},
  };
  return actions;
}

constexpr const char* kActionButton = "kInputControllerActionButton";
// The action button reports its press and its release under two different numbers.
constexpr int kActionButtonPressed = 11;
constexpr int kActionButtonReleased = 12;
// The loader waits for the tenth draw, well after the cover's third, so that the cover has been
// drawn before loading can hold up the frames.
constexpr int kFirstLoadingDraw = 10;
constexpr int kLoadingCoverDraw = 3;  // two frames (33 ms at 60 a second) after the loading starts
constexpr const char* kLoadingCover = "Default.png";

// The target of on-screen game controls: it hands each press to the input controller shared at that
// moment (the controller of the game field built last), so that a button never calls a controller
// that went with its field.
class ControlRelay : public CCObject {
 public:
  static ControlRelay* shared() {
    static ControlRelay* const relay = new ControlRelay();  // never deleted: buttons may name it to the end
    return relay;
  }
  void pressed(CCObject* sender) { send(sender, true); }
  void released(CCObject* sender) { send(sender, false); }

 private:
  // The action is read from the button's model at each event, which is how one relay can serve
  // every control. Buttons without a model or with an unknown action are ignored.
  static void send(CCObject* sender, bool pressed) {
    auto* button = dynamic_cast<KXPObjectButton*>(sender);
    if (button == nullptr || button->model() == nullptr) return;
    const std::string action = button->model()->action();
    int actionId = 0;
    CCObject* actionSender = nullptr;
    if (action == kActionButton) {
      actionId = pressed ? kActionButtonPressed : kActionButtonReleased;
      actionSender = button;
    } else if (const auto control = controlActions().find(action); control != controlActions().end()) {
      actionId = control->second.action;
      actionSender = control->second.withSender ? button : nullptr;
    } else {
      return;
    }
    KXPInputController* controller = KXPInputController::sharedInstance();
    if (pressed) {
      controller->actionPressed(actionId, actionSender);
    } else {
      controller->actionReleased(actionId, actionSender);
    }
  }
};

void bindToControls(KXPScreen& screen, const std::string& action) {
  screen.bindControlButton(action, ControlRelay::shared(), menu_selector(ControlRelay::pressed),
                           menu_selector(ControlRelay::released));
}

// A static inside the function is created on first use, so the loader can be set at any point of
// startup. It is empty until then.
std::function<void()>& dataLoader() {
  static std::function<void()> loader;
  return loader;
}

// The registered plain screen with the key, or null; never makes one.
KXModelScreen* loadedScreenWithKey(const std::string& key) {
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelScreen::kClassName)) {
    auto* screen = dynamic_cast<KXModelScreen*>(model);
    if (screen != nullptr && screen->key() == key) return screen;
  }
  return nullptr;
}

// An empty screen model with the key, autoreleased and not registered: the loading screen's model
// before the document is read, and again while the document is read anew.
KXModelScreen* placeholderScreen(const std::string& key) {
  // The creation reference goes to the autorelease pool, so whoever uses the placeholder beyond
  // this frame must retain it.
  auto* placeholder = new KXModelScreen(KXModelScreen::kClassName, "Untitled");
  placeholder->setKey(key);
  placeholder->autorelease();
  return placeholder;
}

// The character assets whose lock the global coin total pays for, by index.
std::vector<int> affordableLockedCharacters() {
  // An index is the position in the controller's list of character assets, and the unlock state is
  // stored under that same number, so the order of the list must stay the same for saved unlocks
  // to fit.
  std::vector<int> candidates;
  const float coins = static_cast<float>(scoreRecordForKey("").coins.total);
  const std::vector<KXModel*> characters =
      KXModelController::sharedInstance()->modelsOfClass(KXModelAssetCharacter::kClassName);
  for (size_t i = 0; i < characters.size(); ++i) {
    const auto* character = dynamic_cast<const KXModelAssetCharacter*>(characters[i]);
    if (character == nullptr) continue;
    // A price equal to the total counts as affordable: 100 coins pay for a price of 100.
    if (!store()->isCharacterUnlocked(static_cast<int>(i)) && character->price() <= coins) {
      candidates.push_back(static_cast<int>(i));
    }
  }
  return candidates;
}

}  // namespace

// Replaces any earlier loader. An empty function turns loading off, since draw tests for it before
// the call.
void KXPScreenUi::setDataLoader(std::function<void()> loader) { dataLoader() = std::move(loader); }

KXPScreenUi* KXPScreenUi::create() {
  auto* screen = new KXPScreenUi();
  if (!screen->init()) {
    screen->release();
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

// The scene holds the screen as its only child. With isStart false it is an ordinary screen
// without cover or data loader.
CCScene* KXPScreenUi::createLoadingScene(bool isStart) {
  KXPScreenUi* screen = create();
  if (screen == nullptr) return nullptr;
  screen->setLoading(isStart);
  CCScene* scene = CCScene::create();
  scene->addChild(screen, 0, 0);
  return scene;
}

KXPScreenUi::~KXPScreenUi() {
  releaseWindowModeButtons();
  // The future is valid only while nobody has taken the picture. Taking it here waits for a
  // decoder that is still running and frees its image; once addLoadingCover has taken it, this is
  // skipped and nothing is released twice.
  if (m_cover.valid()) {
    if (CCImage* image = m_cover.get()) image->release();
  }
}

// ---- initialisation

bool KXPScreenUi::init() {
  // The key comes from the navigator, so the navigator must already point to the wanted screen
  // when create is called.
  if (!initWithScreenKey(navigator()->currentUiName()) || !KXPScreen::init()) return false;
  schedule(schedule_selector(KXPScreenUi::update));
  bindScreenButtons();
  // The data loader plays the start screen's music once the document is read.
  if (screenKey() != KXPScreenNavigator::kStartScreenKey) playMusic();
  return true;
}

// For the start screen this gives the document's model when it is registered and an unregistered
// placeholder otherwise. All other keys take the base class's way.
KXModelScreen* KXPScreenUi::screenModelForKey(const std::string& key) {
  if (key != KXPScreenNavigator::kStartScreenKey) return KXPScreen::screenModelForKey(key);
  KXModelScreen* loaded = loadedScreenWithKey(key);
  return loaded != nullptr ? loaded : placeholderScreen(key);
}

// Binds by action name to the buttons that exist now. It runs in init and again after every
// rebuild, because the new buttons know nothing of the earlier bindings.
void KXPScreenUi::bindScreenButtons() {
  bindButton("kPauseButton", this, menu_selector(KXPScreenUi::pauseButtonPressed));
  bindButton("kRestartButton", this, menu_selector(KXPScreenUi::restartButtonPressed));
  bindButton("kRestartCheckpointButton", this, menu_selector(KXPScreenUi::restartCheckpointButtonPressed));
  bindButton("kBackButton", this, menu_selector(KXPScreenUi::backButtonPressed));
  bindButton("kBackToButton", this, menu_selector(KXPScreenUi::backToButtonPressed));
  bindButton("kResetButton", this, menu_selector(KXPScreenUi::resetButtonPressed));
  bindButton("kReviewButton", this, menu_selector(KXPScreen::requestReview));
  bindButton("kShareButton", this, menu_selector(KXPScreenUi::shareButtonPressed));
  bindButton("kExitButton", this, menu_selector(KXPScreenUi::exitButtonPressed));

  bindToControls(*this, kActionButton);
  bindActionButtons();
  for (const auto& [action, control] : controlActions()) bindToControls(*this, action);

  // The two buttons below are retained, so references from an earlier binding must be given up
  // before the members are overwritten.
  releaseWindowModeButtons();
  // Just one of the pair is visible: in fullscreen the button that leads back to a window, in a
  // window the one that leads to fullscreen.
  const bool fullscreen = store()->isFullscreen();
  if ((m_fullscreenButton = buttonWithKey("kFullscreen")) != nullptr) {
    m_fullscreenButton->retain();
    m_fullscreenButton->setTarget(this, menu_selector(KXPScreenUi::fullscreenButtonPressed));
    m_fullscreenButton->setVisible(!fullscreen);
  }
  if ((m_windowedButton = buttonWithKey("kWindowed")) != nullptr) {
    m_windowedButton->retain();
    m_windowedButton->setTarget(this, menu_selector(KXPScreenUi::windowedButtonPressed));
    m_windowedButton->setVisible(fullscreen);
  }

  if (KXPObjectButton* unlock = buttonWithKey("kUnlockCharacter")) {
    unlock->setTarget(this, menu_selector(KXPScreenUi::unlockCharacterButtonPressed));
    updateUnlockCharacterButton();
  }
}

// Clearing the members makes a second call harmless, which matters because a rebuild calls this
// directly and then again through bindScreenButtons.
void KXPScreenUi::releaseWindowModeButtons() {
  if (m_windowedButton != nullptr) m_windowedButton->release();
  if (m_fullscreenButton != nullptr) m_fullscreenButton->release();
  m_windowedButton = nullptr;
  m_fullscreenButton = nullptr;
}

// Several action buttons may share the one key, so each gets its handlers set directly.
void KXPScreenUi::bindActionButtons() {
  for (KXPObjectButton* button : buttonsWithKey(kActionButton)) {
    debugLog("---------- register button with ID: %d", button->model() != nullptr ? button->model()->id() : 0u);
    button->setInputHandlers(ControlRelay::shared(), menu_selector(ControlRelay::pressed),
                             menu_selector(ControlRelay::released));
  }
}

// ---- the loading screen

void KXPScreenUi::setLoading(bool loading) {
  // Loading can only be switched on here: false does nothing, and a repeated true does not start a
  // second decoder.
  if (!loading || m_isLoading) return;
  m_isLoading = true;
  startLoadingCover();
}

// Reads the file on the calling thread and leaves the decoding to a worker. If the file is missing
// or unreadable, m_cover stays invalid and draw goes on without a cover.
void KXPScreenUi::startLoadingCover() {
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  if (!files->isFileExist(kLoadingCover)) return;
  std::string bytes;
  if (!files->getFileData(kLoadingCover, bytes)) {
    debugLog("[KXPScreenUi] - loading cover \"%s\": the picture does not load; no cover", kLoadingCover);
    return;
  }
  // Only the decoder runs on the worker: it touches no shared state, and writes its one line only for
  // a picture that does not decode.
  m_cover = std::async(std::launch::async,
                       [bytes = std::move(bytes)] { return CCImage::decode(bytes, kLoadingCover); });
}

// Waits for the decoder if it has not finished, then makes the texture here, on the drawing thread
// that owns the OpenGL context. A failed decode and a failed texture both leave no sprite and end
// in the same message.
void KXPScreenUi::addLoadingCover() {
  CCImage* image = m_cover.get();
  CCTexture2D* texture = nullptr;
  if (image != nullptr) {
    texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
      texture->release();
      texture = nullptr;
    }
    image->release();
  }
  CCSprite* cover = texture != nullptr ? CCSprite::createWithTexture(texture) : nullptr;
  if (texture != nullptr) texture->release();
  if (cover == nullptr) {
    debugLog("[KXPScreenUi] - loading cover \"%s\": the picture does not load; no cover", kLoadingCover);
    return;
  }
  CCDirector* director = CCDirector::sharedDirector();
  const CCSize win = director->getWinSize();
  const CCPoint offset = director->getContentOffset();
  // The centre of the window in this layer's coordinates: with a window of 480 by 320 and an
  // offset of (20, 0) the cover goes to (220, 160).
  cover->setPosition(win.width / 2.0f - offset.x, win.height / 2.0f - offset.y);
  const CCEGLView* view = director->getOpenGLView();
  const CCSize frame = view != nullptr ? view->getFrameSize() : win;
  const float scaleX = view != nullptr ? view->getScaleX() : 1.0f;
  const float scaleY = view != nullptr ? view->getScaleY() : 1.0f;
  debugLog("scale X: %f Y: %f", scaleX, scaleY);
  const CCSize picture = cover->getContentSize();
  // Guards the divisions below; with any size or scale at zero the cover keeps its natural size.
  if (picture.width > 0.0f && picture.height > 0.0f && frame.width > 0.0f && frame.height > 0.0f && scaleX > 0.0f) {
    // Picks the larger of the two ratios, so the picture fills the frame and its excess is cut
    // off. A frame of 1920 by 1080 is wider than a picture of 1024 by 768, so the scale is 1920 /
    // 1024 = 1.875 and the height of 1440 runs over the edges.
    const bool widerFrame = frame.width / frame.height > picture.width / picture.height;
    const float scale = widerFrame ? frame.width / picture.width : frame.height / picture.height;
    // The view enlarges everything by its own scale, so that is divided out first: 1.875 at a view
    // scale of 2 becomes 0.9375.
    cover->setScale(scale / scaleX);
  }
  addChild(cover);
}

// Drives the loading by counting frames really drawn, so that something is on the display before
// the loader runs.
void KXPScreenUi::draw() {
  KXPScreen::draw();
  if (!m_isLoading) return;
  // The counter stops at ten, so from the tenth draw on the loader is called on every draw while
  // m_isLoading holds.
  if (m_loadingDrawCount < kFirstLoadingDraw) ++m_loadingDrawCount;
  // Taking the picture makes the future invalid, so the cover is added once at most.
  if (m_cover.valid() && m_loadingDrawCount >= kLoadingCoverDraw) addLoadingCover();
  if (m_loadingDrawCount < kFirstLoadingDraw) return;
  if (dataLoader()) {
    // The loader may replace this scene or read the document anew.
    keepAliveThisFrame();
    dataLoader()();
    takeLoadedScreen();
  }
}

void KXPScreenUi::takeLoadedScreen() {
  // A registered model means the document's screen is already in use. The placeholder is never
  // registered, which is what tells the two apart.
  if (!m_isLoading || KXModelController::sharedInstance()->isRegistered(screenModel())) return;
  // Looked up, never made: a screen made for the key now would stand in for the document's own.
  KXModelScreen* loaded = loadedScreenWithKey(screenKey());
  // A screen without children has not got its objects yet; the next draw with a loader tries
  // again.
  if (loaded == nullptr || loaded->childCount() == 0) return;
  rebuildWithButtons(loaded);
  debugLog("[KXPScreenUi] - loading screen \"%s\": the document's screen is read with its %u objects; they show "
           "while the rest loads",
           screenKey().c_str(), loaded->childCount());
}

// The way back from takeLoadedScreen, for when the document is read anew. As the placeholder is
// unregistered, takeLoadedScreen will swap in the new screen once it has objects.
void KXPScreenUi::returnToPlaceholder() {
  if (!m_isLoading) return;
  rebuildWithButtons(placeholderScreen(screenKey()));
}

// The order matters: the retained old buttons are let go, the objects are rebuilt, the base class
// wires the new buttons, and only then can this class bind its own actions to them.
void KXPScreenUi::rebuildWithButtons(KXModelScreen* model) {
  releaseWindowModeButtons();
  rebuildFromModel(model);
  wireButtons();
  bindScreenButtons();
}

// ---- buttons

void KXPScreenUi::setButtonsEnabled(bool enabled) {
  m_buttonsEnabled = enabled;
  // Reaches only the buttons that exist at the time of the call.
  for (KXPObjectButton* button : allButtons()) button->setEnabled(enabled);
}

void KXPScreenUi::updateUnlockCharacterButton() {
  KXPObjectButton* button = buttonWithKey("kUnlockCharacter");
  if (button == nullptr) return;
  // The button shows as long as at least one locked character can be paid for.
  button->setVisible(!affordableLockedCharacters().empty());
}

// Gives the name of the first game-over observer in the order of objects(), or an empty string
// when the screen has none.
std::string KXPScreenUi::gameOverObserverName() const {
  for (const auto& [model, node] : objects()) {
    if (!model->isClass(KXModelObjectEventObserver::kClassName)) continue;
    const auto* observer = dynamic_cast<const KXModelObjectEventObserver*>(model);
    if (observer != nullptr && observer->eventType() == KXModelObjectEventObserver::kGameOver) return model->name();
  }
  return std::string();
}

void KXPScreenUi::reopen() {
  setObjectsVisible(true);
  resetObjects();
  playMusic();
}

// Used when a link fails after the closing has begun. Without the return to the idle state the
// player would be left with a closed screen and nowhere to go.
void KXPScreenUi::reopenAfterDeadEnd(const char* what) {
  debugLog("[KXPScreenUi] - screen \"%s\": %s; the screen stays open", screenKey().c_str(), what);
  if (animationState() == kCloseState) setAnimationState(kIdleState);
}

// ---- navigation

bool KXPScreenUi::followLink(const std::string& name, int sectionId, bool restart, int pauseMode, bool saveSnapshot) {
  // Tries the name as a link to a menu screen first and as a link to a game scene second. The
  // result tells whether a link was followed, even if no scene came of it. The restart and
  // snapshot arguments matter only for scene links.
  KXPScreenNavigator* flow = navigator();
  if (flow->followUILink(name, false)) {
    // With a game field running, the linked screen is an overlay of that field, so the overlay is
    // rebuilt and the scene stays. Pause mode 0 pauses the field, 1 lets it run, and any other
    // value leaves it as it is.
    if (KXPScreenScene* field = flow->currentScreenScene()) {
      if (pauseMode == 0) {
        field->setPaused(true);
      } else if (pauseMode == 1) {
        field->setPaused(false);
      }
      field->rebuildOverlayUi();
    } else if (CCScene* scene = flow->getScene()) {
      flow->setSelectedLevelSectionId(sectionId);
      replaceScene(scene);
    }
    return true;
  }
  if (flow->followSceneLink(name, true, saveSnapshot)) {
    if (CCScene* scene = flow->getScene()) {
      // The field of the new scene: its level starts without the checkpoint of an earlier visit.
      if (restart) {
        if (KXPScreenScene* field = flow->currentScreenScene()) field->restartLevel(false);
      }
      flow->setSelectedLevelSectionId(sectionId);
      replaceScene(scene);
    }
    return true;
  }
  return false;
}

void KXPScreenUi::buttonAction(KXModelObjectButton* model) {
  if (model == nullptr) return;
  // A lock button keeps the level section selected so far; every other button goes to section 0.
  const int section = model->isClass(KXModelObjectLockButton::kClassName) ? navigator()->selectedLevelSectionId() : 0;
  // Only the button that starts from a checkpoint leaves the checkpoint in place.
  const bool restart = model->action() != KXModelObjectButton::kStartCheckpointButton;
  // Mode 2 neither pauses nor resumes a running field.
  if (!followLink(model->name(), section, restart, 2, false)) {
    reopenAfterDeadEnd(("button \"" + model->name() + "\" leads nowhere").c_str());
  }
}

// ---- handlers of the standard actions

void KXPScreenUi::pauseButtonPressed(CCObject* sender) {
  // The follow-up runs after the screen has closed, by which time the button could be gone, so the
  // captured pointer keeps it alive until then.
  std::shared_ptr<CCObject> button = hold(sender);
  closeThen([this, button] {
    KXPScreenScene* field = runningField();
    if (field == nullptr || !field->followPauseLink(button.get())) reopenAfterDeadEnd("the pause button leads nowhere");
  });
}

void KXPScreenUi::restartButtonPressed(CCObject*) {
  closeThen([this] {
    KXPScreenScene* field = runningField();
    if (field == nullptr) return;
    // Ads are taken down only if the field shows no banner of its own.
    if (!field->bannerWillShow()) hideAds();
    field->restartLevel(true);
  });
}

void KXPScreenUi::restartCheckpointButtonPressed(CCObject*) {
  // The field is not restarted here: its objects are reset where they are, the game-over state is
  // lifted and the overlay is left. The switch states are cleared before the objects reset.
  closeThen([this] {
    KXPScreenScene* field = runningField();
    if (field == nullptr) return;
    clearSwitchStates();
    if (!field->bannerWillShow()) hideAds();
    field->resetObjects();
    field->setGameOver(false);
    field->backOverlay(nullptr);
  });
}

void KXPScreenUi::backButtonPressed(CCObject* sender) {
  std::shared_ptr<CCObject> button = hold(sender);
  closeThen([this, button] {
    // In a running field, going back concerns its overlays; elsewhere it is the navigator's own
    // history. When neither has an earlier screen, this one stays open.
    if (KXPScreenScene* field = runningField()) {
      if (!field->backOverlay(button.get())) reopenAfterDeadEnd("back from the first screen");
      return;
    }
    if (!navigator()->back()) {
      reopenAfterDeadEnd("back from the first screen");
      return;
    }
    replaceScene(navigator()->getScene());
  });
}

void KXPScreenUi::backToButtonPressed(CCObject* sender) {
  // Only the model is needed after the closing, so it is held in place of the button.
  std::shared_ptr<KXModelObjectButton> model = heldButtonModel(sender);
  closeThen([this, model] {
    if (model == nullptr) return;
    KXPScreenNavigator* flow = navigator();
    flow->setSelectedLevelSectionId(0);
    // A result of 1 means another scene is to be shown, 2 a change of overlay within the running
    // field, and anything else that there was no move to make.
    switch (flow->switchTo(model->backToWorld(), model->backTo(), false)) {
      case 1:
        replaceScene(flow->getScene());
        break;
      case 2:
        if (KXPScreenScene* field = runningField()) field->rebuildOverlayUi();
        break;
      default:
        reopenAfterDeadEnd(("back-to button \"" + model->name() + "\" leads where the player is").c_str());
        break;
    }
  });
}

// Only asks; the progress is untouched until resetConfirmed gets a yes.
void KXPScreenUi::resetButtonPressed(CCObject*) {
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  KXPlatformController::sharedInstance()->showAlert(settings != nullptr ? settings->resetText() : std::string(), this,
                                                    alert_selector(KXPScreenUi::resetConfirmed));
}

void KXPScreenUi::resetConfirmed(bool yes) {
  if (!yes) return;
  // Scores, checkpoints and lock states are reset one by one before the store's own progress, and
  // the single save at the end covers them together.
  resetScores();
  resetCheckpoints();
  resetLockStates();
  store()->resetProgress();
  store()->save();
}

void KXPScreenUi::shareButtonPressed(CCObject*) { debugLog("Share Button Action"); }

void KXPScreenUi::exitButtonPressed(CCObject*) { KXPlatformController::sharedInstance()->exitGame(); }

void KXPScreenUi::fullscreenButtonPressed(CCObject*) {
  // Swaps the pair by hand, since bindScreenButtons sets their visibility only when it binds them.
  // A screen may have just one of the two, hence the separate tests.
  if (m_fullscreenButton != nullptr) m_fullscreenButton->setVisible(false);
  if (m_windowedButton != nullptr) m_windowedButton->setVisible(true);
  store()->setFullscreen(true);
  KXPlatformController::sharedInstance()->requestFullscreen(true);
}

void KXPScreenUi::windowedButtonPressed(CCObject*) {
  if (m_fullscreenButton != nullptr) m_fullscreenButton->setVisible(true);
  if (m_windowedButton != nullptr) m_windowedButton->setVisible(false);
  store()->setFullscreen(false);
  KXPlatformController::sharedInstance()->requestFullscreen(false);
}

// Unlocks a random character among those the coins can pay for, selects it and takes its price.
void KXPScreenUi::unlockCharacterButtonPressed(CCObject*) {
  const std::vector<int> candidates = affordableLockedCharacters();
  if (candidates.empty()) {
    KXPlatformController::sharedInstance()->showAlert(
        "Sorry!  You don't have enough currency to unlock this character.", nullptr, nullptr);
    return;
  }
  // The random number picks a place among the candidates, and that place gives the character's
  // index. With candidates 2, 5 and 7 a random 10 gives 10 % 3 = 1, which is character 5.
  const int index = candidates[static_cast<size_t>(kxRand()) % candidates.size()];
  const auto* character = dynamic_cast<const KXModelAssetCharacter*>(KXModelController::sharedInstance()->modelsOfClass(
      KXModelAssetCharacter::kClassName)[static_cast<size_t>(index)]);
  KXIntScoreValue& coins = scoreRecordForKey("").coins;
  if (character != nullptr && character->price() <= static_cast<float>(coins.total)) {
    // Subtracts in a wider type and clamps, so that an extreme price cannot overflow the int. A
    // total of 500 less a price of 120 leaves 380.
    const long long total = static_cast<long long>(coins.total) - character->priceAsInt();
    coins.total = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, total)));
    // The current coins may not exceed the total: 450 would drop to 380 in that example, while 200
    // would stay.
    if (coins.current > coins.total) coins.current = coins.total;
    store()->unlockCharacter(index);
    store()->setSelectedCharacter(index);
  }
  // Comes after the payment, so the button disappears when the remaining coins pay for no other
  // locked character.
  updateUnlockCharacterButton();
  store()->save();
}

void KXPScreenUi::keyBackClicked() {
  debugLog("[KXPScreenUi] keyBackClicked");
  // The device's back key has no button behind it, so the sender is null and the handler must cope
  // with that.
  backButtonPressed(nullptr);
}
