/*
 * Maps the class name of an object model to the functions that create its node, switch its
 * keyframe track and reset it. KXPScreen looks a row up through screenObjectKind when it builds an
 * object, and again on each state change or reset. The row also says whether the node goes into a
 * button menu and whether it needs an update right after being added. Null function entries mean
 * the screen skips that step or uses its general fallback. The table is shared by all screens and
 * does not change after its first use.
 */
#include "runtime/screens/KXPScreenObjectFactory.h"

#include <unordered_map>

#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/KXModelObjectButtonControl.h"
#include "model/catalogue/KXModelObjectButtonFacebook.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectButtonSwitch.h"
#include "model/catalogue/KXModelObjectButtonUrl.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/catalogue/KXModelObjectLockButton.h"
#include "model/catalogue/KXModelObjectUnlocker.h"
#include "platform/DebugLog.h"
#include "runtime/ui/KXPObjectButton.h"
#include "runtime/ui/KXPObjectEventObserver.h"
#include "runtime/ui/KXPObjectImage.h"
#include "runtime/ui/KXPObjectLoadingBar.h"
#include "runtime/ui/KXPObjectText.h"

using namespace cc;

namespace {

template <class Model>
Model* checkedModel(KXModelObject* model) {
  // The row was picked by class name, which does not prove the C++ type, so the cast checks it. A
  // mismatch is logged and gives null, and buildObject then skips the model. A null model gives
  // null without a log line.
  Model* typed = dynamic_cast<Model*>(model);
  if (typed == nullptr && model != nullptr) {
    debugLog("[KXPScreenObjectFactory] - object model %u: class %s is not the kind its name says; no object made",
             model->id(), model->className().c_str());
  }
  return typed;
}

// ---- buttons

CCNode* createButton(KXModelObject* model, KXPScreen* screen) {
  // Checks only for the common button base, which lets one function serve every button row in the
  // table.
  KXModelObjectButton* button = checkedModel<KXModelObjectButton>(model);
  return button != nullptr ? KXPObjectButton::createFromModel(button, screen) : nullptr;
}

void setButtonTrack(CCNode* node, int state) {
  if (auto* button = dynamic_cast<KXPObjectButton*>(node)) {
    button->setTrack(state);
    // The zero step runs the button's update on the new track without moving time forward.
    button->update(0.0f);
  }
}

void resetButtonTimer(CCNode* node) {
  if (auto* button = dynamic_cast<KXPObjectButton*>(node)) button->resetTimer();
}

// Switches and character-unlock buttons keep their clocks when the screen starts over.
constexpr KXPScreenObjectKind kButton{createButton, KXPScreenObjectKind::kInButtonMenu, false, setButtonTrack,
                                      resetButtonTimer};
// The null reset is the only difference from kButton: these buttons still change track with the
// screen's state, but resetTimer is not called on them.
constexpr KXPScreenObjectKind kButtonKeepingItsClock{createButton, KXPScreenObjectKind::kInButtonMenu, false,
                                                     setButtonTrack, nullptr};

// ---- images, labels, loading bars

CCNode* createImage(KXModelObject* model, KXPScreen*) {
  KXModelObjectImage* image = checkedModel<KXModelObjectImage>(model);
  return image != nullptr ? KXPObjectImage::create(image, 1.0f, true) : nullptr;
}

void setImageTrack(CCNode* node, int state) {
  // No update is needed here, because setAnimationState goes on to resetObjects, which calls
  // restartImage and updates the image there.
  if (auto* image = dynamic_cast<KXPObjectImage*>(node)) image->setTrack(state);
}

void restartImage(CCNode* node) {
  if (auto* image = dynamic_cast<KXPObjectImage*>(node)) {
    // Restart comes before the zero-step update, so that update works from the restarted
    // animation.
    image->restart();
    image->update(0.0f);
  }
}

CCNode* createText(KXModelObject* model, KXPScreen*) {
  KXModelObjectLabel* label = checkedModel<KXModelObjectLabel>(model);
  return label != nullptr ? KXPObjectText::create(label) : nullptr;
}

void setTextTrack(CCNode* node, int state) {
  if (auto* text = dynamic_cast<KXPObjectText*>(node)) {
    text->setTrack(state);
    // Labels have no reset function in their row, so the update that follows a track change is
    // made here.
    text->update(0.0f);
  }
}

CCNode* createLoadingBar(KXModelObject* model, KXPScreen*) {
  KXModelObjectLoadingBar* bar = checkedModel<KXModelObjectLoadingBar>(model);
  return bar != nullptr ? KXPObjectLoadingBar::create(bar) : nullptr;
}

// ---- objects that act instead of showing

CCNode* createEventObserver(KXModelObject* model, KXPScreen*) {
  KXModelObjectEventObserver* observer = checkedModel<KXModelObjectEventObserver>(model);
  return observer != nullptr ? KXPObjectEventObserver::create(observer) : nullptr;
}

// Unlocks at once each time the screen is built: the character first, then the buttons.
CCNode* applyUnlocker(KXModelObject* model, KXPScreen*) {
  // This runs while buildObjects is walking the models, and again on every rebuild. It may change
  // the document, which is why that walk uses a copied list.
  if (KXModelObjectUnlocker* unlocker = checkedModel<KXModelObjectUnlocker>(model)) {
    unlocker->unlockCharacter();
    unlocker->unlockButton();
  }
  // Null tells buildObject to stop, so an unlocker gets neither a node nor a map entry and takes
  // no part in later updates or resets.
  return nullptr;
}

const std::unordered_map<std::string, KXPScreenObjectKind>& table() {
  // Built on the first lookup, not at program start. Names are matched exactly, so a new model
  // class needs its own row even when it derives from a listed one; without a row the screen skips
  // it silently.
  static const std::unordered_map<std::string, KXPScreenObjectKind> rows{
      {KXModelObjectButton::kClassName, kButton},
      {KXModelObjectButtonPowerup::kClassName, kButton},
      {KXModelObjectButtonPurchase::kClassName, kButton},
      {KXModelObjectButtonUrl::kClassName, kButton},
      {KXModelObjectButtonControl::kClassName, kButton},
      {KXModelObjectButtonFacebook::kClassName, kButton},
      {KXModelObjectButtonSwitch::kClassName, kButtonKeepingItsClock},
      {KXModelObjectButtonSoundControl::kClassName, kButton},
      {KXModelObjectButtonCharacterUnlock::kClassName, kButtonKeepingItsClock},
      {KXModelObjectLockButton::kClassName, kButton},
      {KXModelObjectImage::kClassName,
       {createImage, KXPScreenObjectKind::kOnObjectsLayer, false, setImageTrack, restartImage}},
      {KXModelObjectLabel::kClassName, {createText, KXPScreenObjectKind::kOnObjectsLayer, true, setTextTrack, nullptr}},
      {KXModelObjectLoadingBar::kClassName,
       {createLoadingBar, KXPScreenObjectKind::kOnObjectsLayer, false, nullptr, nullptr}},
      {KXModelObjectEventObserver::kClassName,
       {createEventObserver, KXPScreenObjectKind::kOnObjectsLayer, false, nullptr, nullptr}},
      {KXModelObjectUnlocker::kClassName,
       {applyUnlocker, KXPScreenObjectKind::kOnObjectsLayer, false, nullptr, nullptr}},
  };
  return rows;
}

}  // namespace

const KXPScreenObjectKind* screenObjectKind(const std::string& className) {
  const auto& rows = table();
  const auto row = rows.find(className);
  // The pointer refers to an element of the static table. It stays valid because nothing is
  // inserted or erased later, so callers may keep it and must not delete it.
  return row != rows.end() ? &row->second : nullptr;
}
