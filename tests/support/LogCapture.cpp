/*
 * Appends debugger output to one string through a sink that holds this object's address, and
 * splits the string into lines only when asked.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
  m_previous = setDebugOutputSink([this](const char* text) { m_text += text; });
}

// Nested captures must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() { setDebugOutputSink(m_previous); }

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> result;
  size_t start = 0;
  // From "a\n\nb" this takes "a" and an empty line; the unfinished "b" stays out.
  for (size_t end = m_text.find('\n'); end != std::string::npos; end = m_text.find('\n', start)) {
    result.push_back(m_text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

size_t LogCapture::count(const std::string& needle) const {
  size_t found = 0;
  for (const std::string& line : lines()) {
    if (line.find(needle) != std::string::npos) ++found;
  }
  return found;
}

}  // namespace testing_support
