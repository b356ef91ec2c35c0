/*
 * Checks that a text node builds a bitmap font label from its model and, on update, writes scores
 * or the loading percentage into it and applies the keyframes. The fixture prepares a temporary
 * game folder with one font, number 34, which labels select by key. Scores and the source of the
 * current world's key are global, so tests fill them in directly and TearDown resets them. As with
 * images, update() moves the node's time and step() runs the fade action.
 */
#include "runtime/ui/KXPObjectText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/CCFileUtils.h"
#include "engine/text/CCLabelBMFont.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "services/progress/KXScoreTables.h"
#include "tests/engine/text/FontFixture.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;
using namespace runtime_testing;

namespace {

class TextTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Font files are looked up under the resource root, so it has to point at the temporary folder
    // before a label is made.
    CCFileUtils::sharedFileUtils()->setResourceRoot(m_game.path());
    load({entry("KXModelFont", 34)});
    // The number in the file name matches the font entry loaded above and the default key in
    // labelModel().
    m_game.write("data/fonts/KXModelFont_ID34.fnt", testing_support::FontFixture::text());
    testing_support::writePng(m_game.file("data/fonts/page.png"), 64, 64,
                              [](int, int) { return testing_support::Rgba{255, 255, 255, 255}; });
  }
  void TearDown() override {
    resetScores();
    // The source is a global function; left in place, it would answer for the current world in
    // later tests.
    setWorldKeySource(nullptr);
    RuntimeTest::TearDown();
  }
  // A label of the action in the font of the game folder ("" for none).
  static KXModelObjectLabel* labelModel(const char* action, const char* font = "34") {
    KXModelObjectLabel* model = made<KXModelObjectLabel>();
    setKey(model, "Action", action);
    setKey(model, "Font", font);
    return model;
  }

  testing_support::TempFolder m_game;
};

}  // namespace

TEST_F(TextTest, ScoresShowTheWorldsRecordTypeAndAmountRoundedToWholeNumbers) {
  KXScoreRecord& meadow = scoreRecordForKey("Meadow");
  // The fractions show rounding to the nearest whole number: 12.7 is shown as 13, 40.4 as 40 and
  // 100.2 as 100.
  meadow.distance.current = 12.7f;
  meadow.distance.best = 40.4f;
  meadow.distance.total = 100.2f;
  meadow.points.best = 7;
  meadow.coins.current = 1;
  meadow.coins.total = 5;
  // The record under the empty key is the one kGlobal reads; its 99.6 is shown as 100.
  scoreRecordForKey("").distance.best = 99.6f;
  setWorldKeySource([] { return std::string("Meadow"); });
  // Rows with an empty choice pin down the defaults. Without an amount the current value is shown,
  // coins 1, and without a type the coins are used, total 5. kCurrentWorld goes through the key
  // source and so reads the same record as Meadow.
  const struct {
    const char* world;
    const char* type;
    const char* amount;
    const char* shown;
  } rows[] = {
      {"kCurrentWorld", "kScoreDistance", "kScoreCurrent", "13"},
      {"kCurrentWorld", "kScoreDistance", "kScoreBest", "40"},
      {"Meadow", "kScoreDistance", "kScoreTotal", "100"},
      {"kGlobal", "kScoreDistance", "kScoreBest", "100"},
      {"Meadow", "kScorePoints", "kScoreBest", "7"},
      {"Meadow", "kScoreCoins", "kScoreTotal", "5"},
      {"Meadow", "kScoreCoins", "kScoreCurrent", "1"},
      {"Meadow", "kScoreCoins", "", "1"},
      {"Meadow", "", "kScoreTotal", "5"},
      {"Hollow", "kScorePoints", "kScoreBest", "0"},
  };
  for (const auto& row : rows) {
    KXModelObjectLabel* model = labelModel(KXModelObjectLabel::kScoreVector);
    setKey(model, "World", row.world);
    setKey(model, "Score Type", row.type);
    setKey(model, "Amount", row.amount);
    KXPObjectText* text = KXPObjectText::create(model);
    ASSERT_NE(text->label(), nullptr);
    // A score label gets its number during update(), so one is needed even though no time passes.
    text->update(0.0f);
    EXPECT_STREQ(text->label()->getString(), row.shown) << row.world << " " << row.type << " " << row.amount;
  }
  EXPECT_NE(findScoreRecord("Hollow"), nullptr) << "a world without a record gets an empty one";
}

TEST_F(TextTest, TheLabelIsTheTaggedChildAndFollowsTheKeyframes) {
  KXModelObjectLabel* model = labelModel(KXModelObjectLabel::kCustomVector);
  setString(model, "Text", "AB");
  model->setZDepth(6);
  model->setPosition(CCPoint(100.0f, 80.0f));
  // Position, rotation and opacity are all keyed on track 2, which the node must be switched to
  // before they take effect.
  model->addPositionKey(CCPoint(0.0f, 0.0f), 0.0f, 2);
  model->addPositionKey(CCPoint(50.0f, -20.0f), 1.0f, 2);
  model->addRotationKey(0.0f, 0.0f, 2);
  model->addRotationKey(90.0f, 1.0f, 2);
  keyOpacity(model, -0.75f, 2);
  KXPObjectText* text = KXPObjectText::create(model);
  EXPECT_EQ(text->kind(), static_cast<unsigned int>(KXPObjectKindText));
  EXPECT_EQ(text->model(), model);
  CCLabelBMFont* label = text->label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getTag(), KXPObjectText::kLabelTag);
  EXPECT_EQ(label->getZOrder(), 6);

  text->setTrack(2);
  text->update(1.0f);
  // The keyed offset is added to the model's position: 100 + 50 = 150 and 80 - 20 = 60.
  EXPECT_TRUE(label->getPosition().equals(CCPoint(150.0f, 60.0f)));
  EXPECT_FLOAT_EQ(label->getRotation(), 90.0f);
  // The opacity is (1 - 0.75) x 255 = 63.75, cut to 63.
  EXPECT_EQ(label->getOpacity(), 63);
  EXPECT_STREQ(label->getString(), "AB") << "a user text is written once, by the model";
  text->reset();
  EXPECT_EQ(text->time(), 0.0f);
}

TEST_F(TextTest, TheLoadingCounterShowsTheLoadersPercentage) {
  KXPObjectText* text = KXPObjectText::create(labelModel(KXModelObjectLabel::kLoadingCounter));
  text->update(0.0f);
  EXPECT_STREQ(text->label()->getString(), "0");
  // The loader reaches 100 even though the folder holds nothing to read.
  testing_support::TempFolder empty;
  while (controller().loadingProgress() < 100) controller().loadNext(empty.path());
  text->update(0.0f);
  EXPECT_STREQ(text->label()->getString(), "100");
}

TEST_F(TextTest, ALabelWithoutFontShowsNothingAndSaysSoOnce) {
  testing_support::LogCapture log;
  // Only font 34 exists in the game folder, so key 99 finds none.
  KXModelObjectLabel* model = labelModel(KXModelObjectLabel::kScoreVector, "99");
  KXPObjectText* text = KXPObjectText::create(model);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getChildrenCount(), 0u);
  // Two updates without a label must neither fail nor repeat the message.
  text->update(1.0f);
  text->update(1.0f);
  EXPECT_EQ(log.count("no usable font"), 1u) << log.text();
  EXPECT_EQ(text->kind(), static_cast<unsigned int>(KXPObjectKindText));
  EXPECT_EQ(KXPObjectText::create(nullptr), nullptr);
}

TEST_F(TextTest, AutohideFadesOnTheFirstVisibleUpdateAndResetDoesNotBringTheLabelBack) {
  KXModelObjectLabel* never = labelModel(KXModelObjectLabel::kCustomVector);
  KXPObjectText* steady = KXPObjectText::create(never);
  steady->update(50.0f);
  EXPECT_FALSE(steady->isFaded());

  KXModelObjectLabel* model = labelModel(KXModelObjectLabel::kCustomVector);
  setFloat(model, "Autohide", 2.0f);
  KXPObjectText* text = KXPObjectText::create(model);
  // The fade is an action, so the node has to be in the running scene for step() to advance it.
  runningScene()->addChild(text);
  text->setVisible(false);
  // The limit of 2 seconds passes while the text is hidden; the fade waits for the first update
  // after it becomes visible.
  text->update(2.5f);
  EXPECT_FALSE(text->isFaded());
  text->setVisible(true);
  text->update(0.0f);
  EXPECT_TRUE(text->isFaded());
  step(0.0f);  // the first tick of a new action only starts it
  step(2.5f);
  EXPECT_EQ(text->label()->getOpacity(), 0);
  // Resetting takes the time back below the limit, yet the faded state stays.
  text->reset();
  text->update(0.0f);
  EXPECT_TRUE(text->isFaded());
  EXPECT_EQ(text->label()->getOpacity(), 0) << "the keyframes no longer drive a faded label";
}
