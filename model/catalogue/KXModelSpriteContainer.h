#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelLinkTargets.h"

namespace cc {
class CCArray;
class CCSprite;
class CCSpriteFrame;
class CCTexture2D;
}  // namespace cc

class KXModelSprite;

// An ordered list of sprites played as a frame animation at 30 frames per second (one sprite is a
// still picture). Image objects, buttons, backgrounds and effects link to containers through Sprite
// attributes. The container's clock is the model's animation time (seconds).
class KXModelSpriteContainer : public KXModel, public KXSpriteContainerLinkTarget {
 public:
  static constexpr const char* kClassName = "KXModelSpriteContainer";
  // Tag of the frame animation that createNode runs.
  static constexpr int kFrameAnimationTag = 76;

  explicit KXModelSpriteContainer(const std::string& name);
  ~KXModelSpriteContainer() override;

  unsigned int spriteCount() const override;
  // Null outside 0 .. count - 1.
  KXModelSprite* spriteAt(int index) const;
  bool containsSprite(const KXModelSprite* sprite) const;
  // Appends; nothing for null. (For copies and document editing.)
  void addSprite(KXModelSprite* sprite);
  // The frame of the sprite at index, a negative index counting as 0 and one past the end wrapping
  // around; null without sprites (or when the cache has no such frame).
  cc::CCSpriteFrame* spriteFrameAt(int index) const;
  // The sprite shown at the clock: frame truncate(clock x 30) modulo the count, wrapping for negative
  // clocks too; -1 without sprites.
  int currentFrameIndex() const;
  // Of the sprite shown at the clock; (0, 0) without sprites.
  cc::CCSize currentFrameSize() const;
  cc::CCSize currentFrameSourceSize() const;
  // The clock becomes time x animationSpeed.
  void setAnimationTimeScaled(float seconds);

  // The display node: an autoreleased sprite of the first frame; with more than one sprite it runs the
  // frame animation (tag 76), forever when loop is true, else once, each frame lasting
  // (1/30) / speedFactor / animationSpeed seconds (speeds that give no positive delay show the first
  // frame, with a log line). Null, with a log line, without sprites or when the first frame is missing.
  cc::CCSprite* createNode(float speedFactor, bool loop) const;
  // The stand-alone texture of the first sprite, for effects that draw textures (trails, flags,
  // particles): "data/effects/KXModelSprite_ID<id>.png", else "data/images/KXModelSprite_ID<id>.png";
  // null unless a Sprite attribute asked for a texture, or when neither file loads.
  cc::CCTexture2D* effectTexture() const;
  void setEffectsEnabled(bool enabled) override { m_effectsEnabled = enabled; }
  bool effectsEnabled() const { return m_effectsEnabled; }
  const cc::CCPoint& anchorPoint() const { return m_anchorPoint; }

  float animationSpeed() const { return m_animationSpeed; }
  void setAnimationSpeed(float speed) { m_animationSpeed = speed; }
  float duration() const { return m_duration; }  // seconds
  void setDuration(float seconds) { m_duration = seconds; }

  // "duration" and "animationSpeed" (missing reads as 0; a speed of 0 becomes 1).
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // Only "sprites" (ids of sprite models; others are skipped); then a duration of 0 becomes
  // count / 30.
  void loadConnections(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveConnections() const override;
  // Removes every sprite, then the container.
  void remove() override;
  // A registered container with an empty name, the attribute values and texture flag, and a copy of
  // every sprite; its duration is its count / 30 and its speed 1.
  KXModel* clone() const override;

 private:
  float m_animationSpeed = 1.0f;
  float m_duration = 0.0f;  // seconds
  cc::CCArray* m_sprites;   // retained
  cc::CCPoint m_anchorPoint;
  bool m_effectsEnabled = false;
};
