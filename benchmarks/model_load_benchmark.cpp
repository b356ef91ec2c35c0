// model_load_benchmark [benchmark flags]
// Writes a game document of 20,000 models spread evenly over every class the model controller has a
// factory for (each model with non-default values in all its attributes, some keyframed, and a
// connections entry), as attributes and connections files of 1,000 entries. Then times loading it
// through KXModelController::loadNext until complete against pugixml parsing the same files alone,
// and prints the ratio; the engine's reader alone on the same files is timed too, for the share of
// the load that reading takes.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlistReader.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"
#include "benchmarks/support/MedianReporter.h"

namespace {

constexpr unsigned int kModelCount = 20000;
constexpr unsigned int kEntriesPerFile = 1000;

void appendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
}

void appendValue(std::string& out, const cc::CCObject* value, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  if (const auto* text = dynamic_cast<const cc::CCString*>(value)) {
    out += "<string>";
    appendEscaped(out, text->m_sString);
    out += "</string>\n";
  } else if (const auto* items = dynamic_cast<const cc::CCArray*>(value)) {
    out += "<array>\n";
    for (const cc::CCObject* item : *items) {
      out += indent + "  ";
      appendValue(out, item, depth + 1);
    }
    out += indent + "</array>\n";
  } else if (const auto* entries = dynamic_cast<const cc::CCDictionary*>(value)) {
    out += "<dict>\n";
    for (const cc::CCDictionary::Entry& entry : entries->entries()) {
      out += indent + "  <key>";
      appendEscaped(out, entry.key);
      out += "</key>";
      appendValue(out, entry.value, depth + 1);
    }
    out += indent + "</dict>\n";
  }
}

// Every attribute away from its default, as a worked document has them.
void fillWithValues(KXModel* model, unsigned int seed) {
  for (int i = 1; i < model->attributeCount(); ++i) {
    KXPAttribute* attribute = model->attributeAt(i);
    const float number = static_cast<float>((seed * 7 + static_cast<unsigned int>(i) * 13) % 1000) / 8.0f + 0.5f;
    if (auto* value = dynamic_cast<KXPAttributeFloat*>(attribute)) {
      value->setValue(number);
      if (i % 4 == 0) {
        value->addKeyframe(number, 0.0f, 0);
        value->addKeyframe(number * 2.0f, 0.5f, 0);
        value->addKeyframe(number, 1.0f, 0);
      }
    } else if (auto* point = dynamic_cast<KXPAttributePoint*>(attribute)) {
      point->setValue(cc::CCPoint(number, -number));
      point->setVariableValue(cc::CCPoint(1.0f, 2.0f));
    } else if (auto* flag = dynamic_cast<KXPAttributeBoolean*>(attribute)) {
      flag->setValue(!flag->value());
    } else if (auto* text = dynamic_cast<KXPAttributeString*>(attribute)) {
      text->setValue("Text " + std::to_string(seed));  // names and labels are short
    } else if (auto* key = dynamic_cast<KXPAttributeKey*>(attribute)) {
      key->setValue(65 + i);
    } else if (auto* choice = dynamic_cast<KXPAttributeEnum*>(attribute)) {
      choice->setValue("kOption" + std::to_string(i));
    } else if (auto* color = dynamic_cast<KXPAttributeColor*>(attribute)) {
      color->setValue(0.25f, 0.5f, 0.75f, 1.0f);
    }
  }
  model->nameAttribute()->setValue("Model " + std::to_string(seed));
}

struct Document {
  std::string folder;
  std::vector<std::string> files;
  size_t bytes = 0;
  // Every entry written, by id and class: a load is complete when each is registered again. Models
  // may make others as they load (components, children), so the registry's count says less.
  std::vector<std::pair<unsigned int, std::string>> entries;
};

void writeFile(Document& document, const std::string& name, const std::vector<std::string>& entries) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>ROOT</key>\n  <array>\n";
  for (const std::string& entry : entries) out += entry;
  out += "  </array>\n</dict>\n</plist>\n";
  const std::string path = document.folder + "/" + name;
  std::ofstream(path, std::ios::binary) << out;
  document.files.push_back(path);
  document.bytes += out.size();
}

// The document, written once; models are built through the live factory table and saved by their own
// writers, so it follows the classes as they are added.
const Document& document() {
  static const Document written = [] {
    Document result;
    char pattern[] = "/tmp/model-load-benchmark-XXXXXX";
    result.folder = ::mkdtemp(pattern);
    KXModelController* controller = KXModelController::sharedInstance();
    const std::vector<std::string> classes = controller->factoryNames();
    std::map<std::string, std::vector<std::string>> attributes;
    std::map<std::string, std::vector<std::string>> connections;
    std::vector<KXModel*> made;
    for (unsigned int i = 0; i < kModelCount; ++i) {
      KXModel* model = controller->createModel(classes[i % classes.size()]);
      fillWithValues(model, i);
      made.push_back(model);
    }
    // Linkers join two models made before them.
    for (size_t i = 0; i < made.size(); ++i) {
      if (auto* linker = dynamic_cast<KXModelLinker*>(made[i])) {
        linker->setObjectA(made[(i * 31) % made.size()]);
        linker->setObjectB(made[(i * 17 + 5) % made.size()]);
      }
    }
    for (KXModel* model : made) {
      result.entries.emplace_back(model->id(), model->className());
      std::string entry = "    ";
      appendValue(entry, model->saveAttributes(), 2);
      attributes[model->className()].push_back(entry);
      entry = "    ";
      appendValue(entry, model->saveConnections(), 2);
      connections[model->className()].push_back(entry);
      cc::CCPoolManager::sharedPoolManager()->finalize();
    }
    for (const std::string& className : classes) {
      const std::vector<std::string>& attributeEntries = attributes[className];
      const std::vector<std::string>& connectionEntries = connections[className];
      for (size_t first = 0, number = 0; first < attributeEntries.size(); first += kEntriesPerFile, ++number) {
        const size_t last = std::min(first + kEntriesPerFile, attributeEntries.size());
        const std::string stem = className + "." + std::to_string(number);
        writeFile(result, stem + ".attributes.xml",
                  std::vector<std::string>(attributeEntries.begin() + static_cast<std::ptrdiff_t>(first),
                                           attributeEntries.begin() + static_cast<std::ptrdiff_t>(last)));
        writeFile(result, stem + ".connections.xml",
                  std::vector<std::string>(connectionEntries.begin() + static_cast<std::ptrdiff_t>(first),
                                           connectionEntries.begin() + static_cast<std::ptrdiff_t>(last)));
      }
    }
    controller->clean();
    return result;
  }();
  return written;
}

void BM_LoadThroughLoadNext(benchmark::State& state) {
  const Document& written = document();
  KXModelController* controller = KXModelController::sharedInstance();
  unsigned int models = 0;
  for (auto _ : state) {
    state.PauseTiming();
    controller->clean();
    state.ResumeTiming();
    // As the loading screen does: no list refresh while the document is read.
    controller->setAutoRefresh(false, true);
    while (!controller->loadNext(written.folder)) {
    }
    controller->setAutoRefresh(true, true);
    models = controller->modelCount();
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }
  // The last load is still registered.
  for (const auto& [id, className] : written.entries) {
    const KXModel* model = controller->modelById(id);
    if (model == nullptr || model->className() != className) {
      state.SkipWithError("the document did not load completely");
      break;
    }
  }
  state.counters["models"] = models;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.bytes));
}
BENCHMARK(BM_LoadThroughLoadNext)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PugixmlParseAlone(benchmark::State& state) {
  const Document& written = document();
  for (auto _ : state) {
    for (const std::string& path : written.files) {
      pugi::xml_document parsed;
      const pugi::xml_parse_result result =
          parsed.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
      if (!result) state.SkipWithError("pugixml refused a file");
      benchmark::DoNotOptimize(parsed);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.bytes));
}
BENCHMARK(BM_PugixmlParseAlone)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The engine's property-list reader alone on the same files, which the full load includes: it shows
// how much of the full load is reading and how much is the models.
void BM_ReadIntoDictionariesAlone(benchmark::State& state) {
  const Document& written = document();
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
BENCHMARK(BM_ReadIntoDictionariesAlone)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the process, so that neither side pays for handing pages back to the system
  // and faulting them in again at every iteration.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  // One log line per file read is not what is measured.
  setDebugOutputSink([](const char*) {});
  // Repetitions of the three benchmarks take turns, so that a change in the machine's load over the
  // run weighs on all of them alike; flags given on the command line come after and win.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  const Document& written = document();
  std::printf("document: %zu models of %u classes, %zu files, %zu bytes\n", written.entries.size(),
              KXModelController::sharedInstance()->factoryCount(), written.files.size(), written.bytes);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double load = reporter.cpuTime("BM_LoadThroughLoadNext");
  const double parse = reporter.cpuTime("BM_PugixmlParseAlone");
  const double read = reporter.cpuTime("BM_ReadIntoDictionariesAlone");
  if (read >= 0 && parse > 0) {
    std::printf("engine reader alone / pugixml parse alone (medians of 5): %.2f\n", read / parse);
  }
  if (load >= 0 && parse > 0) {
    std::printf("full load / pugixml parse alone (medians of 5): %.2f (target: at most 4)\n", load / parse);
  }
  if (std::getenv("KEEP_DOCUMENT") == nullptr)
    std::filesystem::remove_all(written.folder);
  else
    std::printf("kept %s\n", written.folder.c_str());
  benchmark::Shutdown();
  return 0;
}
