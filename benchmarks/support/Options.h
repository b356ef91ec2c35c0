#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The benchmark programs' own flags ("--models=5000,20000"), taken out of the command line before the
// library sees it, which would refuse them. The last one given wins.
inline bool takeFlag(int& argc, char** argv, const char* name, std::string& value) {
  const size_t length = std::strlen(name);
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--", 2) == 0 && std::strncmp(argv[i] + 2, name, length) == 0 &&
        argv[i][2 + length] == '=') {
      value = argv[i] + 3 + length;
      found = true;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

// A comma-separated list of positive numbers; the fallback when the flag is absent. A malformed list
// ends the program: a benchmark run on sizes nobody asked for would only mislead.
inline std::vector<long> takeSizes(int& argc, char** argv, const char* name, std::vector<long> fallback) {
  std::string text;
  if (!takeFlag(argc, argv, name, text)) return fallback;
  std::vector<long> sizes;
  const char* cursor = text.c_str();
  while (*cursor != '\0') {
    char* end = nullptr;
    const long size = std::strtol(cursor, &end, 10);
    if (end == cursor || size <= 0 || (*end != ',' && *end != '\0')) {
      std::fprintf(stderr, "--%s=%s: expected positive numbers separated by commas\n", name, text.c_str());
      std::exit(2);
    }
    sizes.push_back(size);
    cursor = *end == ',' ? end + 1 : end;
  }
  if (sizes.empty()) {
    std::fprintf(stderr, "--%s: no size given\n", name);
    std::exit(2);
  }
  return sizes;
}

inline long takeSize(int& argc, char** argv, const char* name, long fallback) {
  return takeSizes(argc, argv, name, {fallback}).back();
}
