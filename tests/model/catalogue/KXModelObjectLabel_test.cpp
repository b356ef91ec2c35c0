#include "model/catalogue/KXModelObjectLabel.h"

#include <gtest/gtest.h>

#include "engine/base/CCString.h"

#include "engine/base/CCDictionary.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class LabelTest : public CatalogueTest {
 protected:
  static KXModelObjectLabel* label() {
    return dynamic_cast<KXModelObjectLabel*>(controller().createModel("KXModelObjectLabel"));
  }
  static void set(KXModel* model, const char* attribute, const std::string& value) {
    if (auto* choice = dynamic_cast<KXPAttributeEnum*>(model->attributeNamed(attribute))) choice->setValue(value);
    if (auto* text = dynamic_cast<KXPAttributeString*>(model->attributeNamed(attribute))) text->setValue(value);
    model->attributeChanged(model->attributeNamed(attribute));
  }
};

}  // namespace

TEST_F(LabelTest, TheActionDecidesWhichAttributesTheInspectorShows) {
  KXModelObjectLabel* made = label();
  struct Case {
    const char* action;
    bool text, tracking, alignment, world, scoreType, amount;
  };
  const Case cases[] = {
      {"kCustomVector", true, true, false, false, false, false},
      {"kStartSceneName", false, false, true, false, false, false},
      {"kLoadingCounter", false, false, true, false, false, false},
      {"kScoreVector", false, false, true, true, true, true},
      {"kSomethingElse", false, false, true, true, true, true},
  };
  for (const Case& test : cases) {
    set(made, "Action", test.action);
    EXPECT_EQ(made->attributeNamed("Text")->isVisible(), test.text) << test.action;
    EXPECT_EQ(made->attributeNamed("Tracking")->isVisible(), test.tracking) << test.action;
    EXPECT_EQ(made->attributeNamed("Alignment")->isVisible(), test.alignment) << test.action;
    EXPECT_EQ(made->attributeNamed("World")->isVisible(), test.world) << test.action;
    EXPECT_EQ(made->attributeNamed("Score Type")->isVisible(), test.scoreType) << test.action;
    EXPECT_EQ(made->attributeNamed("Amount")->isVisible(), test.amount) << test.action;
  }
  // The loading counter hides "Autohide", and no other action shows it again.
  EXPECT_FALSE(made->attributeNamed("Autohide")->isVisible());
  set(made, "Action", "kCustomVector");
  EXPECT_FALSE(made->attributeNamed("Autohide")->isVisible());
  EXPECT_TRUE(label()->attributeNamed("Autohide")->isVisible());
}

TEST_F(LabelTest, AUserTextIsAlwaysCentredAndOtherLabelsFollowTheirAlignment) {
  KXModelObjectLabel* made = label();
  struct Case {
    const char* action;
    const char* alignment;
    int index;
  };
  const Case cases[] = {
      {"kCustomVector", "kCCTextAlignmentRight", 1}, {"kCustomVector", "kCCTextAlignmentLeft", 1},
      {"kScoreVector", "kCCTextAlignmentRight", 2},  {"kScoreVector", "kCCTextAlignmentLeft", 0},
      {"kScoreVector", "kCCTextAlignmentCenter", 1}, {"kStartSceneName", "kUnknown", 1},
  };
  for (const Case& test : cases) {
    set(made, "Action", test.action);
    set(made, "Alignment", test.alignment);
    EXPECT_EQ(made->alignmentIndex(), test.index) << test.action << " " << test.alignment;
  }
}

TEST_F(LabelTest, AnEmptyFontTakesTheFirstFontOnceLinksAreReadAndOnlyFontsCount) {
  load({dict({{"className", str("KXModelObjectLabel")}, {"id", str("30")}}),
        dict({{"className", str("KXModelObjectLabel")},
              {"id", str("31")},
              {"Font", dict({{"selectedStringValue", str("35")}})}}),
        dict({{"className", str("KXModelObjectLabel")},
              {"id", str("32")},
              {"Font", dict({{"selectedStringValue", str("34")}})}}),
        dict({{"className", str("KXModelFont")}, {"id", str("34")}}),
        dict({{"className", str("KXModelFont")}, {"id", str("33")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("35")}})},
       {dict({{"id", str("30")}}), dict({{"id", str("31")}}), dict({{"id", str("32")}})});
  // Fonts in registration order: 34 is the first.
  EXPECT_EQ(model<KXModelObjectLabel>(30)->font(), controller().modelById(34));
  EXPECT_EQ(model<KXModelObjectLabel>(31)->font(), nullptr);
  EXPECT_EQ(model<KXModelObjectLabel>(32)->font(), controller().modelById(34));
  EXPECT_EQ(label()->font(), controller().modelById(34));
  EXPECT_EQ(model<KXModelFont>(33)->fontFile(), "data/fonts/KXModelFont_ID33.fnt");
  EXPECT_EQ(model<KXModelFont>(33)->name(), "Default Font");
}

TEST_F(LabelTest, OnlyAUserTextWithAFontKeepsAndSavesItsMeasuredSize) {
  load({dict({{"className", str("KXModelFont")}, {"id", str("2")}}),
        dict({{"className", str("KXModelObjectLabel")},
              {"id", str("3")},
              {"Text", dict({{"value", str("Hello")}})},
              {"calculatedSize", str("{120.500,40.000}")}})},
       {dict({{"id", str("3")}})});
  KXModelObjectLabel* text = model<KXModelObjectLabel>(3);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->contentSize().equals(CCSize(120.5f, 40.0f)));
  EXPECT_STREQ(text->saveAttributes()->valueForKey("calculatedSize")->getCString(), "{120.500,40.000}");
  expectRoundTrip();

  text = model<KXModelObjectLabel>(3);
  set(text, "Text", "");
  EXPECT_TRUE(text->contentSize().equals(CCSize(100.0f, 100.0f)));
  EXPECT_EQ(text->saveAttributes()->objectForKey("calculatedSize"), nullptr);
  set(text, "Text", "Back");
  EXPECT_TRUE(text->calculatedSize().equals(CCSize(100.0f, 100.0f)));  // the empty text reset it
  EXPECT_EQ(text->saveAttributes()->objectForKey("calculatedSize"), nullptr);
}

TEST_F(LabelTest, ALoadingBarIsNamedAndCopiedAsOne) {
  KXModelObjectLoadingBar* bar =
      dynamic_cast<KXModelObjectLoadingBar*>(controller().createModel("KXModelObjectLoadingBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->name(), "Loading Bar");
  EXPECT_NE(dynamic_cast<KXModelObjectLoadingBar*>(bar->clone()), nullptr);
  EXPECT_NE(dynamic_cast<KXModelObjectLabel*>(label()->clone()), nullptr);
}
