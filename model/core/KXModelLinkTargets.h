#pragma once
// What the link attributes need from the models they link to. The catalogue classes implement these
// beside their model base: the sprite container KXSpriteContainerLinkTarget, the animation
// KXAnimationLinkTarget, the sound KXSoundLinkTarget, the particles emitter
// KXParticlesEmitterLinkTarget. A link resolves only to a model that implements its interface (a
// model of any other class counts as missing), and the attributes hand the linked model out as a
// KXModel.

class KXModel;

class KXSpriteContainerLinkTarget {
 public:
  virtual ~KXSpriteContainerLinkTarget() = default;
  // Whether the container's sprites need their own texture (effects) rather than an atlas frame.
  virtual void setEffectsEnabled(bool enabled) = 0;
  virtual unsigned int spriteCount() const = 0;
};

class KXAnimationLinkTarget {
 public:
  virtual ~KXAnimationLinkTarget() = default;
  virtual void setLooped(bool looped) = 0;
  virtual bool isLooped() const = 0;
  virtual void setDuration(float seconds) = 0;
  virtual void addChild(KXModel* child) = 0;
  // Removes each child model from the registry, then empties the list.
  virtual void removeAllChildren() = 0;
  virtual unsigned int childCount() const = 0;
};

class KXSoundLinkTarget {
 public:
  virtual ~KXSoundLinkTarget() = default;
};

class KXParticlesEmitterLinkTarget {
 public:
  virtual ~KXParticlesEmitterLinkTarget() = default;
};

// The checked casts: the model when it implements the interface, else null.
KXModel* asSpriteContainer(KXModel* model);
KXModel* asAnimation(KXModel* model);
KXModel* asSound(KXModel* model);
KXModel* asParticlesEmitter(KXModel* model);
KXSpriteContainerLinkTarget* spriteContainerTarget(KXModel* model);
KXAnimationLinkTarget* animationTarget(KXModel* model);
