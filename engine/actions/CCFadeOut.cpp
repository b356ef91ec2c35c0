#include "engine/actions/CCFadeOut.h"

#include <cmath>

#include "engine/scene/CCNode.h"
#include "engine/scene/CCRGBAProtocol.h"

namespace cc {

namespace {
constexpr float kOpacityTolerance = 1e-3f;
}  // namespace

CCFadeOut* CCFadeOut::create(float duration) {
  CCFadeOut* action = new CCFadeOut();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

void CCFadeOut::update(float time) {
  CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget);
  if (rgba == nullptr) return;
  // Whole steps of the exact value: the tolerance keeps float noise (169.99998) from losing one.
  rgba->setOpacity(static_cast<unsigned char>(std::floor(255.0f * (1.0f - time) + kOpacityTolerance)));
}

}  // namespace cc
