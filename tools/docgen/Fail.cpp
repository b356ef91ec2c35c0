/*
 * Prints one prefixed line to stderr and ends the process with status 1, so callers never resume.
 */
#include "tools/docgen/Fail.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace docgen {

void fail(const char* format, ...) {
  std::fputs("docgen: ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
  std::exit(1);
}

}  // namespace docgen
