// plist_read_benchmark [--bytes=N] [benchmark flags]
// Writes a property list of about N bytes (10 MiB by default) shaped like a game document (an array
// of model entries, each a dict of attribute dicts with strings, numbers, nested arrays of keyframe
// dicts), then times reading the file into engine dictionaries against the floor: the same file read
// and parsed in place by pugixml with the reader's own options (benchmarks/support/PugixmlFloor.h).
// Both sides read the file inside the timing and free what they made inside it. Prints the ratio of
// the medians and the median ratio of back-to-back pairs.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "benchmarks/support/PugixmlFloor.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"

namespace {

size_t g_targetBytes = 10 * 1024 * 1024;

std::string makeDocument() {
  std::string out;
  out.reserve(g_targetBytes + 4096);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>ROOT</key>\n  <array>\n";
  unsigned int id = 1;
  char line[256];
  while (out.size() < g_targetBytes) {
    out += "    <dict>\n      <key>className</key><string>KXModelObjectAssetUnit</string>\n";
    std::snprintf(line, sizeof line, "      <key>id</key><string>%u</string>\n", id);
    out += line;
    for (int attribute = 0; attribute < 12; ++attribute) {
      std::snprintf(line, sizeof line,
                    "      <key>Attribute %d</key>\n      <dict>\n        <key>value</key><string>%d.%06u</string>\n"
                    "        <key>visible</key><string>1</string>\n",
                    attribute, attribute * 7, id % 1000000);
      out += line;
      if (attribute % 4 == 0) {
        out += "        <key>animations</key>\n        <array>\n";
        for (int state = 0; state < 2; ++state) {
          std::snprintf(line, sizeof line,
                        "          <dict><key>state</key><integer>%d</integer><key>points</key><array>"
                        "<string>{0.000,%d.500}</string><string>{-0.250,0.250}</string></array></dict>\n",
                        state, attribute);
          out += line;
        }
        out += "        </array>\n";
      }
      out += "      </dict>\n";
    }
    out += "    </dict>\n";
    ++id;
  }
  out += "  </array>\n</dict>\n</plist>\n";
  return out;
}

struct Document {
  std::string path;
  size_t bytes = 0;
};

const Document& document() {
  static const Document written = [] {
    Document result;
    char pattern[] = "/tmp/plist-benchmark-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    const std::string bytes = makeDocument();
    std::ofstream(pattern, std::ios::binary) << bytes;
    result.path = pattern;
    result.bytes = bytes.size();
    return result;
  }();
  return written;
}

// One read as a caller makes it: the file becomes dictionaries, which are then dropped.
bool readIntoDictionaries(const std::string& path) {
  cc::CCDictionary* root = cc::CCDictionary::createWithContentsOfFile(path.c_str());
  benchmark::DoNotOptimize(root);
  cc::CCPoolManager::sharedPoolManager()->finalize();
  return root != nullptr;
}

void BM_ReadIntoDictionaries(benchmark::State& state) {
  const Document& written = document();
  for (auto _ : state) {
    if (!readIntoDictionaries(written.path)) state.SkipWithError("the reader refused the document");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.bytes));
}
BENCHMARK(BM_ReadIntoDictionaries)->Unit(benchmark::kMillisecond);

void BM_PugixmlFloor(benchmark::State& state) {
  const Document& written = document();
  for (auto _ : state) {
    if (!parseFileInPlace(written.path)) state.SkipWithError("pugixml refused the document");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.bytes));
}
BENCHMARK(BM_PugixmlFloor)->Unit(benchmark::kMillisecond);

// The two sides timed back to back, pair after pair: drift in the machine's speed hits both alike.
constexpr int kPairs = 15;

double cpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double pairedRatio() {
  const std::string& path = document().path;
  std::vector<double> ratios;
  for (int pair = 0; pair < kPairs; ++pair) {
    const double start = cpuSeconds();
    readIntoDictionaries(path);
    const double read = cpuSeconds() - start;
    const double parseStart = cpuSeconds();
    parseFileInPlace(path);
    const double parse = cpuSeconds() - parseStart;
    if (parse > 0) ratios.push_back(read / parse);
  }
  if (ratios.empty()) return 0.0;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  g_targetBytes = static_cast<size_t>(takeSize(argc, argv, "bytes", static_cast<long>(g_targetBytes)));
  // Keep freed memory in the process: otherwise each iteration of either side pays for returning its
  // pages to the system and faulting them in again, which swamps what is being compared.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  initializeWithRepeatedMedians(argc, argv);
  std::printf("document: %zu bytes\n", document().bytes);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double read = reporter.cpuTime("BM_ReadIntoDictionaries");
  const double parse = reporter.cpuTime("BM_PugixmlFloor");
  if (read >= 0 && parse > 0) std::printf("read into dictionaries / pugixml floor, medians: %.2f\n", read / parse);
  std::printf("read into dictionaries / pugixml floor, median of %d back-to-back pairs: %.2f (target: at most 2.5)\n",
              kPairs, pairedRatio());
  std::remove(document().path.c_str());
  benchmark::Shutdown();
  return reporter.anyFailed() ? 1 : 0;
}
