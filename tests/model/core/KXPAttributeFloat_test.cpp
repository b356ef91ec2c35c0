/*
 * Pins down the float attribute: clamping, the document keys it reads and writes, refusal of
 * numbers that are not finite, random spread, keyframe curves, copying and the exact rounding of
 * parsed text. Setters go through the bounds, while loading and copying store the number as it
 * comes, and several tests rest on that difference. The random generator is shared state, so tests
 * that need known draws seed it first. The last test takes the engine's own CCString::floatValue()
 * as its reference.
 */
#include "model/core/KXPAttributeFloat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "platform/KXRandom.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// The owner comes from new and is not registered with the controller, so TearDown releases it
// itself, before the base TearDown runs.
class FloatAttributeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    m_owner = new KXModel("KXModelTest", "owner");
    m_float = m_owner->addAttributeOfKind<KXPAttributeFloat>("Speed");
  }
  void TearDown() override {
    m_owner->release();
    ModelTest::TearDown();
  }
  KXModel* m_owner = nullptr;
  KXPAttributeFloat* m_float = nullptr;
};

}  // namespace

TEST_F(FloatAttributeTest, SettersClampButLoadingAndNewBoundsDoNot) {
  m_float->setValue(5.0f);
  m_float->setMin(0.0f);
  m_float->setMax(1.0f);
  EXPECT_EQ(m_float->value(), 5.0f);  // bounds set later do not re-clamp
  m_float->setValue(5.0f);
  EXPECT_EQ(m_float->value(), 1.0f);
  // Passing true as the second argument does not lift the bounds: -2 still becomes 0.
  m_float->setValue(-2.0f, true);
  EXPECT_EQ(m_float->value(), 0.0f);
  // 7 is clamped to 1 before it is stored, both as the default and as the current value.
  m_float->setDefaultValue(7.0f);
  EXPECT_EQ(m_float->value(), 1.0f);
  EXPECT_EQ(m_float->defaultValue(), 1.0f);
  m_float->setIntValue(-9);
  EXPECT_EQ(m_float->value(), 0.0f);

  m_float->loadValue(parse(dict({{"value", str("5")}})));
  EXPECT_EQ(m_float->value(), 5.0f);
  m_float->setValue(-3.75f, true);
  m_float->setMin(-10.0f);
  m_float->setValue(-3.75f);
  // With the minimum lowered to -10 the value is stored as -3.75, and intValue() cuts the fraction
  // towards zero. Rounding down would give -4.
  EXPECT_EQ(m_float->intValue(), -3);
}

TEST_F(FloatAttributeTest, ReadsEveryKeyAndWritesOnlyWhatDiffersFromTheDefaults) {
  m_float->setDefaultValue(2.0f);
  m_float->setDefaultVariableValue(0.5f);
  // Setting the defaults moved the current values along with them, so nothing differs and no key
  // is written.
  EXPECT_EQ(m_float->saveValue()->count(), 0u);

  m_float->loadValue(parse(dict({{"value", str("4.5")},
                                 {"variableValue", str("1.25")},
                                 {"isEmpty", str("1")},
                                 {"useDefault", str("0")},
                                 {"useDefaultVarible", str("0")}})));
  EXPECT_EQ(m_float->value(), 4.5f);
  EXPECT_EQ(m_float->variableValue(), 1.25f);
  EXPECT_TRUE(m_float->isEmpty());
  EXPECT_FALSE(m_float->useDefault());
  EXPECT_FALSE(m_float->useDefaultVariable());

  CCDictionary* saved = m_float->saveValue();
  EXPECT_STREQ(saved->valueForKey("value")->getCString(), "4.500000");
  EXPECT_STREQ(saved->valueForKey("variableValue")->getCString(), "1.250000");
  EXPECT_STREQ(saved->valueForKey("isEmpty")->getCString(), "1");
  EXPECT_STREQ(saved->valueForKey("useDefault")->getCString(), "0");
  // The key is spelt "useDefaultVarible" for reading and writing alike; another spelling would
  // lose the flag of documents that hold this one.
  EXPECT_STREQ(saved->valueForKey("useDefaultVarible")->getCString(), "0");

  // Empty texts are absent keys.
  m_float->loadValue(parse(dict({{"value", str("")}, {"useDefault", str("")}})));
  EXPECT_EQ(m_float->value(), 4.5f);
  EXPECT_FALSE(m_float->useDefault());
  // Unlike the value and useDefault, isEmpty falls back to false when its key is absent.
  EXPECT_FALSE(m_float->isEmpty());
}

TEST_F(FloatAttributeTest, NumbersThatAreNotFiniteKeepTheValueWithALogLine) {
  m_float->setDefaultValue(3.0f);
  testing_support::LogCapture log;
  // "-1e39" looks finite but lies beyond the float range of about 3.4e38, so it counts as infinite
  // once read.
  for (const char* text : {"nan", "inf", "-1e39", "NAN(0x1)"}) {
    m_float->loadValue(parse(dict({{"value", str(text)}, {"variableValue", str(text)}})));
    EXPECT_EQ(m_float->value(), 3.0f) << text;
    EXPECT_EQ(m_float->variableValue(), 0.0f) << text;
  }
  // Four texts under two keys give 4 * 2 = 8 lines.
  EXPECT_EQ(log.count("is not a finite number"), 8u);
  EXPECT_NE(log.text().find("KXModelTest"), std::string::npos);
  EXPECT_NE(log.text().find("\"Speed\""), std::string::npos);

  // Finite values far beyond the bounds load as they are.
  m_float->setMax(10.0f);
  m_float->loadValue(parse(dict({{"value", str("1e30")}})));
  EXPECT_EQ(m_float->value(), 1e30f);
  // 1e30 does not fit an int. intValue() stops at INT_MAX, where a bare cast would be undefined
  // behaviour.
  EXPECT_EQ(m_float->intValue(), INT_MAX);
}

TEST_F(FloatAttributeTest, RandomValueSpreadsByTheVariableValueWithOneDraw) {
  m_float->setDefaultValue(10.0f);
  EXPECT_EQ(m_float->randomValue(), 10.0f);

  m_float->setDefaultVariableValue(2.0f);
  kxSrand(42);
  const int draw = kxRand();
  const int next = kxRand();
  kxSrand(42);
  // Maps a draw of 0..32767 onto -1..1: a draw of 0 gives 10 - 2 = 8, one of 32767 gives 10 + 2 =
  // 12.
  const float expected = 10.0f + 2.0f * (static_cast<float>(draw) / 32767.0f * 2.0f - 1.0f);
  EXPECT_EQ(m_float->randomValue(), expected);
  // The generator continues with the seed's second number, so randomValue() took exactly one. An
  // extra draw would shift the numbers that follow it.
  EXPECT_EQ(kxRand(), next);
  for (int i = 0; i < 1000; ++i) {
    const float value = m_float->randomValue();
    ASSERT_GE(value, 8.0f);
    ASSERT_LE(value, 12.0f);
  }
}

TEST_F(FloatAttributeTest, KeyframesAndCopies) {
  m_float->addKeyframe(0.0f, 0.0f, 1);
  m_float->addKeyframe(10.0f, 1.0f, 1);
  EXPECT_FLOAT_EQ(m_float->animatedValue(0.5f, 1), 5.0f);
  // The two keys sit in list 1, where halfway between 0 and 10 gives 5. List 0 has no keys and
  // gives 0.
  EXPECT_EQ(m_float->animatedValue(0.5f, 0), 0.0f);

  KXPAttributeFloat* copy = m_owner->addAttributeOfKind<KXPAttributeFloat>("Copy");
  copy->setMin(0.0f);
  copy->setMax(1.0f);
  copy->setDefaultValue(0.25f);
  copy->addKeyframe(3.0f, 0.0f, 2);
  m_float->setValue(4.0f);
  m_float->setEmpty(true);
  copy->copyFrom(m_float);
  // The value comes over as it is; bounds and default stay the copy's own.
  EXPECT_EQ(copy->value(), 4.0f);
  // The copied 4 is above this maximum of 1, so copyFrom() does not clamp.
  EXPECT_EQ(copy->max(), 1.0f);
  EXPECT_EQ(copy->defaultValue(), 0.25f);
  EXPECT_TRUE(copy->isEmpty());
  // The copy's own key in list 2 is gone: a source with curves replaces the whole set and does not
  // merge into it.
  EXPECT_EQ(copy->curves(2).size(), 0u);
  ASSERT_EQ(copy->curves(1).size(), 1u);
  EXPECT_NE(copy->curves(1)[0], m_float->curves(1)[0]);
  EXPECT_FLOAT_EQ(copy->animatedValue(0.5f, 1), 5.0f);

  // A source without curves leaves the copy's.
  KXPAttributeFloat* plain = m_owner->addAttributeOfKind<KXPAttributeFloat>("Plain");
  copy->copyFrom(plain);
  EXPECT_EQ(copy->curves(1).size(), 1u);

  testing_support::LogCapture log;
  m_float->debugPrint();
  EXPECT_EQ(log.count("name: Speed - 4.000000"), 1u);
}

TEST_F(FloatAttributeTest, DocumentNumbersReadExactlyAsTheEngineReadsThem) {
  // Forms the library reads, and decimals whose rounding is easy to get wrong: exact half-way points
  // (ties go to even), digits just past them, and more digits than a shortcut can carry.
  std::vector<std::string> texts = {"0",    "-0", "+5", ".5",  "5.",    "12abc",  " 5",  "1e3",       "0x10",    "inf",
                                    "-nan", "-",  ".",  "1,5", "1.2.3", "1.5e-3", "0.1", "3.4028235", "0.000000"};
  // 16777217 lies halfway between the floats 16777216 and 16777218 and goes to the even one,
  // 16777216. With .000000001 added it is nearer to 16777218, but a double cannot hold that small
  // excess, so reading through a double and reading straight into a float give different results.
  // The attribute has to land where the engine does.
  for (const char* hard : {"16777217", "16777219", "16777217.0", "16777217.5", "33554435", "16777217.000000001",
                           "0.30000001192092896", "123456789012345678901", "99999999999999999999"}) {
    texts.emplace_back(hard);
  }
  // Floats printed the way documents are written, and a sweep of half-way points above 2^24.
  kxSrand(77);
  for (int i = 0; i < 4000; ++i) {
    const float value = static_cast<float>(kxRand() - 16384) * static_cast<float>(kxRand()) / 97.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    texts.emplace_back(text);
    // Nine significant digits are enough to tell two neighbouring floats apart, which the six
    // decimals of "%f" are not for small values.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    texts.emplace_back(text);
  }
  for (std::uint32_t bits = 0x4B800000u; bits < 0x4B800000u + 300u; ++bits) {  // 2^24 upwards
    float below = 0.0f;
    std::memcpy(&below, &bits, sizeof below);
    // Neighbouring floats are 2 apart in this range, so the midpoints are odd integers: 16777216
    // and 16777218 give "16777217.0". A double holds them exactly, and one decimal prints them in
    // full.
    const double halfway = (static_cast<double>(below) + static_cast<double>(std::nextafter(below, 1e30f))) / 2;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", halfway);
    texts.emplace_back(text);
  }
  testing_support::LogCapture quiet;
  for (const std::string& text : texts) {
    CCDictionary* value = CCDictionary::create();
    value->setObject(CCString::create(text), "value");
    // A refused text leaves -123 in place, which tells a kept value from one that was read as 0.
    m_float->setValue(-123.0f, true);
    m_float->loadValue(value);
    const float expected = CCString(text).floatValue();
    const float read = m_float->value();
    // No number at all ("-", "."), which the engine reads as 0, is kept out like the endless ones.
    char* end = nullptr;
    // strtof() is called for its end pointer, which stays at the start of the text when no number
    // was found.
    static_cast<void>(std::strtof(text.c_str(), &end));
    if (!std::isfinite(expected) || end == text.c_str()) {
      EXPECT_EQ(read, -123.0f) << text;
      continue;
    }
    // Comparing the bytes tells -0 from 0, which == would not.
    ASSERT_EQ(std::memcmp(&expected, &read, sizeof expected), 0) << text << ": " << read << " instead of " << expected;
  }
}
