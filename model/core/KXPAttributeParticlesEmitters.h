#pragma once

#include <vector>

#include "model/core/KXPAttribute.h"

// The ordered emitter models of a particles object. The emitters are registered models: the registry
// keeps them alive (until its next clean, also after unlink has taken them out of it).
class KXPAttributeParticlesEmitters : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kParticlesEmitters;

  KXPAttributeParticlesEmitters(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  // Models that implement KXParticlesEmitterLinkTarget, in order.
  const std::vector<KXModel*>& emitters() const { return m_emitters; }
  // A model that is not an emitter is refused with a log line.
  void addEmitter(KXModel* emitter);

  void loadConnections(const cc::CCDictionary* links) override;
  cc::CCDictionary* saveConnections() const override;
  // Takes every emitter out of the registry and empties the list.
  void unlink() override;
  // Drops this list's emitters, then holds a registered copy of each of the other's.
  void copyFrom(const KXPAttribute* other) override;

 private:
  std::vector<KXModel*> m_emitters;  // not retained: the registry keeps them
};
