#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "engine/platform/CCPlistReader.h"

// The floor the load benchmarks measure the engine against: the fastest honest parse of the same
// bytes. The file is read inside the timing, as the engine's reader reads it (one buffer of the
// file's size, filled by read()); pugixml parses that buffer in place with the very options the
// reader gives it; and the document and the buffer are freed before it returns, as the reader frees
// its own (the benchmarks free what the reader built inside the timing too). False when the file
// cannot be read or does not parse.
inline bool parseFileInPlace(const std::string& path, size_t* bytesRead = nullptr) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return false;
  }
  const size_t size = static_cast<size_t>(info.st_size);
  std::unique_ptr<char[]> buffer(new char[size]);
  size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::read(fd, buffer.get() + filled, size - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
  }
  ::close(fd);
  if (filled != size) return false;
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer_inplace(buffer.get(), size, cc::CCPlistReader::kXmlParseOptions, pugi::encoding_utf8);
  benchmark::DoNotOptimize(document);
  if (bytesRead != nullptr) *bytesRead = size;
  return static_cast<bool>(result);
}
