#pragma once

#include <functional>
#include <string>
#include <vector>

// The one log function of the program: printf-style, at most 254 characters of text, written to the
// debugger output followed by a separate line end. On this platform the debugger output is standard
// error; tests may redirect it.
//
// Never pass outside text as the format: write debugLog("%s", text).
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text debugLog writes for these arguments (cut the same way), for a line written many times:
// format it once, then write it with writeDebugLine.
std::string formatDebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the text and a separate line end, as debugLog writes what it formatted.
void writeDebugLine(const std::string& line);

// Receives every piece of text written to the debugger output: the formatted line, then "\n".
using DebugOutputSink = std::function<void(const char* text)>;

// Replaces the debugger output (standard error by default) and answers the previous sink.
// An empty sink restores standard error.
DebugOutputSink setDebugOutputSink(DebugOutputSink sink);

// Writes one piece of text to the debugger output, as it is.
void writeDebugOutput(const char* text);

// While it lives, the text this thread writes to the debugger output is kept in it instead of being
// written: work done ahead of its turn (on another thread, say) writes its lines when its result is
// used, so the log reads as if the work had been done then. Captures nest; the innermost keeps the
// text. Other threads write as before.
class DebugOutputCapture {
 public:
  DebugOutputCapture();
  ~DebugOutputCapture();
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

  // The pieces of text kept so far, in order, which are then forgotten; writeDebugOutput each to
  // write them as they would have been written.
  std::vector<std::string> take();

 private:
  friend void writeDebugOutput(const char* text);

  std::vector<std::string> m_pieces;
  DebugOutputCapture* m_outer;
};
