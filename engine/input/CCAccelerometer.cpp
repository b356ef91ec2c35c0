/*
 * Wraps a reading in a local struct that lives only during the callback.
 */
#include "engine/input/CCAccelerometer.h"

namespace cc {

void CCAccelerometer::update(double x, double y, double z, double timestamp) {
  if (m_pDelegate == nullptr) return;
  CCAcceleration acceleration{x, y, z, timestamp};
  m_pDelegate->didAccelerate(&acceleration);
}

}  // namespace cc
