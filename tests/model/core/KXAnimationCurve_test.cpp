#include "model/core/KXAnimationCurve.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

class AnimationCurveTest : public ::testing::Test {
 protected:
  void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }
};

std::unique_ptr<KXAnimationCurve> curveOf(std::initializer_list<std::pair<float, float>> timesAndValues) {
  std::unique_ptr<KXAnimationCurve> curve(KXAnimationCurve::defaultCurve());
  for (const auto& [time, value] : timesAndValues) curve->addPoint(value, time);
  return curve;
}

}  // namespace

TEST_F(AnimationCurveTest, AddPointKeepsTimeOrderAndFlattensInteriorHandlesAtAPeak) {
  const auto curve = curveOf({{2.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}});
  ASSERT_EQ(curve->keyCount(), 3u);
  EXPECT_EQ(curve->keys()[0].time, 0.0f);
  EXPECT_EQ(curve->keys()[1].time, 1.0f);
  EXPECT_EQ(curve->keys()[2].time, 2.0f);
  // The peak's handles are flat; the end keys keep the handles they were given (their value).
  EXPECT_EQ(curve->keys()[1].in, 10.0f);
  EXPECT_EQ(curve->keys()[1].out, 10.0f);
  EXPECT_EQ(curve->keys()[0].out, 0.0f);
  EXPECT_EQ(curve->keys()[2].in, 0.0f);
  EXPECT_FLOAT_EQ(curve->valueAt(0.5f), 5.0f);

  // A rising run: the handles lie a quarter of the neighbours' difference either side.
  const auto rising = curveOf({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
  EXPECT_FLOAT_EQ(rising->keys()[1].in, 2.5f);
  EXPECT_FLOAT_EQ(rising->keys()[1].out, 17.5f);
}

TEST_F(AnimationCurveTest, AddPointAtAnExistingTimeReplacesOnlyThatKey) {
  const auto curve = curveOf({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
  const KXAnimationCurveKey middle = curve->keys()[1];
  curve->addPoint(7.0f, 2.0f);
  ASSERT_EQ(curve->keyCount(), 3u);
  EXPECT_EQ(curve->keys()[2].in, 7.0f);
  EXPECT_EQ(curve->keys()[2].value, 7.0f);
  EXPECT_EQ(curve->keys()[2].out, 7.0f);
  EXPECT_EQ(curve->keys()[1].in, middle.in);
  EXPECT_EQ(curve->keys()[1].out, middle.out);
}

TEST_F(AnimationCurveTest, ValueAtHoldsTheEndValuesOutsideTheKeysAndInterpolatesInside) {
  KXAnimationCurve empty;
  EXPECT_EQ(empty.valueAt(3.0f), 0.0f);
  const auto single = curveOf({{1.0f, 4.0f}});
  EXPECT_EQ(single->valueAt(-10.0f), 4.0f);
  EXPECT_EQ(single->valueAt(10.0f), 4.0f);

  auto curve = curveOf({{1.0f, 2.0f}, {3.0f, 6.0f}});
  const struct {
    float time;
    float value;
  } rows[] = {{0.0f, 2.0f}, {1.0f, 2.0f}, {3.0f, 6.0f}, {9.0f, 6.0f}, {2.0f, 4.0f}};
  for (const auto& row : rows) EXPECT_FLOAT_EQ(curve->valueAt(row.time), row.value) << row.time;

  // Linear and unknown modes.
  curve->setMode(KXAnimationCurve::kModeLinear);
  EXPECT_FLOAT_EQ(curve->valueAt(1.5f), 3.0f);
  curve->setMode(7);
  EXPECT_EQ(curve->valueAt(1.5f), 0.0f);
}

TEST_F(AnimationCurveTest, TheDefaultCubicModeBendsTowardsEachSegmentsHandles) {
  // Keys 0, 10, 30 at 0, 1, 2 s: the middle key's handles are 2.5 and 17.5, the end keys' their values.
  // Away from a segment's midpoint the cubic parts from the straight line (2.5, 7.5, 15, 25 here), and
  // each segment reads the out handle of its first key and the in handle of its second.
  const auto rising = curveOf({{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
  ASSERT_EQ(rising->mode(), KXAnimationCurve::kModeCubic);
  const struct {
    float time;
    float value;
  } rows[] = {{0.25f, 0.5078125f}, {0.75f, 5.2734375f}, {1.25f, 16.2890625f}, {1.75f, 27.9296875f}};
  for (const auto& row : rows) EXPECT_FLOAT_EQ(rising->valueAt(row.time), row.value) << row.time;
  // Two keys whose handles are their own values still ease in and out.
  EXPECT_FLOAT_EQ(curveOf({{1.0f, 2.0f}, {3.0f, 6.0f}})->valueAt(1.5f), 2.625f);
}

TEST_F(AnimationCurveTest, LoadKeepsTheFileHandlesAndItsOrderWhileACloneRecomputesThem) {
  KXAnimationCurve curve;
  // Five strings: two keys, the odd last one ignored; keys out of time order stay as stored.
  curve.load(parse(dict({{"points", array({str("{1.000,10.000}"), str("{3.000,4.000}"), str("{0.000,0.000}"),
                                           str("{-1.000,1.000}"), str("{5.000,5.000}")})},
                         {"preset", str("2")}})));
  ASSERT_EQ(curve.keyCount(), 2u);
  EXPECT_EQ(curve.keys()[0].time, 1.0f);
  EXPECT_EQ(curve.keys()[0].in, 3.0f);
  EXPECT_EQ(curve.keys()[0].out, 4.0f);
  EXPECT_EQ(curve.keys()[1].time, 0.0f);
  EXPECT_EQ(curve.preset(), 2);
  // Out of order keys still evaluate to values of the curve, never divide by zero.
  EXPECT_EQ(curve.valueAt(0.5f), 10.0f);

  const std::unique_ptr<KXAnimationCurve> copy(curve.clone());
  ASSERT_EQ(copy->keyCount(), 2u);
  EXPECT_EQ(copy->keys()[0].time, 0.0f);
  EXPECT_EQ(copy->keys()[0].in, 0.0f);
  EXPECT_EQ(copy->keys()[1].out, 10.0f);
  EXPECT_EQ(copy->preset(), 4);

  KXAnimationCurve noPreset;
  noPreset.load(parse(dict({})));
  EXPECT_EQ(noPreset.keyCount(), 0u);
  EXPECT_EQ(noPreset.preset(), 0);
}

TEST_F(AnimationCurveTest, KeysThatAreNotFiniteAreSkippedWithALogLine) {
  testing_support::LogCapture log;
  KXAnimationCurve curve;
  curve.load(parse(dict({{"points", array({str("{nan,1.000}"), str("{0.000,0.000}"), str("{1.000,2.000}"),
                                           str("{1e60,2.000}"), str("{2.000,3.000}"), str("{3.000,3.000}")})}})));
  ASSERT_EQ(curve.keyCount(), 1u);
  EXPECT_EQ(curve.keys()[0].time, 2.0f);
  EXPECT_EQ(log.count("[KXAnimationCurve]"), 2u);
}

TEST_F(AnimationCurveTest, SaveWritesPointPairsAndThePresetThatLoadReadsBack) {
  const auto curve = curveOf({{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}});
  curve->setPreset(3);
  CCDictionary* saved = curve->save();
  const CCArray* points = dynamic_cast<const CCArray*>(saved->objectForKey("points"));
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->count(), 6u);
  EXPECT_STREQ(static_cast<CCString*>(points->objectAtIndex(2))->getCString(), "{0.500,2.000}");
  EXPECT_STREQ(saved->valueForKey("preset")->getCString(), "3");

  KXAnimationCurve read;
  read.load(saved);
  ASSERT_EQ(read.keyCount(), 3u);
  for (unsigned int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(read.keys()[i].in, curve->keys()[i].in);
    EXPECT_FLOAT_EQ(read.keys()[i].out, curve->keys()[i].out);
  }
}

TEST_F(AnimationCurveTest, KeyFrameNumbersRoundHalvesAwayFromZeroAt30PerSecond) {
  const auto curve = curveOf({{0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f / 60.0f, 0.0f}, {-1.0f / 60.0f, 0.0f}, {1e12f, 0.0f}});
  EXPECT_EQ(curve->keyFrameNumbers(), (std::vector<int>{-1, 1, 15, 30, INT_MAX}));
}
