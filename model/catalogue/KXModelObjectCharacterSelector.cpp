/*
 * Declares the label, unlock and spacing settings of a character selector and reads them back in
 * typed form. The getters for pictures and sounds narrow the stored model to the expected class,
 * and the font is kept as an id in text form. The label visibility flag drives whether the font
 * choice is shown.
 */
#include "model/catalogue/KXModelObjectCharacterSelector.h"

#include "engine/base/CCString.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/detail/KXButtonAttributes.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeSound.h"

KXModelObjectCharacterSelector::KXModelObjectCharacterSelector() : KXModelObject(kClassName, "Untitled") {
  m_labels = addAttributeOfKind<KXPAttributeGroup>("Labels");
  m_labelVisibility = addAttributeOfKind<KXPAttributeBoolean>("Label Visibility");
  m_labelVisibility->setDefaultValue(true);
  m_labelVerticalSpacing = addAttributeOfKind<KXPAttributeFloat>("Label Vertical Spacing");
  m_labelVerticalSpacing->setDefaultValue(100.0f);
  m_labelName = addAttributeOfKind<KXPAttributeEnum>("Label Name");
  // One item per font model registered now; an enumeration keeps only its selection, which only the
  // first item can set.
  if (const KXModel* font = KXModelController::sharedInstance()->firstModelOfClass(KXModelFont::kClassName)) {
    // The label is the font's name and the key is its id, which labelFontId turns back into a
    // number. A font must be registered before the selector is constructed, or the enumeration
    // starts without an item.
    m_labelName->addItem(font->name(), kx_buttons::idKey(font));
  }
  // The attributes that follow do not name this group as their parent, so only the order of the
  // calls puts them after it.
  m_unlock = addAttributeOfKind<KXPAttributeGroup>("Unlock");
  m_unlockButton = addAttributeOfKind<KXPAttributeAnimation>("Unlock Button");
  m_unlockYes = addAttributeOfKind<KXPAttributeSound>("Unlock Yes");
  m_unlockNo = addAttributeOfKind<KXPAttributeSound>("Unlock No");
  m_unlockSuggestion = addAttributeOfKind<KXPAttributeAnimation>("Unlock Suggestion");
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_spread = addAttributeOfKind<KXPAttributeFloat>("Spread");
  m_spread->setDefaultValue(100.0f);
}

bool KXModelObjectCharacterSelector::labelVisibility() const { return m_labelVisibility->value(); }

int KXModelObjectCharacterSelector::labelVerticalSpacing() const { return m_labelVerticalSpacing->intValue(); }

// Returns just the number; whether a font model with that id is still registered is for the caller
// to find out.
int KXModelObjectCharacterSelector::labelFontId() const { return cc::CCString(m_labelName->value()).intValue(); }

// Like the other picture and sound getters here, it gives null when the attribute refers to no
// model of the expected class.
KXModelAnimation* KXModelObjectCharacterSelector::unlockButton() const {
  return dynamic_cast<KXModelAnimation*>(m_unlockButton->animation());
}

KXModelAnimation* KXModelObjectCharacterSelector::unlockSuggestion() const {
  return dynamic_cast<KXModelAnimation*>(m_unlockSuggestion->animation());
}

KXModelSound* KXModelObjectCharacterSelector::unlockYes() const {
  return dynamic_cast<KXModelSound*>(m_unlockYes->sound());
}

KXModelSound* KXModelObjectCharacterSelector::unlockNo() const {
  return dynamic_cast<KXModelSound*>(m_unlockNo->sound());
}

float KXModelObjectCharacterSelector::spread() const { return m_spread->value(); }

KXModel* KXModelObjectCharacterSelector::clone() const { return registerCopy(new KXModelObjectCharacterSelector()); }

void KXModelObjectCharacterSelector::attributeChanged(KXPAttribute* attribute) {
  // The base rule runs first, for every attribute; the label rule is added on top. It touches only
  // the font choice, so the vertical spacing stays as it was.
  KXModelObject::attributeChanged(attribute);
  if (attribute != nullptr && attribute == m_labelVisibility)
    kx_attributes::setShown(m_labelName, m_labelVisibility->value());
}
