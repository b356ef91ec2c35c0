#pragma once

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXModelObjectButton.h"

class KXPAttributePoint;

// A button that applies a power-up from the player's stock, with stock labels and timed refills. Its
// "Action" is stored as "Powerup Selection" and holds the power-up asset's id.
class KXModelObjectButtonPowerup : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonPowerup";
  static constexpr const char* kAboveCharacter = "kAboveCharacter";
  static constexpr const char* kUnderCharacter = "kUnderCharacter";

  KXModelObjectButtonPowerup();

  bool forceActionOnPress() const;
  // "Layering" is "kAboveCharacter".
  bool isAboveCharacter() const;
  float visibilityThreshold() const;
  cc::CCPoint labelOffset() const;  // points
  float labelScale() const;
  bool unlimitedUse() const;
  // Truncated.
  int maxRefill() const;
  // Minutes, truncated.
  int refillTimeout() const;
  bool refillAtStart() const;

  // See kx_buttons::refreshPowerupList.
  void refreshPowerupList();
  // Every power-up button refreshes its list, only while the automatic refresh is on.
  static void refreshAll();

  // The object's entry; a "Layering" that is neither choice is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // The button's rule; "Unlimited Use" hides the refill settings.
  void attributeChanged(KXPAttribute* attribute) override;

 private:
  KXPAttributeBoolean* m_forceActionOnPress;
  KXPAttributeEnum* m_layering;
  KXPAttributeGroup* m_labels;
  KXPAttributePoint* m_labelOffset;
  KXPAttributeFloat* m_labelScale;
  KXPAttributeGroup* m_refill;
  KXPAttributeBoolean* m_unlimitedUse;
  KXPAttributeFloat* m_maxRefill;
  KXPAttributeFloat* m_refillTimeout;  // minutes
  KXPAttributeBoolean* m_refillAtStart;
  KXPAttributeFloat* m_visibilityThreshold;
};
