#pragma once

namespace cc {

// One reading of the accelerometer, in units of g, and its time in seconds.
struct CCAcceleration {
  double x;
  double y;
  double z;
  double timestamp;
};

// Receives accelerometer readings (CCAccelerometer::setDelegate). Does nothing here.
class CCAccelerometerDelegate {
 public:
  CCAccelerometerDelegate() = default;
  virtual ~CCAccelerometerDelegate() = default;

  virtual void didAccelerate(CCAcceleration* acceleration) { (void)acceleration; }
};

}  // namespace cc
