/*
 * Checks the layout of bitmap font labels by their numbers, with nothing drawn. A test writes a
 * small font to a temporary folder, creates a label from it and reads back the glyph quads, the
 * content size, the page index and the log. Quads are in points from the lower left of the text
 * box, while the font file gives its offsets from the top of a line. So a glyph's bottom is the
 * line's bottom plus 16 - yoffset - height in the shared font. Parsed font data can outlast a
 * label, so the fixture purges it after a test.
 */
#include "engine/text/CCLabelBMFont.h"

#include <gtest/gtest.h>

#include "engine/sprites/CCSprite.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/text/FontFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using testing_support::FontFixture;

namespace {

class CCLabelBMFontTest : public testing_support::HeadlessEngine {
 protected:
  // The label font data goes before the base class tears down the engine. The font member, and
  // with it the folder, is destroyed later with the fixture object, so the files still exist here.
  void TearDown() override {
    CCLabelBMFont::purgeCachedData();
    HeadlessEngine::TearDown();
  }
  // The path is a temporary string that lives until create() returns. The image offset is fixed at
  // zero here; the test that needs another calls create() itself.
  CCLabelBMFont* label(const char* text, float width = kCCLabelAutomaticWidth,
                       CCTextAlignment alignment = kCCTextAlignmentLeft) {
    return CCLabelBMFont::create(text, font.fnt().c_str(), width, alignment, CCPointZero);
  }
  FontFixture font;
};

// Left, bottom, right and top of a glyph quad.
CCRect box(const Quad& quad) { return CCRect(quad.bl.x, quad.bl.y, quad.tr.x - quad.bl.x, quad.tr.y - quad.bl.y); }

// The left edges of the laid out glyphs.
std::vector<float> lefts(CCLabelBMFont* label) {
  // The edges of all lines land in one list in text order, so a fall back to a small value marks a
  // new line. The values include the glyph's x offset: an 'A' at pen 0 gives 1.
  std::vector<float> result;
  for (unsigned int i = 0; i < label->getGlyphCount(); ++i) result.push_back(label->getGlyphQuad(i).bl.x);
  return result;
}

}  // namespace

TEST_F(CCLabelBMFontTest, GlyphsSitAtTheirOffsetsOnThePenWithKerningAndTheBoxIsTheContentSize) {
  CCLabelBMFont* text = label("AB");
  ASSERT_NE(text, nullptr);
  // Stops the test on a wrong count, before the quads are read by index.
  ASSERT_EQ(text->getGlyphCount(), 2u);
  // A: pen 0, offset (1, 2) from the top of the 16-point line.
  EXPECT_TRUE(box(text->getGlyphQuad(0)).equals(CCRect(1, 4, 8, 10)));
  // B: pen 10 - 2 (kerning).
  EXPECT_TRUE(box(text->getGlyphQuad(1)).equals(CCRect(8, 4, 6, 10)));
  // The width adds up advances, 10 - 2 + 8 = 16, not the drawn extent: B's quad already ends at 8
  // + 6 = 14.
  EXPECT_TRUE(text->getContentSize().equals(CCSize(16, 16)));
  // Texture rows run from the top of the page.
  const Quad& a = text->getGlyphQuad(0);
  EXPECT_FLOAT_EQ(a.tl.u, 0.0f);
  EXPECT_FLOAT_EQ(a.tl.v, 0.0f);
  // A takes 8 x 10 texels of the 64 x 64 page, so its far corner is at u 0.125 and v 0.15625.
  EXPECT_FLOAT_EQ(a.br.u, 8.0f / 64.0f);
  EXPECT_FLOAT_EQ(a.br.v, 10.0f / 64.0f);

  // Not a sprite, no child nodes, centred anchor.
  EXPECT_EQ(dynamic_cast<CCSprite*>(static_cast<CCNode*>(text)), nullptr);
  EXPECT_EQ(text->getChildrenCount(), 0u);
  EXPECT_TRUE(text->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
  EXPECT_STREQ(text->getString(), "AB");
}

TEST_F(CCLabelBMFontTest, KerningsBeyondAsciiOrOfLargeAmountsApplyToo) {
  // The extra lines follow the font's own kerning line, so the -2 for A then B still applies. 233
  // lies beyond ASCII, and 40000 does not fit a signed 16-bit number.
  FontFixture kerned("kerning first=233 second=65 amount=3\nkerning first=66 second=65 amount=40000\n");
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the A
  // and B would become part of \xA9.
  CCLabelBMFont* text = CCLabelBMFont::create(
      "\xC3\xA9"
      "ABA",
      kerned.fnt().c_str());
  // U+00E9 advances 6, +3 kerning: A at 9 (+1 offset); then B at 19 - 2; then A at 25 + 40000.
  EXPECT_EQ(lefts(text), (std::vector<float>{0, 10, 17, 40026}));
}

TEST_F(CCLabelBMFontTest, AlignmentPlacesEachLineInTheTextBox) {
  // Lines "AB" (16 wide) and "A" (10 wide): a 16 x 32 box, the first line at the top.
  struct Case {
    CCTextAlignment alignment;
    // Includes A's x offset of 1. The spare width is 16 - 10 = 6, so the line starts at 0, 3 or 6
    // and the glyph at 1, 4 or 7.
    float secondLineLeft;
  };
  for (const Case& c :
       {Case{kCCTextAlignmentLeft, 1}, Case{kCCTextAlignmentCenter, 4}, Case{kCCTextAlignmentRight, 7}}) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    CCLabelBMFont* text = label("AB\nA", kCCLabelAutomaticWidth, c.alignment);
    EXPECT_TRUE(text->getContentSize().equals(CCSize(16, 32)));
    ASSERT_EQ(text->getGlyphCount(), 3u);
    // The first line is as wide as the box, so no alignment moves it. Its bottom is one line up:
    // 16 + 4 = 20.
    EXPECT_TRUE(box(text->getGlyphQuad(0)).equals(CCRect(1, 20, 8, 10)));
    EXPECT_TRUE(box(text->getGlyphQuad(2)).equals(CCRect(c.secondLineLeft, 4, 8, 10)));
  }
  // Changing the alignment of a live label lays it out again.
  CCLabelBMFont* text = label("AB\nA");
  // The label was created left aligned, with the last A at 1.
  text->setAlignment(kCCTextAlignmentRight);
  EXPECT_FLOAT_EQ(text->getGlyphQuad(2).bl.x, 7.0f);
}

TEST_F(CCLabelBMFontTest, TrackingAddsAdvanceBetweenGlyphsOfALineOnly) {
  CCLabelBMFont* text = label("AAA\nA");
  text->setTracking(3.0f);
  // Pens at 0, 13 and 26 plus the offset of 1. The second line starts again at pen 0.
  EXPECT_EQ(lefts(text), (std::vector<float>{1, 14, 27, 1}));
  // Three advances and two gaps: 30 + 6 = 36. The last glyph of a line adds no tracking.
  EXPECT_TRUE(text->getContentSize().equals(CCSize(36, 32)));
  // A new value replaces the old one: the step becomes 10 - 1 = 9, not 12.
  text->setTracking(-1.0f);
  EXPECT_EQ(lefts(text), (std::vector<float>{1, 10, 19, 1}));
}

TEST_F(CCLabelBMFontTest, AFixedWidthBreaksAtTheLastSpaceOrInsideAWordTooLongForALine) {
  struct Case {
    const char* text;
    float width;
    // Spaces have no quad, so "AB AB AB" gives six edges for its eight characters. On its first
    // line the second A has its pen at 16 + 5 = 21 and its edge at 22.
    std::vector<float> lefts;
    CCSize size;
  };
  const Case cases[] = {
      // "AB AB" is 37 wide; adding " A" would pass 40: the break drops the space.
      {"AB AB AB", 40, {1, 8, 22, 29, 1, 8}, CCSize(40, 32)},
      // No space: three lines of at most two A (20 <= 25 < 30).
      {"AAAAA", 25, {1, 11, 1, 11, 1}, CCSize(25, 48)},
      // Everything fits: one line, the box keeps the fixed width.
      {"AB", 100, {1, 8}, CCSize(100, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CCLabelBMFont* text = label(c.text, c.width);
    EXPECT_EQ(lefts(text), c.lefts);
    EXPECT_TRUE(text->getContentSize().equals(c.size))
        << text->getContentSize().width << " x " << text->getContentSize().height;
  }
}

TEST_F(CCLabelBMFontTest, MissingCharactersAreLeftOutWithOneLogLinePerLayout) {
  // Must exist before the label, because the first layout already happens in create() and logs
  // there.
  testing_support::LogCapture log;
  CCLabelBMFont* text = label("A\xC3\xA9zB\xFF");
  // A, U+00E9 and B are drawn; 'z' and the malformed byte are not.
  EXPECT_EQ(text->getGlyphCount(), 3u);
  // The line names the first missing character and counts the malformed byte with it.
  EXPECT_EQ(log.count("has no glyph for U+007A: 2 characters"), 1u);
  // The same text again is no new layout; another one is.
  text->setString("A\xC3\xA9zB\xFF");
  EXPECT_EQ(log.count("[CCLabelBMFont]"), 1u);
  text->setString(std::string("zz"));
  // Two missing characters in one layout add a single line, which makes two in total.
  EXPECT_EQ(log.count("[CCLabelBMFont]"), 2u);
  EXPECT_EQ(text->getGlyphCount(), 0u);
  text->setString("");
  EXPECT_TRUE(text->getContentSize().equals(CCSizeZero));
}

TEST_F(CCLabelBMFontTest, AnImageOffsetMovesTheGlyphRegionsInTheirPage) {
  CCLabelBMFont* text =
      CCLabelBMFont::create("A", font.fnt().c_str(), kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPoint(16, 32));
  // The offset is in texels from the page's top left: 16 / 64 = 0.25 and 32 / 64 = 0.5.
  EXPECT_FLOAT_EQ(text->getGlyphQuad(0).tl.u, 0.25f);
  EXPECT_FLOAT_EQ(text->getGlyphQuad(0).tl.v, 0.5f);
}

TEST_F(CCLabelBMFontTest, BrokenFontFilesGiveNoLabelOrLoseOnlyWhatTheyCannotDraw) {
  testing_support::TempFolder folder;
  testing_support::writeSolidPng(folder.file("page.png"), 64, 64, testing_support::Rgba{255, 255, 255, 255});
  testing_support::writeSolidPng(folder.file("tiny.png"), 8, 8, testing_support::Rgba{255, 255, 255, 255});
  const std::string common = "common lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1\n";
  const std::string glyphA = "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n";
  struct Case {
    const char* name;
    std::string contents;  // empty: no file at all
    bool made;
    // Compared only when a label was made. "AB" gives 1 where A survives and B is lost.
    unsigned int glyphs;
    // A part of the expected message; further log lines are allowed.
    const char* logged;
  };
  // The first six cases fail the whole font. The last three lose just B: its page 1 has no page
  // line, its region ends at 60 + 8 = 68 on a 64-wide page, or its x is not a number.
  const Case cases[] = {
      {"missing file", "", false, 0, "cannot read"},
      {"not a font", "hello world\n", false, 0, "no common line"},
      {"no page", common + glyphA, false, 0, "names no page image"},
      {"page image missing", common + "page id=0 file=\"absent.png\"\n" + glyphA, false, 0, "cannot be loaded"},
      {"page leaving the folder", common + "page id=0 file=\"../page.png\"\n" + glyphA, false, 0, "refusing"},
      {"page smaller than declared", common + "page id=0 file=\"tiny.png\"\n" + glyphA, false, 0, "smaller than"},
      {"second page missing",
       "common lineHeight=16 base=12 scaleW=64 scaleH=64 pages=2\npage id=0 file=\"page.png\"\n" + glyphA +
           "char id=66 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=1\n",
       true, 1, "on a missing page"},
      {"glyph outside its page",
       common + "page id=0 file=\"page.png\"\n" + glyphA +
           "char id=66 x=60 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0\n",
       true, 1, "outside their page"},
      {"malformed char line", common + "page id=0 file=\"page.png\"\n" + glyphA + "char id=66 x=zero y=0 width=8\n",
       true, 1, "malformed"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A name of its own for each case, so that font data kept from an earlier case cannot answer
    // for this one.
    const std::string name = "font" + std::to_string(index++) + ".fnt";
    if (!c.contents.empty()) folder.write(name, c.contents);
    // Created anew in each round, so a message from an earlier case cannot satisfy this one.
    testing_support::LogCapture log;
    CCLabelBMFont* text = CCLabelBMFont::create("AB", folder.file(name).c_str());
    EXPECT_EQ(text != nullptr, c.made);
    if (text != nullptr) {
      EXPECT_EQ(text->getGlyphCount(), c.glyphs);
    }
    EXPECT_GE(log.count(c.logged), 1u) << log.text();
  }
}

TEST_F(CCLabelBMFontTest, PagesAreChosenPerGlyphAndALabelWithoutAFontShowsNothing) {
  testing_support::TempFolder folder;
  // Both pages look the same and both glyphs use the same region, so the page index is what tells
  // them apart.
  testing_support::writeSolidPng(folder.file("p0.png"), 16, 16, testing_support::Rgba{255, 255, 255, 255});
  testing_support::writeSolidPng(folder.file("p1.png"), 16, 16, testing_support::Rgba{255, 255, 255, 255});
  folder.write("two.fnt",
               "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=2\npage id=0 file=\"p0.png\"\n"
               "page id=1 file=\"p1.png\"\n"
               "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n"
               "char id=66 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=1\n");
  CCLabelBMFont* text = CCLabelBMFont::create("ABA", folder.file("two.fnt").c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getGlyphPage(0), 0);
  EXPECT_EQ(text->getGlyphPage(1), 1);
  EXPECT_EQ(text->getGlyphPage(2), 0);

  // With no font there are no advances or line height to lay text out with, so the box stays empty
  // too.
  CCLabelBMFont* empty = CCLabelBMFont::create();
  empty->setString("anything");
  EXPECT_EQ(empty->getGlyphCount(), 0u);
  EXPECT_TRUE(empty->getContentSize().equals(CCSizeZero));
}
