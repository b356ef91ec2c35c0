/*
 * Checks the readers that turn document text into floats, points, sizes and rectangles. One case
 * compares them bit for bit with the engine's own parsing. The other feeds them bad values and
 * checks three things together: the reader returns false, the caller's variable keeps its value,
 * and the log line names the owner, the key and the text. Absent and empty values also return
 * false but log nothing, so the log is what tells a fault from a missing value.
 */
#include "model/core/KXDocumentValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributePoint.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// Compares the stored bits, because == would call 0 and -0 equal and would call a NaN different
// from itself.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Gives the cases a model and a point attribute on it, the two kinds of reader that can appear in
// a log line.
class DocumentValuesTest : public ModelTest {
 protected:
  // The owner is made after the base has set up and released before the base tears down, so it
  // lives entirely inside the model environment.
  void SetUp() override {
    ModelTest::SetUp();
    m_owner = new KXModel("KXModelTest", "owner");
    m_point = m_owner->addAttributeOfKind<KXPAttributePoint>("Position");
  }
  void TearDown() override {
    m_owner->release();
    ModelTest::TearDown();
  }
  // Builds a dictionary with a single text value, the shape in which a document hands values to
  // the readers.
  static CCDictionary* entryWith(const char* key, const char* text) {
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create(text), key);
    return entry;
  }
  KXModel* m_owner = nullptr;
  KXPAttributePoint* m_point = nullptr;
};

}  // namespace

TEST_F(DocumentValuesTest, SizesAndRectanglesReadExactlyAsTheEngineReadsThem) {
  // The writers' forms, the forms only the library reads, and digits whose rounding is easy to get wrong.
  const char* const rects[] = {"{{1.000,2.000},{30.000,40.000}}",
                               "{{-0.5,+4.},{16777217,0.1}}",
                               "{{0.30000001192092896,33554435},{1,2}}",
                               "{ {1,2}, {3,4} }",
                               "{{1,2},{3,4}} ",
                               "{{1e3,2},{3,4}}",
                               "{{0x10,2},{3,4}}",
                               "{{1,2},{3,4}",
                               "{{1,2},{3,4}}x",
                               "{1,2,3,4}",
                               "{{1,2}{3,4}}",
                               "{{nan,2},{3,4}}",
                               ""};
  // The expected values come from the engine at run time, so malformed texts need no listed
  // result: whatever the engine makes of them is right. 16777217 lies halfway between the floats
  // 16777216 and 16777218, so a parser that rounds differently shows up here.
  for (const char* text : rects) {
    const CCString string(text);
    const CCRect expected = string.rectValue();
    const CCRect read = kx_document::rectOf(&string);
    EXPECT_TRUE(sameBits(read.origin.x, expected.origin.x) && sameBits(read.origin.y, expected.origin.y) &&
                sameBits(read.size.width, expected.size.width) && sameBits(read.size.height, expected.size.height))
        << text;
  }
  const char* const sizes[] = {"{30.000,40.000}", "{16777217,16777219}", "{0.1,.5}", "{1, 2}", "{1,2", "{1e39,2}", ""};
  // The same comparison for sizes. 16777219 is again a tie, between 16777218 and 16777220, and
  // 1e39 is more than a float can hold.
  for (const char* text : sizes) {
    const CCString string(text);
    const CCSize expected = CCSizeFromString(text);
    const CCSize read = kx_document::sizeOf(&string);
    EXPECT_TRUE(sameBits(read.width, expected.width) && sameBits(read.height, expected.height)) << text;
  }
}

TEST_F(DocumentValuesTest, OneFaultGivesOneTextWhicheverClassReads) {
  testing_support::LogCapture log;
  CCPoint point(7.0f, 8.0f);
  // A model reading its own entry and an attribute kind reading its value dictionary.
  EXPECT_FALSE(kx_document::readPoint(entryWith("pos", "{nan,1}"), "pos", point, *m_owner));
  // Here the reader is given as a class name and an attribute. The log line then starts with that
  // class and adds the attribute's name after the model's class and id.
  EXPECT_FALSE(kx_document::readPoint(entryWith("value", "{nan,1}"), "value", point, {"KXPAttributePoint", *m_point}));
  EXPECT_TRUE(point.equals(CCPoint(7.0f, 8.0f)));
  // The id is given out at run time, so the expected prefix is put together from the owner.
  const std::string model = "[KXModelTest] - KXModelTest " + std::to_string(m_owner->id());
  EXPECT_EQ(log.count(model + ": \"pos\" = \"{nan,1}\" is not a pair of finite numbers; kept the current value"), 1u);
  EXPECT_EQ(log.count("[KXPAttributePoint] - KXModelTest " + std::to_string(m_owner->id()) +
                      " \"Position\": \"value\" = \"{nan,1}\" is not a pair of finite numbers; kept the current value"),
            1u);

  // Every number reader: the same words for the same fault; absent and empty keys, and no entry at
  // all, are no fault.
  float number = 1.0f;
  CCSize size(2.0f, 3.0f);
  CCRect rect(1.0f, 2.0f, 3.0f, 4.0f);
  // The text is a valid number, but a float ends near 3.4e38, so -1e39 would become infinite and
  // is refused.
  EXPECT_FALSE(kx_document::readFloat(entryWith("speed", "-1e39"), "speed", number, *m_owner));
  // The engine reads a text without a number as 0, which a limit or a speed would silently take.
  EXPECT_FALSE(kx_document::readFloat(entryWith("limit", "many"), "limit", number, *m_owner));
  // One bad half rejects the whole pair: the 4 is not taken over, and size is still 2 by 3 below.
  EXPECT_FALSE(kx_document::readSize(entryWith("size", "{4,inf}"), "size", size, *m_owner));
  EXPECT_FALSE(kx_document::readRect(entryWith("frame", "{{0,0},{nan,1}}"), "frame", rect, *m_owner));
  EXPECT_EQ(log.count(model + ": \"speed\" = \"-1e39\" is not a finite number; kept the current value"), 1u);
  EXPECT_EQ(log.count(model + ": \"limit\" = \"many\" is not a finite number; kept the current value"), 1u);
  EXPECT_EQ(log.count(model + ": \"size\" = \"{4,inf}\" is not a pair of finite numbers; kept the current value"), 1u);
  EXPECT_EQ(log.count(model + ": \"frame\" = \"{{0,0},{nan,1}}\" is not a rectangle of finite numbers; kept the "
                              "current value"),
            1u);
  // Drops the lines of the faults above, so that the check for an empty log covers just the three
  // reads that follow.
  log.clear();
  EXPECT_FALSE(kx_document::readFloat(entryWith("speed", ""), "speed", number, *m_owner));
  EXPECT_FALSE(kx_document::readFloat(CCDictionary::create(), "speed", number, *m_owner));
  EXPECT_FALSE(kx_document::readRect(nullptr, "frame", rect, *m_owner));
  // These values have been through both the faulty and the absent reads, so they show that neither
  // kind writes to its output.
  EXPECT_EQ(number, 1.0f);
  EXPECT_TRUE(size.equals(CCSize(2.0f, 3.0f)));
  EXPECT_TRUE(rect.equals(CCRect(1.0f, 2.0f, 3.0f, 4.0f)));
  EXPECT_TRUE(log.lines().empty());

  // A number followed by something else reads as the engine reads it.
  EXPECT_TRUE(kx_document::readFloat(entryWith("speed", " 12.5 m"), "speed", number, *m_owner));
  // The leading space is skipped and the text after the number ignored, so " 12.5 m" gives 12.5.
  EXPECT_EQ(number, 12.5f);
  EXPECT_TRUE(kx_document::readRect(entryWith("frame", "{{1.5,2},{3,4}}"), "frame", rect, *m_owner));
  EXPECT_TRUE(rect.equals(CCRect(1.5f, 2.0f, 3.0f, 4.0f)));
}
