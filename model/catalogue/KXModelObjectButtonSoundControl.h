#pragma once

#include "model/catalogue/KXModelObjectButton.h"

// A sound on/off button: its pictures are stored as "Sound is ON" and "Sound is OFF", and its action
// says which sounds it mutes.
class KXModelObjectButtonSoundControl : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonSoundControl";
  static constexpr const char* kMuteAllSound = "kMuteAllSound";

  KXModelObjectButtonSoundControl();

  // Offers the sound items to "Action", then selects "kMuteAllSound".
  void fillActionItems();

  // The object's entry; an "Action" that is none of the sound items is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // The button copy; a source that is no sound button leaves the action "kMuteAllSound".
  void copyFrom(const KXModel* other) override;
};
