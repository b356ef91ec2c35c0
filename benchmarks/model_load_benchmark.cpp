// model_load_benchmark [--models=5000,20000,80000] [benchmark flags]
// For each size, writes a game document of about that many models (benchmarks/support/
// GeneratedDocument.h: in a child process, so that the loads timed start from the heap a player has).
//
// Then times, per size, loading it through KXModelController::loadNext until complete, the list
// refresh at the end included, and dropping it again, against the floor: pugixml parsing the same
// files in place with the reader's own options, each file read and freed inside the timing
// (benchmarks/support/PugixmlFloor.h). The engine's reader alone on the same files is timed too, for
// the share of the load that reading takes. Prints the ratios and the time per model, which stays
// flat when the load grows linearly.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/support/GeneratedDocument.h"
#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "benchmarks/support/PugixmlFloor.h"
#include "engine/base/CCDictionary.h"
#include "engine/platform/CCPlistReader.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

namespace {

using Document = GeneratedDocument;

std::map<long, Document>& documents() {
  static std::map<long, Document> written;
  return written;
}

const Document& document(long modelCount) {
  std::map<long, Document>& written = documents();
  auto found = written.find(modelCount);
  if (found == written.end()) found = written.emplace(modelCount, writeGeneratedDocument(modelCount, "model_load_benchmark")).first;
  return found->second;
}

// As the loading screen does: no list refresh while the document is read, one when it is in.
void loadDocument(const Document& written) {
  KXModelController* controller = KXModelController::sharedInstance();
  controller->setAutoRefresh(false, true);
  while (!controller->loadNext(written.folder)) {
  }
  controller->setAutoRefresh(true, true);
}

// The log lines a load of a valid document writes: one per file read, and the list refresh of the
// character-unlock buttons ("update", then "update: <name>.<id>" per character).
bool expectedLine(const std::string& line) {
  return line.rfind("[KXModelController] load data(", 0) == 0 || line == "[KXModelController] -- Cleaning" ||
         line == "update" || line.rfind("update: ", 0) == 0;
}

// One load outside the timing: every entry comes back, and nothing but the expected lines is
// written. Answers a description of the first fault, or an empty text.
std::string checkLoad(const Document& written, unsigned int& models, unsigned int& logLines) {
  std::vector<std::string> unexpected;
  logLines = 0;
  DebugOutputSink previous = setDebugOutputSink([&](const char* text) {
    if (text[0] == '\n' && text[1] == '\0') return;
    ++logLines;
    if (!expectedLine(text)) unexpected.emplace_back(text);
  });
  loadDocument(written);
  setDebugOutputSink(previous);
  KXModelController* controller = KXModelController::sharedInstance();
  models = controller->modelCount();
  std::string fault;
  for (const auto& [id, className] : written.entries) {
    const KXModel* model = controller->modelById(id);
    if (model == nullptr || model->className() != className) {
      fault = "the document did not load completely (" + className + " " + std::to_string(id) + " is missing)";
      break;
    }
  }
  controller->clean();
  if (fault.empty() && !unexpected.empty()) {
    fault = std::to_string(unexpected.size()) + " unexpected log lines, the first: " + unexpected.front();
  }
  return fault;
}

void BM_LoadThroughLoadNext(benchmark::State& state) {
  const Document& written = document(state.range(0));
  unsigned int models = 0;
  unsigned int logLines = 0;
  const std::string fault = checkLoad(written, models, logLines);
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  KXModelController* controller = KXModelController::sharedInstance();
  for (auto _ : state) {
    loadDocument(written);
    controller->clean();
  }
  state.counters["models"] = models;
  state.counters["log_lines"] = logLines;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.bytes));
}

void BM_PugixmlFloor(benchmark::State& state) {
  const Document& written = document(state.range(0));
  for (auto _ : state) {
    for (const std::string& path : written.files) {
      if (!parseFileInPlace(path)) state.SkipWithError("pugixml refused a file");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.bytes));
}

// The engine's property-list reader alone on the same files, which the full load includes: it shows
// how much of the full load is reading and how much is the models.
void BM_ReadIntoDictionariesAlone(benchmark::State& state) {
  const Document& written = document(state.range(0));
  for (auto _ : state) {
    for (const std::string& path : written.files) {
      cc::CCDictionary* root = cc::CCPlistReader::readDictionary(path);
      if (root == nullptr) state.SkipWithError("the reader refused a file");
      benchmark::DoNotOptimize(root);
      if (root != nullptr) root->release();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> sizes = takeSizes(argc, argv, "models", {5000, 20000, 80000});
  // Keep freed memory in the process, so that neither side pays for handing pages back to the system
  // and faulting them in again at every iteration.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  // One log line per file read is not what is measured.
  setDebugOutputSink([](const char*) {});
  initializeWithRepeatedMedians(argc, argv, 5, 2.0);
  for (const long size : sizes) {
    benchmark::RegisterBenchmark("BM_LoadThroughLoadNext", BM_LoadThroughLoadNext)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PugixmlFloor", BM_PugixmlFloor)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadIntoDictionariesAlone", BM_ReadIntoDictionariesAlone)
        ->Arg(size)
        ->Unit(benchmark::kMillisecond);
  }
  for (const long size : sizes) {
    const Document& written = document(size);
    std::printf("document %ld: %zu models of %u classes, %zu files, %zu bytes\n", size, written.entries.size(),
                KXModelController::sharedInstance()->factoryCount(), written.files.size(), written.bytes);
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nper size: full load / pugixml floor (target: at most 4), engine reader alone / floor, load per model\n");
  for (const long size : sizes) {
    const std::string suffix = "/" + std::to_string(size);
    const double load = reporter.cpuTime("BM_LoadThroughLoadNext" + suffix);
    const double parse = reporter.cpuTime("BM_PugixmlFloor" + suffix);
    const double read = reporter.cpuTime("BM_ReadIntoDictionariesAlone" + suffix);
    if (load < 0 || parse <= 0) continue;
    std::printf("%7ld models: %5.2f  %5.2f  %6.1f us\n", size, load / parse, read >= 0 ? read / parse : 0.0,
                load * 1000.0 / static_cast<double>(document(size).entries.size()));
  }
  for (const auto& [size, written] : documents()) {
    if (std::getenv("KEEP_DOCUMENT") == nullptr) {
      std::filesystem::remove_all(written.folder);
    } else {
      std::printf("kept %s\n", written.folder.c_str());
    }
  }
  benchmark::Shutdown();
  return reporter.anyFailed() ? 1 : 0;
}
