#include "runtime/ui/KXPObjectButton.h"

#include <algorithm>
#include <cstring>

#include "engine/actions/CCFadeOut.h"
#include "engine/base/CCArray.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXColorSprite.h"
#include "platform/DebugLog.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPModelPlacement.h"
#include "runtime/screens/KXPScreen.h"
#include "runtime/ui/KXPObjectButtonFacebook.h"
#include "runtime/ui/KXPObjectButtonUrl.h"

using namespace cc;

namespace {

constexpr float kAutohideFadeSeconds = 2.0f;
const CCSize kTouchAreaSize(100.0f, 100.0f);  // points, a button without a picture
const ccColor3B kPressedTint{128, 128, 128};
const ccColor3B kDisabledTint{60, 60, 60};

struct Pictures {
  CCNode* normal = nullptr;
  CCNode* selected = nullptr;
  CCNode* disabled = nullptr;
};

CCSprite* tinted(CCSprite* sprite, const ccColor3B& tint) {
  if (sprite != nullptr) sprite->setColor(tint);
  return sprite;
}

// Normal, pressed (the "Image Selected" picture, slower, or the normal one darkened) and disabled
// (darker) from the model's image; an invisible touch area when there is no picture.
Pictures picturesOf(const KXModelObjectButton* model) {
  Pictures pictures;
  if (const KXModelSpriteContainer* image = model->image()) {
    pictures.normal = image->createNode(1.0f, true);
    if (const KXModelSpriteContainer* pressed = model->imageSelected()) {
      pictures.selected = pressed->createNode(0.2f, true);
    } else {
      pictures.selected = tinted(image->createNode(1.0f, true), kPressedTint);
    }
    pictures.disabled = tinted(image->createNode(1.0f, true), kDisabledTint);
  }
  if (pictures.normal == nullptr) {
    debugLog("[KXPObjectButton] - button \"%s\" (id %u): no picture; it is an invisible %g x %g touch area",
             model->name().c_str(), model->id(), static_cast<double>(kTouchAreaSize.width),
             static_cast<double>(kTouchAreaSize.height));
    pictures.normal = createColorSprite(kTouchAreaSize, ccColor4B{0, 0, 0, 0});
  }
  return pictures;
}

using MakeButton = KXPObjectButton* (*)(const Pictures& pictures, KXModelObjectButton* model, KXPScreen* screen);

// One runtime kind: the button model class that selects it, and how it is made.
struct ButtonKind {
  const char* modelClass;
  // Null while the kind has no runtime class: its models give no button.
  MakeButton make;
  // The kind builds its pictures itself when its model is set.
  bool ownPictures;
};

KXPObjectButton* makeUrl(const Pictures& pictures, KXModelObjectButton*, KXPScreen*) {
  return KXPObjectButtonUrl::create(pictures.normal, pictures.selected, pictures.disabled);
}

KXPObjectButton* makeFacebook(const Pictures& pictures, KXModelObjectButton*, KXPScreen*) {
  return KXPObjectButtonFacebook::create(pictures.normal, pictures.selected, pictures.disabled);
}

// The button kinds by exact model class. A class without a row is a plain button (navigation,
// control and sound-control buttons: the screens give them their targets and handlers). The rows
// without a maker are the kinds still to come; their models give no button until their row gets one.
const ButtonKind kButtonKinds[] = {
    {"KXModelObjectButtonCharacterUnlock", nullptr, true},
    {"KXModelObjectLockButton", nullptr, true},
    {"KXModelObjectButtonPowerup", nullptr, false},
    {"KXModelObjectButtonPurchase", nullptr, false},
    {"KXModelObjectButtonUrl", makeUrl, false},
    {"KXModelObjectButtonFacebook", makeFacebook, false},
    {"KXModelObjectButtonSwitch", nullptr, false},
};

const ButtonKind* kindOf(const KXModelObjectButton* model) {
  for (const ButtonKind& kind : kButtonKinds) {
    if (model->isClass(kind.modelClass)) return &kind;
  }
  return nullptr;
}

unsigned char opacityByte(float opacity) {
  return static_cast<unsigned char>(static_cast<int>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f) & 0xFF);
}

}  // namespace

KXPObjectButton* KXPObjectButton::create(CCNode* normal, CCNode* selected, CCNode* disabled) {
  return createWithPictures<KXPObjectButton>(normal, selected, disabled);
}

KXPObjectButton* KXPObjectButton::createFromModel(KXModelObjectButton* model, KXPScreen* screen) {
  if (model == nullptr) return nullptr;
  const ButtonKind* kind = kindOf(model);
  if (kind != nullptr && kind->make == nullptr) {
    debugLog("[KXPObjectButton] - button \"%s\" (id %u): no runtime button of class %s yet; none is shown",
             model->name().c_str(), model->id(), model->className().c_str());
    return nullptr;
  }
  const Pictures pictures = kind != nullptr && kind->ownPictures ? Pictures{} : picturesOf(model);
  KXPObjectButton* button = kind != nullptr ? kind->make(pictures, model, screen)
                                            : create(pictures.normal, pictures.selected, pictures.disabled);
  if (button == nullptr) return nullptr;
  button->setModel(model);
  placeAtModel(*button, *model, 0.0f, 0, model->stickToEdge());
  button->setUserObject(model);
  button->setHideAfter(model->autohide());
  return button;
}

KXPObjectButton::~KXPObjectButton() {
  if (m_registeredKey != -1) KXPInputController::unregisterKeyButton(m_registeredKey, this);
}

void KXPObjectButton::update(float dt) {
  if (m_model == nullptr) return;
  m_elapsed += dt;
  if (m_hideAfter > 0.0f && isVisible() && !m_faded && m_elapsed >= m_hideAfter) {
    for (CCObject* child : *getChildren()) static_cast<CCNode*>(child)->runAction(CCFadeOut::create(kAutohideFadeSeconds));
    m_faded = true;
  }
  placeAtModel(*this, *m_model, m_elapsed, m_track, m_model->stickToEdge());
  if (!m_faded) {
    const unsigned char opacity = opacityByte(m_model->opacity(m_elapsed, m_track));
    for (CCObject* child : *getChildren()) {
      if (CCSprite* sprite = dynamic_cast<CCSprite*>(child)) sprite->setOpacity(opacity);
    }
  }
  const bool emulated = m_model->isTouchEmulated(m_elapsed, m_track);
  if (emulated && !m_emulatedPress) {
    selected();
  } else if (!emulated && m_emulatedPress) {
    unselected();
    activate();
  }
  m_emulatedPress = emulated;
}

void KXPObjectButton::setUserObject(CCObject* userObject) {
  CCMenuItemSprite::setUserObject(userObject);
  if (m_registeredKey != -1) {
    KXPInputController::unregisterKeyButton(m_registeredKey, this);
    m_registeredKey = -1;
  }
  const KXModelObjectButton* model = dynamic_cast<const KXModelObjectButton*>(userObject);
  if (model != nullptr && model->keyboardKey() != -1) {
    m_registeredKey = model->keyboardKey();
    KXPInputController::registerKeyButton(m_registeredKey, this);
  }
}

void KXPObjectButton::callHandler(SEL_MenuHandler handler) {
  // The target goes into a local first: with the handler called straight on the member field, GCC 12's
  // vptr check (-fsanitize=vptr) tests a stray address and reports a fault when an object lies there.
  CCObject* target = m_pListener;
  if (target != nullptr && handler != nullptr) (target->*handler)(this);
}

void KXPObjectButton::selected() {
  CCMenuItemSprite::selected();
  if (!isEnabled()) return;
  callHandler(m_pressHandler);
  if (m_model != nullptr) {
    if (KXModelSound* sound = m_model->clickSound()) sound->playEffect(false);
  }
}

void KXPObjectButton::unselected() {
  CCMenuItemSprite::unselected();
  if (!isEnabled()) return;
  callHandler(m_releaseHandler);
  if (m_model != nullptr) {
    if (KXModelSound* sound = m_model->releaseSound()) sound->playEffect(false);
  }
}

void KXPObjectButton::setTarget(CCObject* target, SEL_MenuHandler selector) {
  CCMenuItemSprite::setTarget(target, selector);
  m_pressHandler = nullptr;
  m_releaseHandler = nullptr;
}

void KXPObjectButton::setInputHandlers(CCObject* target, SEL_MenuHandler onPress, SEL_MenuHandler onRelease) {
  m_pListener = target;
  m_pfnSelector = nullptr;
  m_pressHandler = onPress;
  m_releaseHandler = onRelease;
}

void KXPObjectButton::press() { selected(); }

void KXPObjectButton::releaseAndActivate() {
  unselected();
  // The kind's own activation, as when a touch ends on the button: a link button opens its address
  // rather than calling the screen.
  activate();
}

KXPScreen* KXPObjectButton::parentScreen() const {
  for (CCNode* node = getParent(); node != nullptr; node = node->getParent()) {
    if (KXPScreen* screen = dynamic_cast<KXPScreen*>(node)) return screen;
  }
  return nullptr;
}
