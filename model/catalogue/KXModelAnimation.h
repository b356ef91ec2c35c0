#pragma once

#include "model/core/KXModel.h"
#include "model/core/KXModelLinkTargets.h"

namespace cc {
class CCArray;
}

class KXModelObject;

// Object models played together as one animation, drawn in ascending zDepth: the array is kept sorted
// by it (objects of equal depth keep the order they were added in).
class KXModelAnimation : public KXModel, public KXAnimationLinkTarget {
 public:
  static constexpr const char* kClassName = "KXModelAnimation";

  KXModelAnimation();
  ~KXModelAnimation() override;

  unsigned int childCount() const override;
  // Null outside 0 .. count - 1.
  KXModelObject* childAt(int index) const;
  // Appends an object model and sorts again; a model that is not a placed object is refused (logged).
  void addChild(KXModel* child) override;
  // Takes every child out of the registry, then empties the array.
  void removeAllChildren() override;
  bool isLooped() const override { return m_looped; }
  void setLooped(bool looped) override { m_looped = looped; }
  float duration() const { return m_duration; }  // seconds
  void setDuration(float seconds) override { m_duration = seconds; }
  float animationSpeed() const { return m_animationSpeed; }
  void setAnimationSpeed(float speed) { m_animationSpeed = speed; }

  // Passes the time to every child model.
  void update(float dt) override;
  // "duration" and "animationSpeed" (missing reads as 0) and "looped" (true unless present and false).
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // Only "children": ids of object models (others are skipped); then sorted.
  void loadConnections(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveConnections() const override;
  // Removes every child, then the animation.
  void remove() override;
  // A registered animation with the same name, flags and times and a copy of every child.
  KXModel* clone() const override;

 private:
  void sortChildren();

  float m_animationSpeed = 1.0f;
  float m_duration = 0.0f;  // seconds
  cc::CCArray* m_children;  // retained
  bool m_looped = true;
};
