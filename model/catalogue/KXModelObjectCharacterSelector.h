#pragma once

#include "model/catalogue/KXModelObject.h"

class KXModelAnimation;
class KXModelSound;
class KXPAttributeAnimation;
class KXPAttributeEnum;
class KXPAttributeSound;

// The character picker of a menu screen: one page per character, "Spread" points apart, with the
// character's name in the font "Label Name" names, and the pictures and sounds of unlocking. Its
// scale x 100 points is the touch area.
class KXModelObjectCharacterSelector : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectCharacterSelector";

  KXModelObjectCharacterSelector();

  bool labelVisibility() const;
  // Points, truncated.
  int labelVerticalSpacing() const;
  // The font model's id "Label Name" holds (0 when it holds none).
  int labelFontId() const;
  KXModelAnimation* unlockButton() const;
  KXModelAnimation* unlockSuggestion() const;
  // Played when an unlock succeeds.
  KXModelSound* unlockYes() const;
  // Played when there are not enough coins.
  KXModelSound* unlockNo() const;
  float spread() const;  // points

  KXModel* clone() const override;
  // "Label Visibility" shows or hides "Label Name".
  void attributeChanged(KXPAttribute* attribute) override;

 private:
  KXPAttributeGroup* m_labels;
  KXPAttributeBoolean* m_labelVisibility;
  KXPAttributeFloat* m_labelVerticalSpacing;
  KXPAttributeEnum* m_labelName;
  KXPAttributeGroup* m_unlock;
  KXPAttributeAnimation* m_unlockButton;
  KXPAttributeSound* m_unlockYes;
  KXPAttributeSound* m_unlockNo;
  KXPAttributeAnimation* m_unlockSuggestion;
  KXPAttributeGroup* m_properties;
  KXPAttributeFloat* m_spread;
};
