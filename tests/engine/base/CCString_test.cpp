/*
 * Checks how CCString turns text into numbers, booleans, points and rectangles, and how it formats
 * and compares. The number readers take a leading part that makes sense and ignore the rest,
 * whereas points and rectangles are read whole or not at all. Many tests are tables of text and
 * expected value, with the text printed on failure to name the row.
 */
#include "engine/base/CCString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cmath>

#include "engine/base/CCAutoreleasePool.h"

using namespace cc;

TEST(CCString, IntegerConversions) {
  struct Row {
    const char* text;
    int asInt;
    unsigned int asUint;
  };
  // Values that fit 32 unsigned bits but not an int wrap around, so 4294967295 reads as -1, and -7
  // read as unsigned is 4294967296 - 7 = 4294967289. Numbers beyond 32 bits stop at the limit
  // instead.
  const Row rows[] = {
      {"", 0, 0u},
      {"42", 42, 42u},
      {"  -7xyz", -7, 4294967289u},
      {"+12", 12, 12u},
      {"abc", 0, 0u},
      {"3.9", 3, 3u},
      // "%u" of a negative int reads back as that int.
      {"4294967295", -1, 4294967295u},
      {"4294967294", -2, 4294967294u},
      {"2147483647", INT_MAX, 2147483647u},
      {"2147483648", INT_MIN, 2147483648u},
      // Beyond 32 bits: saturated, never undefined.
      {"99999999999999999999", INT_MAX, UINT_MAX},
      {"-99999999999999999999", INT_MIN, static_cast<unsigned int>(INT_MIN)},
  };
  for (const Row& row : rows) {
    const CCString text(row.text);
    EXPECT_EQ(text.intValue(), row.asInt) << row.text;
    EXPECT_EQ(text.uintValue(), row.asUint) << row.text;
  }
}

TEST(CCString, FloatConversionsUseTheCNumericLocale) {
  struct Row {
    const char* text;
    float value;
  };
  const Row rows[] = {
      {"", 0.0f},        {"1.5", 1.5f},     {" -0.25", -0.25f}, {"3,5", 3.0f},
      {"1e3", 1000.0f},  {"12abc", 12.0f},  {"abc", 0.0f},
  };
  for (const Row& row : rows) EXPECT_FLOAT_EQ(CCString(row.text).floatValue(), row.value) << row.text;
  // The value is too large for a float and becomes infinity rather than the largest float.
  EXPECT_TRUE(std::isinf(CCString("1e300").floatValue()));
  EXPECT_TRUE(std::isnan(CCString("nan").floatValue()));

  // A process locale with a decimal comma, where one is installed, changes nothing.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string the pointer refers to.
  const std::string saved = previous ? previous : "C";
  // Answers null and changes nothing where the locale is not installed, and the checks are then
  // skipped.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
    EXPECT_FLOAT_EQ(CCString("1.5").floatValue(), 1.5f);
    EXPECT_FLOAT_EQ(CCString("{1.5,2.5}").pointValue().y, 2.5f);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
  }
}

TEST(CCString, BooleanReading) {
  const struct {
    const char* text;
    bool value;
  } rows[] = {{"", false}, {"0", false}, {"false", false}, {"1", true}, {"true", true},
              {"no", true}, {"00", true}, {" ", true}, {"FALSE", true}};
  // Only the empty text, "0" and "false" read as false. The match is exact, so "00", a space and
  // "FALSE" are all true.
  for (const auto& row : rows) EXPECT_EQ(CCString(row.text).boolValue(), row.value) << "'" << row.text << "'";
}

TEST(CCString, PointAndRectReadBackWhatTheWritersWrite) {
  CCString* point = CCString::createWithFormat("{%.3f,%.3f}", 12.5, -3.25);
  EXPECT_EQ(point->m_sString, "{12.500,-3.250}");
  EXPECT_FLOAT_EQ(point->pointValue().x, 12.5f);
  EXPECT_FLOAT_EQ(point->pointValue().y, -3.25f);

  CCString* rect = CCString::createWithFormat("{{%.4f,%.4f},{%.4f,%.4f}}", 1.0, 2.0, 30.5, 40.25);
  const CCRect r = rect->rectValue();
  EXPECT_FLOAT_EQ(r.origin.x, 1.0f);
  EXPECT_FLOAT_EQ(r.origin.y, 2.0f);
  EXPECT_FLOAT_EQ(r.size.width, 30.5f);
  EXPECT_FLOAT_EQ(r.size.height, 40.25f);

  EXPECT_TRUE(CCString("{ 1 , 2 }").pointValue().equals(CCPoint(1, 2)));
  EXPECT_TRUE(CCSizeFromString("{3,4}").equals(CCSize(3, 4)));
  CCPoolManager::sharedPoolManager()->finalize();
}

TEST(CCString, MalformedPointsAndRectsReadAsZero) {
  const char* points[] = {"", "1,2", "{1,2", "{1;2}", "{a,b}", "{1,2}x", "{1}", "{,}", "{{1,2}}"};
  // No partial result is kept: "{1}" gives (0, 0) rather than (1, 0), and a trailing x spoils an
  // otherwise good point.
  for (const char* text : points) EXPECT_TRUE(CCString(text).pointValue().equals(CCPointZero)) << text;
  const char* rects[] = {"", "{1,2,3,4}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}"};
  for (const char* text : rects) EXPECT_TRUE(CCString(text).rectValue().equals(CCRectZero)) << text;
}

TEST(CCString, FormattingIsUnboundedAndComparisonByteExact) {
  const std::string longText(5000, 'y');
  CCString* formatted = CCString::createWithFormat("%s-%d", longText.c_str(), 7);
  // 5000 letters plus the two characters of "-7".
  EXPECT_EQ(formatted->length(), 5002u);
  EXPECT_EQ(CCString::createWithFormat("%f", 0.5)->m_sString, "0.500000");

  // The bytes d1 81 are the UTF-8 form of a Cyrillic letter that looks like a Latin c. The literal
  // is split before the e because that is a hex digit and would be read as part of the escape.
  const CCString cyrillic("Appearance Chan\xd1\x81""e");
  const CCString latin("Appearance Chance");
  EXPECT_FALSE(cyrillic.isEqual(&latin));
  EXPECT_NE(cyrillic.compare("Appearance Chance"), 0);
  EXPECT_EQ(cyrillic.compare("Appearance Chan\xd1\x81""e"), 0);
  EXPECT_TRUE(cyrillic.isEqual(CCString::create("Appearance Chan\xd1\x81""e")));
  CCPoolManager::sharedPoolManager()->finalize();
}
