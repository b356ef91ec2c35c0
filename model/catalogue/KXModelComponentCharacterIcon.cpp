/*
 * Holds three links to animations in attributes and resolves each one to the animation type when
 * it is asked for. A clone is given to the controller first and receives the links afterwards.
 */
#include "model/catalogue/KXModelComponentCharacterIcon.h"

#include "model/catalogue/KXModelAnimation.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeAnimation.h"

KXModelComponentCharacterIcon::KXModelComponentCharacterIcon() : KXModelComponent(kClassName) {
  m_regularIcon = addAttributeOfKind<KXPAttributeAnimation>("Regular Icon");
  m_lockedIcon = addAttributeOfKind<KXPAttributeAnimation>("Locked Icon");
  m_selectedIcon = addAttributeOfKind<KXPAttributeAnimation>("Selected Icon");
}

KXModelAnimation* KXModelComponentCharacterIcon::regularIcon() const {
  // The cast gives null both for a null link and for a model of another type, so callers need one
  // null check for the two cases. The other two getters work the same way.
  return dynamic_cast<KXModelAnimation*>(m_regularIcon->animation());
}

KXModelAnimation* KXModelComponentCharacterIcon::lockedIcon() const {
  return dynamic_cast<KXModelAnimation*>(m_lockedIcon->animation());
}

KXModelAnimation* KXModelComponentCharacterIcon::selectedIcon() const {
  return dynamic_cast<KXModelAnimation*>(m_selectedIcon->animation());
}

void KXModelComponentCharacterIcon::setRegularIcon(KXModel* animation) { m_regularIcon->setAnimation(animation); }

void KXModelComponentCharacterIcon::setLockedIcon(KXModel* animation) { m_lockedIcon->setAnimation(animation); }

KXModel* KXModelComponentCharacterIcon::clone() const {
  KXModelComponentCharacterIcon* copy = new KXModelComponentCharacterIcon();
  KXModelController* controller = KXModelController::sharedInstance();
  // If addModel returns false, the copy goes to keepUntilClean, so the controller knows of it
  // either way.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->copyFrom(this);
  return copy;
}
