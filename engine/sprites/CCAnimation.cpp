/*
 * Holds a list of sprite frames and one delay for them, from which the total duration is worked
 * out. The factory builds the object, fills it through initWithSpriteFrames and hands it to the
 * autorelease pool.
 */
#include "engine/sprites/CCAnimation.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "platform/DebugLog.h"

namespace cc {

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delayPerUnit) {
  CCAnimation* animation = new CCAnimation();
  animation->initWithSpriteFrames(frames, delayPerUnit);
  animation->autorelease();
  return animation;
}

bool CCAnimation::initWithSpriteFrames(CCArray* frames, float delayPerUnit) {
  if (!std::isfinite(delayPerUnit) || delayPerUnit < 0.0f) {
    debugLog("[CCAnimation] frame delay %f read as 0", static_cast<double>(delayPerUnit));
    delayPerUnit = 0.0f;
  }
  m_fDelayPerUnit = delayPerUnit;
  CC_SAFE_RELEASE(m_pFrames);
  // The filtered copy is the animation's own, so later changes to the caller's array do not reach
  // it. A null array leaves it empty, with a duration of 0.
  m_pFrames = new CCArray();
  if (frames == nullptr) return true;
  for (CCObject* object : *frames) {
    if (dynamic_cast<CCSpriteFrame*>(object) == nullptr) {
      debugLog("[CCAnimation] an entry that is not a sprite frame is skipped");
      continue;
    }
    m_pFrames->addObject(object);
  }
  return true;
}

float CCAnimation::getDuration() const {
  return static_cast<float>(m_pFrames ? m_pFrames->count() : 0) * m_fDelayPerUnit;
}

}  // namespace cc
