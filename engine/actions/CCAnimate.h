#pragma once

#include "engine/actions/CCActionInterval.h"

namespace cc {

class CCAnimation;

// Shows an animation's frames on a sprite: frame i from i x the frame delay, the last one from the
// end on (it stays when the action is done). Lasts frame count x delay. Targets that are not sprites
// are left as they are.
class CCAnimate : public CCActionInterval {
 public:
  CCAnimate() = default;
  ~CCAnimate() override;

  // Null, with a log line, without an animation.
  static CCAnimate* create(CCAnimation* animation);
  bool initWithAnimation(CCAnimation* animation);

  CCAnimation* getAnimation() const { return m_pAnimation; }

  void startWithTarget(CCNode* target) override;
  void update(float time) override;

 protected:
  void progressTo(double elapsed) override;

 private:
  CCAnimation* m_pAnimation = nullptr;  // retained
  int m_nShownFrame = -1;               // index of the frame set last since the start
};

}  // namespace cc
