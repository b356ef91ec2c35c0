#pragma once
// KXPScreen: a screen layer built from a KXModelScreen, the base of the UI screens and the game field.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/CCLayer.h"
#include "runtime/flow/KXPInputScreen.h"

namespace cc {
class CCScene;
}

class KXModel;
class KXModelAssetPowerup;
class KXModelObject;
class KXModelObjectButton;
class KXModelScreen;
class KXPObjectButton;
class KXPScreenScene;
class KXSoundController;

// A screen is built from the screen model of its key: one runtime object per object model it can show
// (buttons each alone in a menu tagged kButtonMenuTag, images, labels, loading bars and the rest of the
// screen-object factory), all children of one objects layer at z kObjectsLayerZ. It times its open,
// idle and close animations in frames at 30 per second and passes the state to its objects as their
// keyframe track, drives their update every frame, plays its music, runs the ad step when it enters
// the stage, wires its buttons to its button action and moves a keyboard highlight over them.
//
// Object map: one entry per object model that got a runtime object, ordered by model id (entries of
// one id in the order they were made); every walk over the objects follows that order. The map
// retains its nodes, so an entry never dangles; an entry whose node was taken out of the tree by
// another path than removeObjectForModel is dropped at the next update.
//
// Lifetime: a screen removed or replaced from inside one of its own callbacks (a button, the close
// timer, a key forwarded to it) stays alive until the frame ends: closeThen and the handlers keep it
// in the autorelease pool while they run the action.
class KXPScreen : public cc::CCLayer, public KXPInputScreen {
 public:
  enum AnimationState { kOpenState = 0, kIdleState = 1, kCloseState = 2 };
  static constexpr int kButtonMenuTag = 100;
  static constexpr int kObjectsLayerZ = 2000;

  // What the power-up handler asks of a power-up button; the power-up button kind implements it.
  class PowerupButton {
   public:
    virtual ~PowerupButton() = default;
    // The power-up asset the button applies, or null.
    virtual KXModelAssetPowerup* powerupModel() const = 0;
    // Starts the refill timer of the asset when the button refills it.
    virtual void scheduleRefill() = 0;
  };
  // What the purchase handler asks of a purchase button; the purchase button kind implements it.
  class PurchaseButton {
   public:
    virtual ~PurchaseButton() = default;
    // The coin purchase; also the reward of a watched video.
    virtual void buy() = 0;
    // The store's answer to a purchase of the product.
    virtual void purchaseDidComplete(const std::string& productId) = 0;
  };

  KXPScreen();
  ~KXPScreen() override;

  // ---- building
  // Builds the screen from the model of the key (made when no screen has the key) and enters the open
  // state. Objects whose class has no runtime object yet are skipped. True on completion.
  virtual bool initWithScreenKey(const std::string& key);
  // The layer's init, then the button wiring: ordinary buttons call buttonCallback, the restore-purchase
  // and review buttons their handlers, the mute buttons the sound controller. False only when the
  // layer's init fails.
  bool init() override;
  // The plain screen of the key (KXModelScreen::screenForKey); the game field looks up its own kind.
  virtual KXModelScreen* screenModelForKey(const std::string& key);
  KXModelScreen* screenModel() const { return m_screenModel; }
  // The model's key, or "" before the screen is built.
  std::string screenKey() const;

  // ---- frame and animation
  // Animation timing, the objects' updates in map order, and the objects layer shown again once an
  // interstitial's half second has passed.
  void update(float dt) override;
  // Stores the state, restarts the objects' keyframe tracks and resets the objects.
  void setAnimationState(int state);
  int animationState() const { return m_animationState; }
  float animationClock() const { return m_animationClock; }  // seconds in the current state
  // Runs the action after the close animation: at once when the model has no close frames, else
  // closeFrames / 30 s later, in the close state meanwhile. A later call before then replaces the
  // action; a screen that dies first never runs it.
  void closeThen(std::function<void()> action);
  bool hasPendingCloseAction() const { return static_cast<bool>(m_pendingCloseAction); }

  // ---- objects
  cc::CCNode* objectsLayer() const { return m_objectsLayer; }
  // The node made for the model (matched by identity), or null; never adds an entry.
  cc::CCNode* objectForModel(const KXModel* model) const;
  // Every entry with its node, in map order.
  std::vector<std::pair<KXModel*, cc::CCNode*>> objects() const;
  // The node registered for the model's id (the first when several share it) leaves its parent and the
  // map; nothing for null or an id without node.
  virtual void removeObjectForModel(const KXModel* model);
  // The animation clock restarts and every object starts over (images restart, buttons restart their
  // clocks, other runtime objects reset).
  virtual void resetObjects();
  void setObjectsVisible(bool visible);
  bool areObjectsVisible() const;
  // Hides every child of the objects layer; the layer itself keeps its visibility.
  void hideObjects();
  // The objects are hidden first.
  void removeFromParent() override;
  // The layer's enter, then the ad step.
  void onEnter() override;

  // ---- buttons (menus tagged kButtonMenuTag on the objects layer; the action key is the button
  // model's "Action", compared exactly)
  void bindButton(const std::string& action, cc::CCObject* target, cc::SEL_MenuHandler selector);
  // The controller's press and release handlers, for on-screen game controls.
  void bindControlButton(const std::string& action, cc::CCObject* controller, cc::SEL_MenuHandler onPress,
                         cc::SEL_MenuHandler onRelease);
  // The first button of the action in menu order, or null.
  KXPObjectButton* buttonWithKey(const std::string& action) const;
  std::vector<KXPObjectButton*> buttonsWithKey(const std::string& action) const;
  // Every button of every menu, in menu order.
  std::vector<KXPObjectButton*> allButtons() const;
  // The target of ordinary buttons: after the close animation, buttonAction with the sender's model.
  void buttonCallback(cc::CCObject* sender);
  // What an ordinary button does; nothing here.
  virtual void buttonAction(KXModelObjectButton* model);
  // Targets the button factory gives power-up and purchase buttons.
  void powerupButtonPressed(cc::CCObject* sender);
  void purchaseButtonPressed(cc::CCObject* sender);
  // "kRestorePurchasesButton": the purchase bridge restores purchases (nothing on this platform).
  void restorePurchasesPressed(cc::CCObject* sender);
  // "kGameServices" and the review button: the platform bridge's review request (nothing here).
  virtual void requestReview(cc::CCObject* sender);

  // ---- keyboard highlight over the menu items, in map order
  // 12 up, 13 down, 14 left, 15 right: from the highlighted item (the first item when none is) to the
  // nearest item in that direction within 100 points of the axis.
  void moveHilight(int code) override;
  // Highlights the item whose model has the highest zDepth (0 or more; the later one on ties).
  virtual void hilightDefaultButton();
  // Activates the highlighted item.
  void pressHilightButton() override;

  // ---- music and ads
  virtual void stopMusic();
  // The model's music; inside a game field without music of its own, the field's, else the main menu's.
  virtual void playMusic();
  // The ad step: counts banner and interstitial steps in the screen model and shows what is due.
  virtual void showAds();
  // Hides the ads and every remove-ads purchase button, also in child screens on the objects layer.
  virtual void removeAds();
  void hideAds();
  virtual void stopMusicAndHideAds();
  // The screen model's banner rule.
  virtual bool bannerWillShow() const;
  // The next ad step shows no interstitial and does not count one.
  void skipNextInterstitial() { m_skipInterstitial = true; }
  bool skipsNextInterstitial() const { return m_skipInterstitial; }

  // ---- the screen tree and scenes
  // The parent as a game field, or null.
  virtual KXPScreenScene* parentScreenScene() const;
  // Adds a child screen (its z set by the caller): this screen's objects hide, and the ads when the
  // child shows no banner.
  void addChildScreen(KXPScreen* screen, int zOrder = 0);
  // A child screen closes itself: music and ads stop, the parent shows its objects again (a game field
  // resumes), and the screen leaves its parent.
  virtual void closeScreen();
  // The director replaces the running scene at the next frame; this screen stops its timers, hides its
  // objects and, when the new scene's screen shows no banner, the ads. Nothing for null.
  void replaceScene(cc::CCScene* scene);
  // The running scene's first child when it is a screen, or null.
  static KXPScreen* runningScreen();
  // The innermost screen under the running scene, following each screen's first screen child.
  static KXPScreen* topScreen();

  // ---- rewards
  // A coin power-up pays its reward coins and points into the global record and, while a game field
  // runs, the current world's; then progress is saved. Other kinds do nothing here.
  virtual void applyPowerup(KXModelAssetPowerup* powerup, bool aboveCharacter);

  KXSoundController* soundController() const { return m_soundController; }

 protected:
  // The ad step's half second of hidden objects.
  float objectsHiddenTime() const { return m_objectsHiddenTime; }  // seconds
  // Keeps this screen alive until the autorelease pool drains (the end of the frame), for callbacks
  // that may remove it.
  void keepAliveThisFrame();
  // The object, held until the last copy of the handle goes; null for null.
  static std::shared_ptr<cc::CCObject> hold(cc::CCObject* object);
  // The sender's button model (its user object), held the same way; null without one.
  static std::shared_ptr<KXModelObjectButton> heldButtonModel(cc::CCObject* sender);
  // Gives every entry's node to the walker in map order; the walk holds each node while it runs.
  void forEachObject(const std::function<void(KXModel*, cc::CCNode*)>& walker) const;
  // Builds the screen anew from the model (held; null leaves it empty) and enters the open state.
  // Every object goes first, and the sound controller lets go of its buttons, so nothing of the
  // screen points at the models of the old one any more. The caller wires the new buttons
  // (wireButtons, then its own bindings).
  void rebuildFromModel(KXModelScreen* model);
  // The button wiring of init: ordinary buttons, restore purchases, review and the mute buttons.
  void wireButtons();

 private:
  struct ObjectEntry {
    KXModel* model;    // not retained: the screen model's children array keeps it
    cc::CCNode* node;  // retained
  };

  void addObject(KXModel* model, cc::CCNode* node);
  // One runtime object per child model the factory can show.
  void buildObjects();
  void buildObject(KXModelObject* model);
  void removeAllObjects();
  void dropDetachedObjects();
  void closeTimerFired(float dt);
  // Hides the banner and the interstitial, with the log line of the screen's key.
  void hideAdsOf(const std::string& key) const;

  KXModelScreen* m_screenModel = nullptr;              // retained
  std::multimap<unsigned int, ObjectEntry> m_objects;  // by model id
  cc::CCNode* m_objectsLayer;                          // a child once built; retained before
  bool m_objectsLayerAdded = false;
  float m_objectsHiddenTime = 0.0f;  // seconds
  bool m_objectsShowPending = false;
  bool m_skipInterstitial = false;
  KXSoundController* m_soundController;  // owned
  int m_animationState = kOpenState;
  float m_animationClock = 0.0f;  // seconds
  std::function<void()> m_pendingCloseAction;
};
