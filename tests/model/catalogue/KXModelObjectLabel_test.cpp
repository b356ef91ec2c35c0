/*
 * Checks text labels: which attributes the inspector shows for an action, how the text is aligned,
 * which font is taken, when a measured size is kept, and what engine label comes out. LabelTest
 * stays with the model and makes its edits through set(), which also notifies the label.
 * LabelWithFontTest adds a game folder with a real font file, so that createLabel() has something
 * to build from. A font is chosen by its id, held as text in "Font" and looked up among the
 * registered models.
 */
#include "model/catalogue/KXModelObjectLabel.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/text/CCLabelBMFont.h"
#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeString.h"
#include "tests/engine/text/FontFixture.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class LabelTest : public CatalogueTest {
 protected:
  static KXModelObjectLabel* label() {
    return dynamic_cast<KXModelObjectLabel*>(controller().createModel("KXModelObjectLabel"));
  }
  // Stores the value and then notifies the model, so that the rules tied to a change run. An
  // attribute that is neither an enum nor a string keeps its value and is only announced.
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
  // A custom text shows "Text" and "Tracking" and hides "Alignment", which it does not follow. The
  // scene name and the loading counter show the alignment alone. An action the label does not know
  // is treated like a score.
  const Case cases[] = {
      {"kCustomVector", true, true, false, false, false, false},
      {"kStartSceneName", false, false, true, false, false, false},
      {"kLoadingCounter", false, false, true, false, false, false},
      {"kScoreVector", false, false, true, true, true, true},
      {"kSomethingElse", false, false, true, true, true, true},
  };
  // One label goes through all the rows, so each row also has to undo what the row before it
  // showed.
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
  // A fresh label still shows "Autohide", so the hiding sticks to the one label that was a loading
  // counter.
  EXPECT_TRUE(label()->attributeNamed("Autohide")->isVisible());
}

TEST_F(LabelTest, AUserTextIsAlwaysCentredAndOtherLabelsFollowTheirAlignment) {
  KXModelObjectLabel* made = label();
  struct Case {
    const char* action;
    const char* alignment;
    int index;
  };
  // The index is 0 for left, 1 for centre and 2 for right. A custom text answers 1 whichever side
  // is stored, and an alignment key that is not known gives 1 as well.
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
  // Label 30 has no font key, 31 names a sound, and 32 names a font that comes later in the list.
  // None of them can be settled while the models are still being read, which is why the links have
  // to follow first.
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
  // Key 35 names a sound. A choice that is filled but wrong is not replaced by the first font, so
  // the label has none.
  EXPECT_EQ(model<KXModelObjectLabel>(31)->font(), nullptr);
  EXPECT_EQ(model<KXModelObjectLabel>(32)->font(), controller().modelById(34));
  // A label made after the load takes the first font as well, without any links being read for it.
  EXPECT_EQ(label()->font(), controller().modelById(34));
  // The path is built from the model's own id, here 33, and is answered although no such file has
  // been written.
  EXPECT_EQ(model<KXModelFont>(33)->fontFile(), "data/fonts/KXModelFont_ID33.fnt");
  EXPECT_EQ(model<KXModelFont>(33)->name(), "Default Font");
}

TEST_F(LabelTest, OnlyAUserTextWithAFontKeepsAndSavesItsMeasuredSize) {
  // The label names no font itself and gets font 2, the only one. Without a font the stored size
  // below would not be kept.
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
  // With no text there is nothing measured, so the default of 100 by 100 applies and the key is
  // left out on saving instead of being written with that default.
  EXPECT_TRUE(text->contentSize().equals(CCSize(100.0f, 100.0f)));
  EXPECT_EQ(text->saveAttributes()->objectForKey("calculatedSize"), nullptr);
  set(text, "Text", "Back");
  EXPECT_TRUE(text->calculatedSize().equals(CCSize(100.0f, 100.0f)));  // the empty text reset it
  // Text and font are both present again, but the old 120.5 by 40 does not come back, so there is
  // still no measure to save.
  EXPECT_EQ(text->saveAttributes()->objectForKey("calculatedSize"), nullptr);

  // A user text whose "Font" names a sound, or no model at all, has no measure of its own.
  for (const char* fontKey : {"4", "99"}) {
    // Ids 2, 3 and 4 are used again in each round, so the models of the round before have to go
    // first.
    controller().clean();
    load({dict({{"className", str("KXModelFont")}, {"id", str("2")}}),
          dict({{"className", str("KXModelSound")}, {"id", str("4")}}),
          dict({{"className", str("KXModelObjectLabel")},
                {"id", str("3")},
                {"Text", dict({{"value", str("Hello")}})},
                {"Font", dict({{"selectedStringValue", str(fontKey)}})},
                {"calculatedSize", str("{120.500,40.000}")}})},
         {dict({{"id", str("3")}})});
    text = model<KXModelObjectLabel>(3);
    // Font 2 is loaded too, so a key swapped for the first font would give the label its measure
    // back. The key must still be the one stored.
    ASSERT_EQ(dynamic_cast<KXPAttributeEnum*>(text->attributeNamed("Font"))->value(), fontKey);
    EXPECT_TRUE(text->contentSize().equals(CCSize(100.0f, 100.0f))) << fontKey;
    EXPECT_TRUE(text->calculatedSize().equals(CCSize(100.0f, 100.0f))) << fontKey;
  }
}

TEST_F(LabelTest, ALoadingBarIsNamedAndCopiedAsOne) {
  KXModelObjectLoadingBar* bar =
      dynamic_cast<KXModelObjectLoadingBar*>(controller().createModel("KXModelObjectLoadingBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->name(), "Loading Bar");
  // The cast on the copy fails if clone() makes an object of a base class, which a plain null
  // check would not notice.
  EXPECT_NE(dynamic_cast<KXModelObjectLoadingBar*>(bar->clone()), nullptr);
  EXPECT_NE(dynamic_cast<KXModelObjectLabel*>(label()->clone()), nullptr);
}

namespace {

// Labels made from a font file in a game folder of their own.
class LabelWithFontTest : public CatalogueEngineTest {
 protected:
  // The base fixture is set up first, then the resource root moves to the test's own folder. Model
  // 34 becomes a font with a file and 35 a font without one. Section 36 serves twice: as a name
  // for the start scene label and as a model that is no font.
  void SetUp() override {
    CatalogueEngineTest::SetUp();
    // Fonts give paths relative to the resource root, such as data/fonts/KXModelFont_ID34.fnt, so
    // from here on they are found in m_game.
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_game.path());
    load({dict({{"className", str("KXModelFont")}, {"id", str("34")}}),
          dict({{"className", str("KXModelFont")}, {"id", str("35")}}),
          dict({{"className", str("KXModelLevelSection")},
                {"id", str("36")},
                {"Name", dict({{"value", str("Caves")}})}})});
    // The file name has to carry id 34, because the font works out its path from its id.
    m_game.write("data/fonts/KXModelFont_ID34.fnt", testing_support::FontFixture::text());
    // Opaque white pixels are enough, as the tests look at text, anchor and tracking and not at
    // the glyphs.
    testing_support::writePng(m_game.file("data/fonts/page.png"), 64, 64, [](int, int) {
      return testing_support::Rgba{255, 255, 255, 255};
    });
  }
  // Sets the attributes directly and does not call attributeChanged(), since createLabel() works
  // from the stored values. An empty font therefore stays empty until the list is refreshed. The
  // text is "AB" for every action, which shows whether an action uses it or not.
  static KXModelObjectLabel* label(const char* action, const char* alignment, const char* font = "34") {
    KXModelObjectLabel* made = dynamic_cast<KXModelObjectLabel*>(controller().createModel("KXModelObjectLabel"));
    dynamic_cast<KXPAttributeEnum*>(made->attributeNamed("Action"))->setValue(action);
    dynamic_cast<KXPAttributeEnum*>(made->attributeNamed("Alignment"))->setValue(alignment);
    dynamic_cast<KXPAttributeEnum*>(made->attributeNamed("Font"))->setValue(font);
    dynamic_cast<KXPAttributeString*>(made->attributeNamed("Text"))->setValue("AB");
    return made;
  }
  // Kept as a member so that the folder is there for as long as test bodies build labels from its
  // files.
  testing_support::TempFolder m_game;
};

}  // namespace

TEST_F(LabelWithFontTest, TheLabelIsAnchoredByItsAlignmentAndShowsItsText) {
  const KXModelFont* font = model<KXModelFont>(34);
  // The font's own label is the starting point for comparison: it shows "0" and is anchored at the
  // middle of its left edge. The label models below that do not show their own text have the same
  // "0".
  CCLabelBMFont* plain = font->createLabel();
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->getString(), "0");
  EXPECT_TRUE(plain->getAnchorPoint().equals(CCPoint(0.0f, 0.5f)));
  EXPECT_EQ(plain->getAlignment(), kCCTextAlignmentLeft);

  struct Case {
    const char* action;
    const char* alignment;
    CCPoint anchor;
    const char* text;
  };
  // The anchor's x is half the alignment index: left 0, centre 0.5, right 1. The first row is
  // stored as right but anchored in the middle, because a custom text is always centred. It is
  // also the only action here that shows "AB".
  const Case cases[] = {
      {"kCustomVector", "kCCTextAlignmentRight", {0.5f, 0.5f}, "AB"},
      {"kScoreVector", "kCCTextAlignmentRight", {1.0f, 0.5f}, "0"},
      {"kScoreVector", "kCCTextAlignmentLeft", {0.0f, 0.5f}, "0"},
      {"kLoadingCounter", "kCCTextAlignmentCenter", {0.5f, 0.5f}, "0"},
  };
  for (const Case& test : cases) {
    KXModelObjectLabel* made = label(test.action, test.alignment);
    // The inspector shows "Tracking" for custom texts alone, yet the stored value reaches the
    // engine label whatever the action is.
    dynamic_cast<KXPAttributeFloat*>(made->attributeNamed("Tracking"))->setValue(3.0f);
    CCLabelBMFont* engineLabel = made->createLabel();
    ASSERT_NE(engineLabel, nullptr) << test.action;
    EXPECT_TRUE(engineLabel->getAnchorPoint().equals(test.anchor)) << test.action << " " << test.alignment;
    EXPECT_STREQ(engineLabel->getString(), test.text) << test.action;
    EXPECT_EQ(engineLabel->getTracking(), 3.0f);
  }
}

TEST_F(LabelWithFontTest, TheStartSceneLabelNamesThePickedSection) {
  int picked = 0;
  // The label asks this source for the section id each time it builds an engine label, so changing
  // picked is enough to change the next result.
  KXModelObjectLabel::setPickedSectionSource([&picked] { return picked; });
  KXModelObjectLabel* made = label("kStartSceneName", "kCCTextAlignmentCenter");
  testing_support::LogCapture log;
  // Id 0 names no section: the id is logged, no name follows it, and the text stays at "0".
  EXPECT_STREQ(made->createLabel()->getString(), "0");
  EXPECT_EQ(log.count(" secene ID: 0"), 1u);
  EXPECT_EQ(log.count(" secene NAME"), 0u);
  picked = 36;
  EXPECT_STREQ(made->createLabel()->getString(), "Caves");
  EXPECT_EQ(log.count(" secene NAME: Caves"), 1u);
  // An id that names no section leaves the text.
  picked = 34;
  EXPECT_STREQ(made->createLabel()->getString(), "0");
}

TEST_F(LabelWithFontTest, NoFontOrABrokenFontFileGivesNoLabel) {
  testing_support::LogCapture log;
  EXPECT_EQ(label("kCustomVector", "kCCTextAlignmentLeft", "35")->createLabel(), nullptr);  // no file
  EXPECT_EQ(log.count("[KXModelFont] - KXModelFont 35: no label from data/fonts/KXModelFont_ID35.fnt"), 1u);
  EXPECT_EQ(label("kCustomVector", "kCCTextAlignmentLeft", "36")->createLabel(), nullptr);  // a section
  // An emptied choice takes the first font again at the next list refresh.
  KXModelObjectLabel* emptied = label("kCustomVector", "kCCTextAlignmentLeft", "");
  emptied->refreshFontList();
  // Font 34 is first in the list and the one with a file, so the refreshed label can be built.
  EXPECT_NE(emptied->createLabel(), nullptr);
}
