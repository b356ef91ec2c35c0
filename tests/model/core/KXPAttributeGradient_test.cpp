/*
 * Checks that a gradient keeps its stops keyed by position, so that loading merges into what is
 * there: a known position is overwritten, a new one added, and the rest stay. Entries that cannot
 * be used are left out.
 */
#include "model/core/KXPAttributeGradient.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// Builds the text of one stop entry; position and red vary, the other channels are fixed.
std::string stop(const char* position, const char* red) {
  return dict({{"pos", str(position)}, {"r", str(red)}, {"g", str("0")}, {"b", str("0")}, {"a", str("1")}});
}

}  // namespace

using GradientAttributeTest = ModelTest;

TEST_F(GradientAttributeTest, StopsAreSetByPositionAndOthersStay) {
  KXModel* owner = new KXModel("KXModelTest", "owner");
  KXPAttributeGradient* color = owner->addAttributeOfKind<KXPAttributeGradient>("Color");
  color->setStop(0.5f, ccColor4F{0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_EQ(color->saveValue()->count(), 1u);

  testing_support::LogCapture log;
  // Of the six entries, the plain string is skipped, the second stop at 0 overwrites red 0.25 with
  // 0.75, and the nan and inf stops are refused with a log line each. That leaves 0 and 1 beside
  // the earlier 0.5.
  color->loadValue(parse(dict({{"gradients", array({stop("0", "0.25"), str("not a stop"), stop("1", "1"),
                                                    stop("0", "0.75"), stop("nan", "1"), stop("2", "inf")})}})));
  ASSERT_EQ(color->stops().size(), 3u);
  EXPECT_EQ(color->stopAt(0.0f)->r, 0.75f);
  EXPECT_EQ(color->stopAt(0.5f)->g, 1.0f);
  EXPECT_EQ(color->stopAt(1.0f)->a, 1.0f);
  EXPECT_EQ(color->stopAt(2.0f), nullptr);
  EXPECT_EQ(log.count("is not a finite number"), 2u);

  const CCArray* written = dynamic_cast<const CCArray*>(color->saveValue()->objectForKey("gradients"));
  ASSERT_NE(written, nullptr);
  ASSERT_EQ(written->count(), 3u);
  // The stop at 0 is written first although the one at 0.5 was set before it.
  EXPECT_STREQ(static_cast<CCDictionary*>(written->objectAtIndex(0))->valueForKey("r")->getCString(), "0.750000");

  // A stop dictionary missing keys reads them as 0 and says so.
  color->loadValue(parse(dict({{"gradients", array({dict({{"pos", str("0.25")}, {"r", str("1")}})})}})));
  EXPECT_EQ(color->stopAt(0.25f)->a, 0.0f);
  EXPECT_EQ(log.count("no \"g\", \"b\", \"a\""), 1u);
  owner->release();
}
