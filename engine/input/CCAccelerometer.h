#pragma once

#include "engine/input/CCAccelerometerDelegate.h"

namespace cc {

// Hands accelerometer readings to one delegate. The desktop has no accelerometer: readings come only
// from update(), the entry for tests. The delegate is not retained; it clears itself (setDelegate(null))
// before it goes, which is safe at any time, also after the loop ended.
class CCAccelerometer {
 public:
  CCAccelerometer() = default;
  CCAccelerometer(const CCAccelerometer&) = delete;
  CCAccelerometer& operator=(const CCAccelerometer&) = delete;

  void setDelegate(CCAccelerometerDelegate* delegate) { m_pDelegate = delegate; }
  CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
  // Seconds between readings; nothing reads them here.
  void setAccelerometerInterval(float interval) { (void)interval; }

  // Engine addition: delivers one reading to the delegate, if there is one.
  void update(double x, double y, double z, double timestamp);

 private:
  CCAccelerometerDelegate* m_pDelegate = nullptr;  // not retained
};

}  // namespace cc
