/*
 * Maps elapsed seconds to a frame index and hands that frame to the sprite when the index changes.
 * Both update and the ticks end in progressTo, so they choose frames alike.
 */
#include "engine/actions/CCAnimate.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/sprites/CCAnimation.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "platform/DebugLog.h"

namespace cc {

CCAnimate::~CCAnimate() { CC_SAFE_RELEASE(m_pAnimation); }

CCAnimate* CCAnimate::create(CCAnimation* animation) {
  CCAnimate* action = new CCAnimate();
  if (!action->initWithAnimation(animation)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

bool CCAnimate::initWithAnimation(CCAnimation* animation) {
  if (animation == nullptr) {
    debugLog("[CCAnimate] no animation given");
    return false;
  }
  if (!CCActionInterval::initWithDuration(animation->getDuration())) return false;
  // Retained before the old one is released, so passing the animation already held does not
  // destroy it.
  animation->retain();
  CC_SAFE_RELEASE(m_pAnimation);
  m_pAnimation = animation;
  return true;
}

void CCAnimate::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  // No frame has index -1, so the first tick of a new run sets its frame even if the last run
  // ended on the same one.
  m_nShownFrame = -1;
}

void CCAnimate::update(float time) { progressTo(static_cast<double>(time) * m_fDuration); }

void CCAnimate::progressTo(double elapsed) {
  CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
  if (sprite == nullptr || m_pAnimation == nullptr) return;
  CCArray* frames = m_pAnimation->getFrames();
  const int count = static_cast<int>(frames->count());
  if (count == 0) return;
  const double delay = m_pAnimation->getDelayPerUnit();
  int index = count - 1;
  // With 4 frames of 0.1 s, 0.25 s gives floor(2.5), frame 2, and 0.4 s keeps the last, frame 3. A
  // delay of 0 also shows the last frame and avoids the division.
  if (delay > 0.0 && elapsed + kCCActionTimeTolerance < m_fDuration) {
    const double position = std::floor((elapsed + kCCActionTimeTolerance) / delay);
    if (position < count - 1) index = position <= 0.0 ? 0 : static_cast<int>(position);
  }
  if (index == m_nShownFrame) return;
  m_nShownFrame = index;
  sprite->setDisplayFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(static_cast<unsigned int>(index))));
}

}  // namespace cc
