/*
 * Reads the starting opacity when the action starts, then sets a blend of it and the final value
 * at each update.
 */
#include "engine/actions/CCFadeTo.h"

#include <cmath>

#include "engine/scene/CCNode.h"
#include "engine/scene/CCRGBAProtocol.h"

namespace cc {

namespace {
// At full opacity, 255.001 still floors to 255, so the result fits an unsigned char for times from
// 0 to 1.
constexpr float kOpacityTolerance = 1e-3f;
}  // namespace

CCFadeTo* CCFadeTo::create(float duration, unsigned char opacity) {
  CCFadeTo* action = new CCFadeTo();
  action->initWithDuration(duration, opacity);
  action->autorelease();
  return action;
}

bool CCFadeTo::initWithDuration(float duration, unsigned char opacity) {
  m_toOpacity = opacity;
  return CCActionInterval::initWithDuration(duration);
}

void CCFadeTo::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  // Read at each start, so a later run inside a repeat fades from the opacity it finds then.
  if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(target)) m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float time) {
  CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget);
  if (rgba == nullptr) return;
  // Fading from 255 to 55, time 0.25 gives 255 - 200 x 0.25 = 205.
  const float opacity = m_fromOpacity + (static_cast<float>(m_toOpacity) - m_fromOpacity) * time;
  // Whole steps of the exact value: the tolerance keeps float noise (169.99998) from losing one.
  rgba->setOpacity(static_cast<unsigned char>(std::floor(opacity + kOpacityTolerance)));
}

}  // namespace cc
