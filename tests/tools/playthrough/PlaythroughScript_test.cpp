/*
 * Checks how script text becomes steps sorted by frame, log rules and an expected stdout text,
 * without starting a player. Good scripts go through parsed(), which records a failure with the
 * parser's message and hands the result back for field checks. Bad scripts call
 * parsePlaythroughScript directly, so the refusal and its message can both be examined.
 */
#include "tools/playthrough/PlaythroughScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = PlaythroughStep::Kind;

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed parse
// therefore does not stop the caller, which is why the tests assert the number of steps before
// indexing them.
PlaythroughScript parsed(const std::string& text) {
  PlaythroughScript script;
  std::string error;
  EXPECT_TRUE(parsePlaythroughScript(text, script, error)) << error;
  return script;
}

}  // namespace

TEST(PlaythroughScript, ReadsEveryStepWithItsArgumentsInFrameOrder) {
  // The first "200 expect" line stands before the line of frame 120, so the order checked below
  // can only come from sorting by frame.
  const PlaythroughScript script = parsed(
      "# the menu and back\n"
      "log once \"ERROR! Failed to find ScreenScene attached to Start scene\"\n"
      "log never boom\n"
      "stdout \"Steam Started: %b0\"\n"
      "200 expect screen \"KXPScreenUi 1\" overlay none   # after the tap\n"
      "120 tap 568 320.5\n"
      "130 drag 10 20 30 40 over 5\n"
      "131 drag 1 2 3 4\n"
      "140 key down Escape\n"
      "141 key up Escape\n"
      "150 screenshot menu.png\n"
      "160 expect sound click\n"
      "161 expect design 1136 640\n"
      "162 expect frame 768 614\n"
      "170 resize 800 600\n"
      "180 rss before\n"
      "190 rss after within 2048 of before\n"
      "200 expect screen KXPScreenMainMenu\n"
      "300 quit\n");
  // 19 lines less one comment, two log rules and one stdout line leave 15 steps. A wrong count
  // must stop the test here, since the indexes below would run past the vector.
  ASSERT_EQ(script.steps.size(), 15u);
  EXPECT_EQ(script.logRules.size(), 2u);
  EXPECT_EQ(script.logRules[0].kind, PlaythroughLogRule::Kind::kOnce);
  EXPECT_EQ(script.logRules[0].text, "ERROR! Failed to find ScreenScene attached to Start scene");
  EXPECT_EQ(script.logRules[1].kind, PlaythroughLogRule::Kind::kNever);
  EXPECT_TRUE(script.checkStdout);
  EXPECT_EQ(script.stdoutText, "Steam Started: %b0");

  const PlaythroughStep& tap = script.steps[0];
  EXPECT_EQ(tap.kind, Kind::kTap);
  EXPECT_EQ(tap.frame, 120);
  // Comment lines count too: the tap is the first step after sorting but stands on the sixth line
  // of the text.
  EXPECT_EQ(tap.line, 6);
  EXPECT_FLOAT_EQ(tap.y1, 320.5f);
  EXPECT_EQ(script.steps[1].frames, 5);
  // A drag without "over" lasts 10 frames.
  EXPECT_EQ(script.steps[2].frames, 10);
  EXPECT_EQ(script.steps[3].kind, Kind::kKeyDown);
  EXPECT_EQ(script.steps[3].text, "Escape");
  EXPECT_EQ(script.steps[4].kind, Kind::kKeyUp);
  EXPECT_EQ(script.steps[5].text, "menu.png");
  EXPECT_EQ(script.steps[6].kind, Kind::kExpectSound);
  EXPECT_EQ(script.steps[7].kind, Kind::kExpectDesign);
  EXPECT_EQ(script.steps[8].kind, Kind::kExpectFrame);
  EXPECT_EQ(script.steps[8].width, 768);
  EXPECT_EQ(script.steps[9].kind, Kind::kResize);
  // An rss step without a "within" clause carries -1 as its limit.
  EXPECT_EQ(script.steps[10].limitKiB, -1);
  EXPECT_EQ(script.steps[11].limitKiB, 2048);
  EXPECT_EQ(script.steps[11].baseLabel, "before");
  // Two steps of frame 200 keep their script order.
  EXPECT_EQ(script.steps[12].text, "KXPScreenUi 1");
  // "overlay none" switches the check on with an empty name; the other step of frame 200 has no
  // overlay clause and leaves the check off.
  EXPECT_TRUE(script.steps[12].checkOverlay);
  EXPECT_EQ(script.steps[12].overlay, "");
  EXPECT_EQ(script.steps[13].text, "KXPScreenMainMenu");
  EXPECT_FALSE(script.steps[13].checkOverlay);
  EXPECT_EQ(script.steps[14].kind, Kind::kQuit);
  EXPECT_EQ(script.lastFrame(), 300);
}

TEST(PlaythroughScript, PadStepsNameTheirButtonOrAxisAndValue) {
  const PlaythroughScript script = parsed(
      "10 pad plug\n"
      "11 pad down a\n"
      "12 pad up a\n"
      "13 pad axis leftx -32768\n"
      "14 pad unplug\n"
      "20 quit\n");
  ASSERT_EQ(script.steps.size(), 6u);
  EXPECT_EQ(script.steps[0].kind, Kind::kPadPlug);
  EXPECT_EQ(script.steps[1].kind, Kind::kPadDown);
  EXPECT_EQ(script.steps[1].text, "a");
  EXPECT_EQ(script.steps[2].kind, Kind::kPadUp);
  EXPECT_EQ(script.steps[3].kind, Kind::kPadAxis);
  EXPECT_EQ(script.steps[3].text, "leftx");
  // The axis value travels in x1. -32768 is the lowest value the parser takes; 40000 is among the
  // refused cases below.
  EXPECT_FLOAT_EQ(script.steps[3].x1, -32768.0f);
  EXPECT_EQ(script.steps[4].kind, Kind::kPadUnplug);
}

TEST(PlaythroughScript, ARepeatBlockRunsItsStepsAtEachPassFromItsStart) {
  // Pass k starts at 50 + 100 * k and adds each step's own offset: the third pass gives 250 + 0
  // and 250 + 40. Offset 0 is valid inside a block, while a plain step counts its frames from 1.
  const PlaythroughScript script = parsed(
      "repeat 3 every 100 from 50\n"
      "  0 tap 1 1\n"
      "  40 expect screen A\n"
      "end\n"
      "400 expect exited\n");
  ASSERT_EQ(script.steps.size(), 7u);
  const int frames[] = {50, 90, 150, 190, 250, 290, 400};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(script.steps[i].frame, frames[i]) << i;
  EXPECT_EQ(script.steps[1].line, 3);
}

TEST(PlaythroughScript, ABadLineIsRefusedWithItsNumber) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"10 tap 1\n20 quit\n", "line 1: "},
      {"0 tap 1 1\n20 quit\n", "line 1: frames count from 1"},
      {"10 jump\n20 quit\n", "line 1: unknown step \"jump\""},
      {"\n10 expect screen \"open\n20 quit\n", "line 2: a quote is not closed"},
      {"10 tap 1 1\n", "the script never ends the player"},
      {"repeat 2 every 10 from 5\n0 tap 1 1\n20 quit\n", "line 1: repeat without end"},
      {"end\n", "line 1: end without repeat"},
      {"log sometimes x\n10 quit\n", "line 1: log takes must, never or once"},
      {"10 rss b within 5 of\n20 quit\n", "line 1: rss reads"},
      {"10 resize 0 600\n20 quit\n", "line 1: expected a width and a height"},
      {"tap 1 1\n20 quit\n", "line 1: a step starts with its frame number"},
      {"10 key press A\n20 quit\n", "line 1: key reads"},
      {"10 tap 1 nan\n20 quit\n", "line 1: "},
      {"10 pad press a\n20 quit\n", "line 1: pad reads"},
      {"10 pad axis leftx 40000\n20 quit\n", "line 1: a pad axis takes a whole number from -32768 to 32767"},
  };
  for (const auto& c : cases) {
    // A fresh script and error for each case, so no message left by an earlier case can satisfy
    // the search.
    PlaythroughScript script;
    std::string error;
    EXPECT_FALSE(parsePlaythroughScript(c.text, script, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}
