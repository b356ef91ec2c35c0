#pragma once

#include "model/core/KXPAttribute.h"

// A link to a sprite container, and whether the container's sprites need their own texture.
class KXPAttributeSprite : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kSprite;

  KXPAttributeSprite(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  // A model that implements KXSpriteContainerLinkTarget, or null.
  KXModel* spriteContainer() const { return m_spriteContainer; }
  // Links the container (a model that is not one is refused with a log line and unlinks), hands it
  // the texture flag, then tells the owner (KXModel::attributeChanged).
  void setSpriteContainer(KXModel* container);
  bool needsTexture() const { return m_needsTexture; }
  // Reaches the container at the next link.
  void setNeedsTexture(bool needsTexture) { m_needsTexture = needsTexture; }

  void loadConnections(const cc::CCDictionary* links) override;
  cc::CCDictionary* saveConnections() const override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  KXModel* m_spriteContainer = nullptr;  // not retained: the registry keeps it
  bool m_needsTexture = false;
};
