#pragma once

#include <string>
#include <vector>

#include "model/core/KXModel.h"

class KXModelComponent;

// A model with an ordered list of component models, saved as "components" in its connections entry.
// The list does not retain them (the registry owns every registered model); each component keeps a
// pointer back to its compound, and the component operations keep both sides in step.
class KXModelCompound : public KXModel {
 public:
  KXModelCompound(const std::string& className, const std::string& name) : KXModel(className, name) {}

  // The first component of that class, or null.
  KXModelComponent* componentOfClass(const std::string& className) const;
  std::vector<KXModelComponent*> components() const { return m_components; }
  // A clone of each of the other's components, added in order.
  void cloneComponentsFrom(const KXModelCompound* other);

  cc::CCDictionary* saveConnections() const override;
  // The attributes' links, then "components": each id that names a registered component is added.
  void loadConnections(const cc::CCDictionary* entry) override;

  // Appends; nothing for null or a component already listed. The component leaves its previous
  // compound.
  virtual void addComponent(KXModelComponent* component);
  // Steps index times forward (or |index| times backward) from the front through a ring that holds
  // the end position, and inserts there: 0 prepends, -1 and the count append, -2 goes before the last.
  virtual void insertComponent(KXModelComponent* component, int index);
  virtual void removeComponent(KXModelComponent* component);

 private:
  std::vector<KXModelComponent*> m_components;  // not retained
};
