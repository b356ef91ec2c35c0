#pragma once

#include "model/core/KXPAttribute.h"

// A link to a sound model.
class KXPAttributeSound : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kSound;

  KXPAttributeSound(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  // A model that implements KXSoundLinkTarget, or null.
  KXModel* sound() const { return m_sound; }
  // A model that is not a sound is refused with a log line and unlinks.
  void setSound(KXModel* sound);

  void loadConnections(const cc::CCDictionary* links) override;
  cc::CCDictionary* saveConnections() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  KXModel* m_sound = nullptr;  // not retained: the registry keeps it
};
