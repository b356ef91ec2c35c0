#include "platform/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// 255 is the bound given to the formatter, so at most 254 characters and the terminating zero.
constexpr size_t kFormatLimit = 255;

DebugOutputSink& currentSink() {
  static DebugOutputSink sink;
  return sink;
}

}  // namespace

DebugOutputSink setDebugOutputSink(DebugOutputSink sink) {
  return std::exchange(currentSink(), std::move(sink));
}

void writeDebugOutput(const char* text) {
  const DebugOutputSink& sink = currentSink();
  if (sink) {
    sink(text);
    return;
  }
  std::fputs(text, stderr);
}

void debugLog(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, kFormatLimit, format, args);
  va_end(args);
  if (written < 0) buffer[0] = '\0';
  writeDebugOutput(buffer);
  writeDebugOutput("\n");
}
