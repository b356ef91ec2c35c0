#pragma once

#include <string>

#include "model/catalogue/KXModelObjectButton.h"

// A button that unlocks one character: "Character" holds the id of a character asset.
class KXModelObjectButtonCharacterUnlock : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonCharacterUnlock";

  KXModelObjectButtonCharacterUnlock();

  // The character asset's id in decimal, or empty.
  std::string character() const;

  // Offers one item per character asset (key its id) with the chosen key set aside, then sets it back:
  // the stored character never changes.
  void refreshCharacterList();
  // Every character-unlock button refreshes its list, only while the controller's automatic refresh
  // is on.
  static void refreshAll();

  // The picture clock of the image, then the list refresh.
  void update(float dt) override;
  KXModel* clone() const override;

 private:
  KXPAttributeEnum* m_character;
};
