#pragma once
// KXPObjectButton plays a KXModelObjectButton: a menu item with normal, pressed and disabled
// pictures that plays the model's sounds, calls press and release handlers, answers the model's
// keyboard key and follows the model's keyframes. createFromModel is the one factory of every
// runtime button kind.

#include "engine/menus/CCMenuItemSprite.h"

class KXModelObjectButton;
class KXPScreen;

// A button is bound either to a menu target and selector (activation: the screen's button callback)
// or to a target with press and release handlers (on-screen game controls: the input controller).
// Both use the menu item's one target field.
//
// The model is also the node's user object (retained there); setting it registers the button under
// the model's keyboard key with the input controller, and the destructor unregisters it. Nothing
// schedules a button: the screen that shows it calls update every frame.
class KXPObjectButton : public cc::CCMenuItemSprite {
 public:
  // A plain button with no target and no selector.
  static KXPObjectButton* create(cc::CCNode* normal, cc::CCNode* selected, cc::CCNode* disabled);
  // The runtime button for the model's class, set up from the model at time 0; null for a null
  // model and for the kinds that have no runtime button. A model without a picture gives an
  // invisible 100 x 100 touch area (with one log line).
  static KXPObjectButton* createFromModel(KXModelObjectButton* model, KXPScreen* screen);
  ~KXPObjectButton() override;

  virtual void setModel(KXModelObjectButton* model) { m_model = model; }
  // The keyframe clock starts again.
  virtual void resetTimer() { m_elapsed = 0.0f; }
  // Seconds before the fade-out starts; 0 never fades.
  virtual void setHideAfter(float seconds) { m_hideAfter = seconds; }
  virtual void setTrack(int track) { m_track = track; }

  // Advances the clock: the autohide fade, the model's transform and opacity, the touch emulation.
  void update(float dt) override;
  // Registers the button under the keyboard key of the model (a button model) it is given.
  void setUserObject(cc::CCObject* userObject) override;
  // Pressed: the pressed picture; when enabled, the press handler and the click sound.
  void selected() override;
  // Released: the normal picture; when enabled, the release handler and the release sound.
  void unselected() override;

  // The menu target and selector; the handlers are cleared.
  void setTarget(cc::CCObject* target, cc::SEL_MenuHandler selector);
  // The handlers' target and the handlers; the menu selector is cleared. Either handler may be null.
  void setInputHandlers(cc::CCObject* target, cc::SEL_MenuHandler onPress, cc::SEL_MenuHandler onRelease);
  // What a bound key does: press as a touch does, and release and activate as a touch ending on the
  // button does (the kind's own activation).
  void press();
  void releaseAndActivate();

  // The nearest ancestor that is a screen, or null.
  KXPScreen* parentScreen() const;
  KXModelObjectButton* model() const { return m_model; }
  float hideAfter() const { return m_hideAfter; }  // seconds
  float elapsed() const { return m_elapsed; }      // seconds
  bool isFaded() const { return m_faded; }
  int track() const { return m_track; }
  cc::SEL_MenuHandler pressHandler() const { return m_pressHandler; }
  cc::SEL_MenuHandler releaseHandler() const { return m_releaseHandler; }

 protected:
  KXPObjectButton() = default;
  // A new button of the kind with the three pictures, no target and no selector; autoreleased.
  template <class Kind>
  static Kind* createWithPictures(cc::CCNode* normal, cc::CCNode* selected, cc::CCNode* disabled) {
    Kind* button = new Kind();
    button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr);
    button->autorelease();
    return button;
  }

 private:
  cc::SEL_MenuHandler m_pressHandler = nullptr;
  cc::SEL_MenuHandler m_releaseHandler = nullptr;
  float m_hideAfter = 0.0f;  // seconds
  float m_elapsed = 0.0f;    // seconds
  bool m_faded = false;
  int m_track = 0;
  KXModelObjectButton* m_model = nullptr;  // not retained here: the user object holds it
  bool m_emulatedPress = false;
  int m_registeredKey = -1;  // the key the button is registered under; -1 for none
};
