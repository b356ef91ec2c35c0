#include "services/platform/KXPurchaseController.h"

KXPurchaseController* KXPurchaseController::sharedInstance() {
  static KXPurchaseController* const instance = new KXPurchaseController();
  return instance;
}

void KXPurchaseController::setDelegate(cc::CCObject* target, SEL_PurchaseCompleted completion) {
  CC_SAFE_RETAIN(target);
  CC_SAFE_RELEASE(m_target);
  m_target = target;
  m_completion = completion;
}

void KXPurchaseController::purchase(const std::string& productId) {
  if (m_target == nullptr || m_completion == nullptr) return;
  // The completion may set another delegate, which releases this one; and the id may live in it.
  cc::CCObject* target = m_target;
  const SEL_PurchaseCompleted completion = m_completion;
  const std::string product = productId;
  target->retain();
  (target->*completion)(product);
  target->release();
}
