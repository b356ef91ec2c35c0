/*
 * Checks that accelerometer readings reach a single delegate unchanged, and nobody before it is
 * set or after it is cleared.
 */
#include "engine/input/CCAccelerometer.h"

#include <gtest/gtest.h>

#include "engine/director/CCDirector.h"
#include "engine/input/CCAccelerometerDelegate.h"

using namespace cc;

namespace {

class Tilt : public CCAccelerometerDelegate {
 public:
  void didAccelerate(CCAcceleration* acceleration) override {
    // Copies the reading rather than keeping the pointer, so the values can be compared after
    // update returns.
    last = *acceleration;
    ++count;
  }
  CCAcceleration last{};
  int count = 0;
};

}  // namespace

TEST(CCAccelerometerTest, ReadingsGoToTheOneDelegateOnlyWhileItIsSet) {
  CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
  accelerometer->update(1, 2, 3, 4);  // no delegate: nothing happens
  Tilt tilt;
  accelerometer->setDelegate(&tilt);
  accelerometer->update(0.25, -0.5, 1.0, 12.5);
  EXPECT_EQ(tilt.count, 1);
  EXPECT_DOUBLE_EQ(tilt.last.x, 0.25);
  EXPECT_DOUBLE_EQ(tilt.last.y, -0.5);
  EXPECT_DOUBLE_EQ(tilt.last.z, 1.0);
  EXPECT_DOUBLE_EQ(tilt.last.timestamp, 12.5);
  // The delegate lives on this test's stack and the accelerometer belongs to the shared director,
  // so it must be unset before the test ends.
  accelerometer->setDelegate(nullptr);
  accelerometer->update(1, 1, 1, 13);
  EXPECT_EQ(tilt.count, 1);
}
