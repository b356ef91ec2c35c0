/*
 * Formats log text into a fixed buffer and sends it on in pieces: to this thread's innermost
 * capture if there is one, else to the installed sink, else to standard error. The sink is shared
 * by all threads.
 */
#include "platform/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// 255 is the bound given to the formatter, so at most 254 characters and the terminating zero.
constexpr size_t kFormatLimit = 255;

DebugOutputSink& currentSink() {
  // Built on first use, so logging from another file's static initializer finds it constructed.
  static DebugOutputSink sink;
  return sink;
}

// The innermost capture of this thread, if any.
thread_local DebugOutputCapture* t_capture = nullptr;

}  // namespace

DebugOutputSink setDebugOutputSink(DebugOutputSink sink) {
  return std::exchange(currentSink(), std::move(sink));
}

DebugOutputCapture::DebugOutputCapture() : m_outer(t_capture) { t_capture = this; }

// Captures must end in reverse order, on the thread that made them, for t_capture to stay right.
DebugOutputCapture::~DebugOutputCapture() { t_capture = m_outer; }

std::vector<std::string> DebugOutputCapture::take() { return std::exchange(m_pieces, {}); }

void writeDebugOutput(const char* text) {
  if (DebugOutputCapture* capture = t_capture) {
    capture->m_pieces.emplace_back(text);
    return;
  }
  const DebugOutputSink& sink = currentSink();
  if (sink) {
    sink(text);
    return;
  }
  std::fputs(text, stderr);
}

namespace {

void formatInto(char (&buffer)[256], const char* format, va_list args) {
  // The result is the full length, 300 for a text cut to 254, so only a negative one means
  // failure.
  const int written = std::vsnprintf(buffer, kFormatLimit, format, args);
  if (written < 0) buffer[0] = '\0';
}

}  // namespace

void debugLog(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  formatInto(buffer, format, args);
  va_end(args);
  writeDebugOutput(buffer);
  writeDebugOutput("\n");
}

std::string formatDebugLine(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  formatInto(buffer, format, args);
  va_end(args);
  return buffer;
}

// Takes the line whole: the cut to 254 characters happens in formatInto, not here.
void writeDebugLine(const std::string& line) {
  writeDebugOutput(line.c_str());
  writeDebugOutput("\n");
}
