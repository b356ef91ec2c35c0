/*
 * Pins down the point attribute: its text form, the keys it writes, random spread, copying and the
 * exact reading of document points. Both coordinates travel in one "{x,y}" text, but each has an
 * empty flag of its own. Loading replaces the value only with a pair of finite numbers. The last
 * test compares the result with the engine's own CCString::pointValue().
 */
#include "model/core/KXPAttributePoint.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "platform/KXRandom.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// The owner is made with new and not registered, so TearDown has to release it before the base
// TearDown runs.
class PointAttributeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    m_owner = new KXModel("KXModelTest", "owner");
    m_point = m_owner->addAttributeOfKind<KXPAttributePoint>("Position");
  }
  void TearDown() override {
    m_owner->release();
    ModelTest::TearDown();
  }
  KXModel* m_owner = nullptr;
  KXPAttributePoint* m_point = nullptr;
};

}  // namespace

TEST_F(PointAttributeTest, AlwaysWritesItsValueAndTheRestOnlyWhenSet) {
  CCDictionary* saved = m_point->saveValue();
  // The value is written even while it equals the default, with three decimals, so finer fractions
  // do not survive saving.
  EXPECT_STREQ(saved->valueForKey("value")->getCString(), "{0.000,0.000}");
  EXPECT_EQ(saved->count(), 1u);

  m_point->loadValue(parse(dict({{"value", str("{1.5,-2}")},
                                 {"variableValue", str("{3,4}")},
                                 {"isXEmpty", str("1")},
                                 {"useDefault", str("0")}})));
  EXPECT_EQ(m_point->value().x, 1.5f);
  EXPECT_EQ(m_point->value().y, -2.0f);
  EXPECT_EQ(m_point->variableValue().y, 4.0f);
  EXPECT_TRUE(m_point->isXEmpty());
  EXPECT_FALSE(m_point->isYEmpty());
  saved = m_point->saveValue();
  EXPECT_STREQ(saved->valueForKey("value")->getCString(), "{1.500,-2.000}");
  EXPECT_STREQ(saved->valueForKey("variableValue")->getCString(), "{3.000,4.000}");
  EXPECT_STREQ(saved->valueForKey("isXEmpty")->getCString(), "1");
  // A flag that is false leaves no key behind, so a missing "isYEmpty" means false.
  EXPECT_EQ(saved->objectForKey("isYEmpty"), nullptr);
  EXPECT_STREQ(saved->valueForKey("useDefault")->getCString(), "0");

  // A missing value keeps the current one; a point that is not finite too, with a log line.
  testing_support::LogCapture log;
  m_point->loadValue(parse(dict({})));
  m_point->loadValue(parse(dict({{"value", str("{nan,1}")}})));
  // 1e50 is beyond the largest float, about 3.4e38, so x turns infinite and the whole point is
  // refused, including its valid y.
  m_point->loadValue(parse(dict({{"value", str("{1e50,1}")}})));
  EXPECT_EQ(m_point->value().x, 1.5f);
  // The two refused points make up the count; the dictionary without a value adds no line.
  EXPECT_EQ(log.count("is not a pair of finite numbers"), 2u);
}

TEST_F(PointAttributeTest, RandomValueDrawsForYBeforeX) {
  m_point->setDefaultValue(CCPoint(100.0f, 200.0f));
  m_point->setVariableValue(CCPoint(10.0f, 20.0f));
  kxSrand(9);
  // The draws are taken in the order randomValue() takes them, y first. A draw of 32767 gives 1
  // and thus y = 200 + 20 = 220; a draw of 0 gives -1 and y = 180.
  const float first = static_cast<float>(kxRand()) / 32767.0f * 2.0f - 1.0f;
  const float second = static_cast<float>(kxRand()) / 32767.0f * 2.0f - 1.0f;
  // With two equal draws the test could not tell which coordinate came first.
  ASSERT_NE(first, second);
  kxSrand(9);
  const CCPoint value = m_point->randomValue();
  EXPECT_EQ(value.y, 200.0f + 20.0f * first);
  EXPECT_EQ(value.x, 100.0f + 10.0f * second);
}

TEST_F(PointAttributeTest, CopiesValuesAndCurvesButNotTheDefault) {
  m_point->setDefaultValue(CCPoint(1.0f, 1.0f));
  KXPAttributePoint* other = m_owner->addAttributeOfKind<KXPAttributePoint>("Other");
  other->setValue(CCPoint(7.0f, 8.0f));
  other->setYEmpty(true);
  other->addKeyframe(CCPoint(1.0f, 2.0f), 0.0f, 0);
  m_point->copyFrom(other);
  EXPECT_EQ(m_point->value().x, 7.0f);
  EXPECT_TRUE(m_point->isYEmpty());
  // The default stays the attribute's own, although the value beside it changed to 7.
  EXPECT_EQ(m_point->defaultValue().x, 1.0f);
  EXPECT_EQ(m_point->animatedValue(0.0f, 0).y, 2.0f);
  // No keys were added under index 5, which gives a zero point and not the current value.
  EXPECT_EQ(m_point->animatedValue(0.0f, 5).x, 0.0f);
}

TEST_F(PointAttributeTest, DocumentPointsReadExactlyAsTheEngineReadsThem) {
  // Besides plain points these hold stray spaces, a missing brace, a wrong separator, empty
  // coordinates and trailing text. None is exempt from the comparison: whatever the engine makes
  // of them is the expected result.
  const char* const texts[] = {"{1.500,-2.000}", "{1, 2}",    " {1,2}",   "{1,2} ",        "{1,2",
                               "{16777217,3}",   "{0.1,0.2}", "{1e3,5}",  "{-0,+4.}",      "{,}",
                               "{1;2}",          "{0x10,1}",  "{.5,.25}", "{3.000,4.000}x"};
  for (const char* text : texts) {
    CCDictionary* value = CCDictionary::create();
    value->setObject(CCString::create(text), "value");
    // No text contains -9, so a load that kept the old point shows up as a difference.
    m_point->setValue(CCPoint(-9.0f, -9.0f), true);
    m_point->loadValue(value);
    const CCPoint expected = CCString(text).pointValue();
    // Bytes are compared because == would take the -0 in "{-0,+4.}" for 0.
    EXPECT_EQ(std::memcmp(&expected.x, &m_point->value().x, sizeof(float)), 0) << text;
    EXPECT_EQ(std::memcmp(&expected.y, &m_point->value().y, sizeof(float)), 0) << text;
  }
}
