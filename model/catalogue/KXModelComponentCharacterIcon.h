#pragma once

#include "model/core/KXModelComponent.h"

class KXModelAnimation;
class KXPAttributeAnimation;

// The pictures that the character selector and the unlock-character button show for a character:
// unlocked, locked and selected.
class KXModelComponentCharacterIcon : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentCharacterIcon";

  KXModelComponentCharacterIcon();

  // The linked animations, or null.
  KXModelAnimation* regularIcon() const;
  KXModelAnimation* lockedIcon() const;
  KXModelAnimation* selectedIcon() const;
  // Null, or a model that is no animation, is ignored.
  void setRegularIcon(KXModel* animation);
  void setLockedIcon(KXModel* animation);

  // A registered icon component with the same values.
  KXModel* clone() const override;

 private:
  KXPAttributeAnimation* m_regularIcon;
  KXPAttributeAnimation* m_lockedIcon;
  KXPAttributeAnimation* m_selectedIcon;
};
