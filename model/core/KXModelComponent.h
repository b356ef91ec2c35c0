#pragma once

#include <string>

#include "model/core/KXModel.h"

class KXModelCompound;

// Base of the component models, which a document attaches to a compound (an asset, a placed object,
// a game-field scene) to give it a behaviour.
class KXModelComponent : public KXModel {
 public:
  explicit KXModelComponent(const std::string& className) : KXModel(className, "") {}

  // Not owned.
  KXModelCompound* parent() const { return m_parent; }
  // Leaves the old compound's list and joins the new one's.
  void setParent(KXModelCompound* parent);

  // The sprite container the component's animation was built from, or null (a model that implements
  // KXSpriteContainerLinkTarget). For document editing.
  virtual KXModel* animationSprites() const { return nullptr; }
  // Rebuilds the option lists of the component's enumerations. For document editing.
  virtual void refreshOptions() {}

 protected:
  // Registers a copy made by a clone at the end of its class list (a refused id keeps it alive until
  // the next clean), then copies this model's attribute values into it.
  KXModel* registerCopy(KXModelComponent* copy) const;

 private:
  KXModelCompound* m_parent = nullptr;
};
