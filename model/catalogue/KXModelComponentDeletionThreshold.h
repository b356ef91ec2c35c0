#pragma once

#include "model/core/KXModelComponent.h"

class KXPAttributeFloat;

// How far behind and beside the visible part of a game-field scene objects may go before they are
// deleted.
class KXModelComponentDeletionThreshold : public KXModelComponent {
 public:
  static constexpr const char* kClassName = "KXModelComponentDeletionThreshold";
  static constexpr const char* kBackThreshold = "Back Deletion Threshold";
  static constexpr const char* kSidesThreshold = "Sides Deletion Threshold";

  KXModelComponentDeletionThreshold();

  float backThreshold() const;   // points
  float sidesThreshold() const;  // points
  // Both notify.
  void setBackThreshold(float points);
  void setSidesThreshold(float points);

  KXModel* clone() const override;

 private:
  KXPAttributeFloat* m_backThreshold;
  KXPAttributeFloat* m_sidesThreshold;
};
