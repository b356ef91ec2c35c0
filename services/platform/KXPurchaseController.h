#pragma once

#include <string>

#include "engine/base/CCObject.h"

// Called with the store product id of a completed purchase.
typedef void (cc::CCObject::*SEL_PurchaseCompleted)(const std::string& productId);
#define purchase_selector(_SELECTOR) static_cast<SEL_PurchaseCompleted>(&_SELECTOR)

// The one bridge to the platform's store. On this platform every purchase completes at once, free.
class KXPurchaseController {
 public:
  static KXPurchaseController* sharedInstance();
  KXPurchaseController(const KXPurchaseController&) = delete;
  KXPurchaseController& operator=(const KXPurchaseController&) = delete;

  // Callers set themselves right before purchasing. The target is retained until another one (or
  // none) is set.
  void setDelegate(cc::CCObject* target, SEL_PurchaseCompleted completion);
  // The delegate's completion runs with the same product id before this returns; nothing without a
  // delegate.
  void purchase(const std::string& productId);
  // Nothing on this platform.
  void restorePurchases() {}

 private:
  KXPurchaseController() = default;

  cc::CCObject* m_target = nullptr;  // retained
  SEL_PurchaseCompleted m_completion = nullptr;
};
