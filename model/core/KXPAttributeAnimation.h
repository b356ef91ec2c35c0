#pragma once

#include "model/core/KXPAttribute.h"

// A link to an animation model, and whether it loops. The animation is a registered model: the
// registry keeps it alive, and unlinking the attribute takes it out of the registry.
class KXPAttributeAnimation : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kAnimation;

  KXPAttributeAnimation(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  // A model that implements KXAnimationLinkTarget, or null.
  KXModel* animation() const { return m_animation; }
  // Links the animation and hands it the looped flag, then tells the owner. Nothing for null or for
  // a model that is not an animation (logged).
  void setAnimation(KXModel* animation);
  bool isLooped() const { return m_looped; }
  void setLooped(bool looped);
  // The container the animation was last built from, while the animation has children; else null.
  KXModel* spriteContainer() const;
  // Rebuilds the animation as one image of the container, playing at 30 frames per second; a null
  // container leaves it empty. Builds and registers the animation first when none is linked.
  void setSpriteContainer(KXModel* container);

  void loadConnections(const cc::CCDictionary* links) override;
  cc::CCDictionary* saveConnections() const override;
  void unlink() override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  KXModel* m_animation = nullptr;        // not retained: the registry keeps it
  KXModel* m_spriteContainer = nullptr;  // not retained
  bool m_looped = true;
};
