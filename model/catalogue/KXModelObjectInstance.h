#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

// Another object model placed a second time, by reference. What the runtime asks of it (spawner,
// sprites, content size) is answered by the referenced object.
class KXModelObjectInstance : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectInstance";

  explicit KXModelObjectInstance(const std::string& className = kClassName);

  // The referenced object, or null.
  KXModelObject* reference() const { return m_reference; }
  // The id the reference was read from; -1 when a copy found none.
  int referenceId() const { return m_referenceId; }
  void setReference(KXModelObject* reference);
  // The object at the end of a chain of instances, or null when the chain is broken or runs in a
  // circle (logged once per instance).
  KXModelObject* resolvedReference() const;

  bool hasSpawner() const override;
  float spawnInterval() const override;
  KXModelSpriteContainer* displaySprites() const override;

  cc::CCDictionary* saveConnections() const override;
  // The compound's links, then "reference" when present: an object model of that id, else null.
  void loadConnections(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // The object copy, then the reference is resolved again from the source's reference id.
  void copyFrom(const KXModel* other) override;

 private:
  KXModelObject* m_reference = nullptr;  // not retained: the registry keeps it
  int m_referenceId = -1;
  mutable bool m_cycleReported = false;
};
