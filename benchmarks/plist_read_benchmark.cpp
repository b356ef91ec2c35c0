// plist_read_benchmark [benchmark flags]
// Writes a 10 MB property list shaped like a game document (an array of model entries, each a dict of
// attribute dicts with strings, numbers, nested arrays of keyframe dicts), then times reading the
// file into engine dictionaries against pugixml's parse of the same bytes, already in memory, with
// the flags the reader needs. Tearing the results down is left out of both timings. Prints the
// ratio of the medians and the median ratio of back-to-back pairs.

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "benchmarks/support/MedianReporter.h"

namespace {

constexpr size_t kTargetBytes = 10 * 1024 * 1024;

std::string makeDocument() {
  std::string out;
  out.reserve(kTargetBytes + 4096);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>ROOT</key>\n  <array>\n";
  unsigned int id = 1;
  char line[256];
  while (out.size() < kTargetBytes) {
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

const std::string& documentPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/plist-benchmark-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    std::ofstream(pattern, std::ios::binary) << makeDocument();
    return std::string(pattern);
  }();
  return path;
}

const std::string& documentBytes() {
  static const std::string bytes = [] {
    std::ifstream in(documentPath(), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }();
  return bytes;
}

void BM_ReadIntoDictionaries(benchmark::State& state) {
  const std::string& path = documentPath();
  for (auto _ : state) {
    cc::CCDictionary* root = cc::CCDictionary::createWithContentsOfFile(path.c_str());
    if (root == nullptr) state.SkipWithError("the reader refused the document");
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    cc::CCPoolManager::sharedPoolManager()->finalize();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(documentBytes().size()));
}
BENCHMARK(BM_ReadIntoDictionaries)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PugixmlParseAlone(benchmark::State& state) {
  const std::string& bytes = documentBytes();
  pugi::xml_document document;
  for (auto _ : state) {
    const pugi::xml_parse_result result = document.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) state.SkipWithError("pugixml refused the document");
    benchmark::DoNotOptimize(document);
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PugixmlParseAlone)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7)->ReportAggregatesOnly(true);

// The two sides timed back to back, pair after pair: drift in the machine's speed hits both alike.
constexpr int kPairs = 15;

double cpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double pairedRatio() {
  const std::string& path = documentPath();
  const std::string& bytes = documentBytes();
  std::vector<double> ratios;
  for (int pair = 0; pair < kPairs; ++pair) {
    const double start = cpuSeconds();
    benchmark::DoNotOptimize(cc::CCDictionary::createWithContentsOfFile(path.c_str()));
    const double read = cpuSeconds() - start;
    cc::CCPoolManager::sharedPoolManager()->finalize();

    pugi::xml_document document;
    const double parseStart = cpuSeconds();
    benchmark::DoNotOptimize(document.load_buffer(bytes.data(), bytes.size(),
                                                  pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                  pugi::encoding_utf8));
    const double parse = cpuSeconds() - parseStart;
    document.reset();
    ratios.push_back(read / parse);
  }
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the process: otherwise each iteration of either side pays for returning its
  // pages to the system and faulting them in again, which swamps what is being compared.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  benchmark::Initialize(&argc, argv);
  std::printf("document: %zu bytes\n", documentBytes().size());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double read = reporter.cpuTime("BM_ReadIntoDictionaries");
  const double parse = reporter.cpuTime("BM_PugixmlParseAlone");
  if (read >= 0 && parse > 0) std::printf("read into dictionaries / pugixml parse alone, medians: %.2f\n", read / parse);
  std::printf("read into dictionaries / pugixml parse alone, median of %d back-to-back pairs: %.2f (target: at most 2.5)\n",
              kPairs, pairedRatio());
  std::remove(documentPath().c_str());
  benchmark::Shutdown();
  return 0;
}
