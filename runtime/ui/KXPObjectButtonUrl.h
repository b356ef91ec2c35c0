#pragma once
// KXPObjectButtonUrl plays a KXModelObjectButtonUrl: activating it hands the model's "URL" to the
// platform services.

#include "runtime/ui/KXPObjectButton.h"

class KXModelObjectButtonUrl;

class KXPObjectButtonUrl : public KXPObjectButton {
 public:
  static KXPObjectButtonUrl* create(cc::CCNode* normal, cc::CCNode* selected, cc::CCNode* disabled);

  // Opens the address; an empty one is logged and nothing opens. The menu target is not called.
  void activate() override;
  // Keeps the typed model besides.
  void setModel(KXModelObjectButton* model) override;

 protected:
  friend class KXPObjectButton;
  KXPObjectButtonUrl() = default;
  KXModelObjectButtonUrl* urlModel() const { return m_urlModel; }

 private:
  KXModelObjectButtonUrl* m_urlModel = nullptr;  // not retained: the user object holds it
};
