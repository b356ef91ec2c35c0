#pragma once
// KXPObjectButtonFacebook plays a KXModelObjectButtonFacebook: activating it hands the model's
// "Facebook URL" and "Facebook ID" to the platform services as a social page.

#include "runtime/ui/KXPObjectButtonUrl.h"

class KXPObjectButtonFacebook : public KXPObjectButtonUrl {
 public:
  static KXPObjectButtonFacebook* create(cc::CCNode* normal, cc::CCNode* selected, cc::CCNode* disabled);

  // Opens the page when both the address and the id are set; otherwise logs and opens nothing.
  void activate() override;

 protected:
  friend class KXPObjectButton;
  KXPObjectButtonFacebook() = default;
};
