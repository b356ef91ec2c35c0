#include "runtime/components/KXComponent.h"

#include <string>
#include <vector>

#include "model/core/KXModelComponent.h"
#include "runtime/components/KXComponentHealth.h"

namespace {

// One runtime kind: the component model class that selects it and how it is made.
struct ComponentKind {
  const char* modelClass;
  KXComponent* (*make)();
};

template <class Kind>
KXComponent* make() {
  return new Kind();
}

// The kinds in the order the factory matches them (motor, iso-jump, slide, move and the rotation
// mapper come before health). A component model class without a row gives no
// runtime component (damage, spawner, wake-up, forced movement, deletion threshold, the character's
// gameplay settings and icon are read from their models directly).
const std::vector<ComponentKind>& componentKinds() {
  static const std::vector<ComponentKind> kinds{
      {"KXModelComponentHealth", make<KXComponentHealth>},
  };
  return kinds;
}

}  // namespace

KXComponent* KXComponent::create(KXModelComponent* model) {
  if (model == nullptr) return nullptr;
  for (const ComponentKind& kind : componentKinds()) {
    if (!model->isClass(kind.modelClass)) continue;
    KXComponent* component = kind.make();
    component->initWithModel(model);
    return component;
  }
  return nullptr;
}
