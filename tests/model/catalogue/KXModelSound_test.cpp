#include "model/catalogue/KXModelSound.h"

#include <gtest/gtest.h>

#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class SoundTest : public CatalogueTest {};

}  // namespace

TEST_F(SoundTest, TheFileIsNamedAfterTheIdWithAPlainExtensionOnly) {
  testing_support::LogCapture log;
  load({dict({{"className", str("KXModelSound")}, {"id", str("7")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("8")}, {"fileFormat", str("")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("9")}, {"fileFormat", str("ogg")}})});
  EXPECT_EQ(model<KXModelSound>(7)->filePath(), "data/sounds/KXModelSound_ID7.mp3");
  EXPECT_EQ(model<KXModelSound>(8)->filePath(), "data/sounds/KXModelSound_ID8.mp3");
  EXPECT_EQ(model<KXModelSound>(9)->filePath(), "data/sounds/KXModelSound_ID9.ogg");
  EXPECT_EQ(log.count("not a plain extension"), 0u);

  const char* const refused[] = {"mp3/../../../etc/passwd", "../x", "mp3 ", "wav.", "a\\b", "longerthan8"};
  load({dict({{"className", str("KXModelSound")}, {"id", str("10")}})});
  for (const char* format : refused) {
    controller().modelById(10)->loadAttributes(
        parse(dict({{"className", str("KXModelSound")}, {"id", str("10")}, {"fileFormat", str(format)}})));
    EXPECT_EQ(model<KXModelSound>(10)->filePath(), "data/sounds/KXModelSound_ID10.mp3") << format;
  }
  EXPECT_EQ(log.count("is not a plain extension"), std::size(refused));
  expectRoundTrip();
}
