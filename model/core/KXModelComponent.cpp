#include "model/core/KXModelComponent.h"

#include "model/core/KXModelCompound.h"
#include "model/core/KXModelController.h"

// The parent is stored before the lists are told, so the calls they make back find everything in
// step already and end at once.
void KXModelComponent::setParent(KXModelCompound* parent) {
  if (parent == m_parent) return;
  KXModelCompound* previous = m_parent;
  m_parent = parent;
  if (previous != nullptr) previous->removeComponent(this);
  if (parent != nullptr) parent->addComponent(this);
}

KXModel* KXModelComponent::registerCopy(KXModelComponent* copy) const {
  KXModelController* controller = KXModelController::sharedInstance();
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  copy->copyFrom(this);
  return copy;
}
