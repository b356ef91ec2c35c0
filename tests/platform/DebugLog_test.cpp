/*
 * Checks what debugLog sends to the output sink and how captures divert it. A line reaches the
 * sink as two pieces, the text and the line end. LogCapture gathers what gets that far, while
 * DebugOutputCapture holds back the lines of its own thread until take returns them.
 */
#include "platform/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

using testing_support::LogCapture;

TEST(DebugLog, WritesTheTextThenASeparateLineEnd) {
  std::vector<std::string> pieces;
  DebugOutputSink previous = setDebugOutputSink([&](const char* text) { pieces.emplace_back(text); });
  debugLog("[KXModelController] load data(%d) for class from file: %s", 0, "data/a.xml");
  // The sink refers to the local vector, so it is replaced before the assertions, which may leave
  // the test early.
  setDebugOutputSink(previous);

  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], "[KXModelController] load data(0) for class from file: data/a.xml");
  EXPECT_EQ(pieces[1], "\n");
}

TEST(DebugLog, CutsLongTextTo254Characters) {
  LogCapture log;
  debugLog("%s", std::string(300, 'x').c_str());
  EXPECT_EQ(log.text(), std::string(254, 'x') + "\n");
}

TEST(DebugLog, ALineFormattedOnceIsWrittenAsDebugLogWritesIt) {
  const std::string longName(300, 'y');
  // The long name runs past 254 characters, so both ways must cut at the same point.
  for (const std::string& name : {std::string("Hero"), longName}) {
    LogCapture direct;
    debugLog("update: %s.%s", name.c_str(), "12");
    const std::string expected = direct.text();
    direct.clear();
    const std::string line = formatDebugLine("update: %s.%s", name.c_str(), "12");
    writeDebugLine(line);
    writeDebugLine(line);
    EXPECT_EQ(direct.text(), expected + expected) << name.size();
  }
}

TEST(DebugLog, PassesArgumentTextAndUtf8Through) {
  LogCapture log;
  // The percent sign arrives as an argument and isn't read as a format.
  debugLog("%s", "100% \xd0\xa1hance");
  debugLog("%s", "");
  EXPECT_EQ(log.text(), "100% \xd0\xa1hance\n\n");
}

TEST(DebugLog, ACaptureKeepsItsThreadsLinesUntilTheyAreWrittenAndLeavesOtherThreadsAlone) {
  LogCapture log;
  std::vector<std::string> kept;
  {
    DebugOutputCapture outer;
    debugLog("outer %d", 1);
    {
      DebugOutputCapture inner;
      debugLog("inner");
      // Taking empties the capture, and the inner lines don't reach the outer one.
      EXPECT_EQ(inner.take(), (std::vector<std::string>{"inner", "\n"}));
      EXPECT_TRUE(inner.take().empty());
    }
    // Another thread's lines are written as they come.
    std::thread([] { debugLog("worker"); }).join();
    debugLog("outer %d", 2);
    kept = outer.take();
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"outer 1", "\n", "outer 2", "\n"}));
  EXPECT_EQ(log.text(), "worker\n");
  debugLog("after");
  EXPECT_EQ(log.text(), "worker\nafter\n");
}
