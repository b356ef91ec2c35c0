#pragma once

#include <string>
#include <vector>

#include "platform/DebugLog.h"

namespace testing_support {

// Collects everything written to the debugger output while it lives, and puts the previous output
// back afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Raw text as written, line ends included.
  const std::string& text() const { return m_text; }
  // Complete lines, without their line ends.
  std::vector<std::string> lines() const;
  // Number of complete lines containing needle.
  size_t count(const std::string& needle) const;
  void clear() { m_text.clear(); }

 private:
  std::string m_text;
  DebugOutputSink m_previous;
};

}  // namespace testing_support
