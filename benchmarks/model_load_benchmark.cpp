// model_load_benchmark [--models=5000,20000,80000] [benchmark flags]
// For each size, writes (in a child process, so that the loads timed start from the heap a player
// has) a game document of about that many models, mixed as games are: a roster the whole game shares
// (general settings, a dozen characters, power-ups, fonts, atlases, sounds) and screens, each with its own sprites, images, instances, labels, units and a few buttons of every
// kind, its placed objects linked as the screen's children. Every model of a class the controller has
// a factory for appears; each has non-default values in its attributes (some keyframed), and every
// enumeration holds one of its choices, so the load reads what a worked document holds and writes no
// warning. Files hold 1,000 entries each.
//
// Then times, per size, loading it through KXModelController::loadNext until complete, the list
// refresh at the end included, and dropping it again, against the floor: pugixml parsing the same
// files in place with the reader's own options, each file read and freed inside the timing
// (benchmarks/support/PugixmlFloor.h). The engine's reader alone on the same files is timed too, for
// the share of the load that reading takes. Prints the ratios and the time per model, which stays
// flat when the load grows linearly.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "benchmarks/support/PugixmlFloor.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCPlistReader.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelScreen.h"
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

namespace {

constexpr unsigned int kEntriesPerFile = 1000;

// Models the whole game shares, however many screens it has.
const std::map<std::string, unsigned int> kRoster = {
    {"KXModelGeneralSettings", 1}, {"KXModelAssetCharacter", 12}, {"KXModelAssetPowerup", 8},
    {"KXModelFont", 3},            {"KXModelAtlas", 4},           {"KXModelSound", 10},
    {"KXNodeUIStart", 1},
};

// Models per screen, for the classes a screen has more than one of; every other class has one.
const std::map<std::string, unsigned int> kPerScreen = {
    {"KXModelSprite", 20},
    {"KXModelSpriteContainer", 13},
    {"KXModelObjectInstance", 14},
    {"KXModelObjectImage", 9},
    {"KXModelObjectLabel", 5},
    {"KXModelAnimation", 5},
    {"KXModelObjectAssetUnit", 4},
    {"KXModelObjectAssetPowerup", 4},
    {"KXModelAssetObstacle", 3},
    {"KXModelObjectButton", 3},
    {"KXModelObjectButtonCharacterUnlock", 2},
    {"KXModelObjectButtonControl", 2},
    {"KXModelObjectButtonFacebook", 2},
    {"KXModelObjectButtonPowerup", 2},
    {"KXModelObjectButtonPurchase", 2},
    {"KXModelObjectButtonSoundControl", 2},
    {"KXModelObjectButtonSwitch", 2},
    {"KXModelObjectButtonUrl", 2},
    {"KXModelObjectLockButton", 2},
};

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

// Every attribute away from its default, as a worked document has them. An enumeration keeps the
// choice its class gave it: it holds no list of its choices to pick another from, and a key that is
// none of them is a fault the loader reports.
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
    } else if (auto* color = dynamic_cast<KXPAttributeColor*>(attribute)) {
      color->setValue(0.25f, 0.5f, 0.75f, 1.0f);
    }
  }
  model->nameAttribute()->setValue("Model " + std::to_string(seed));
}

// The enumerations whose choices are other models' ids take one of them.
void chooseAsset(KXModel* model, const char* attributeName, const std::vector<KXModel*>& assets, unsigned int seed) {
  auto* choice = dynamic_cast<KXPAttributeEnum*>(model->attributeNamed(attributeName));
  if (choice != nullptr && !assets.empty()) choice->setValue(std::to_string(assets[seed % assets.size()]->id()));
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

unsigned int perScreen(const std::string& className) {
  if (kRoster.count(className) != 0) return 0;
  const auto found = kPerScreen.find(className);
  return found != kPerScreen.end() ? found->second : 1;
}

// Models are built through the live factory table and saved by their own writers, so the document
// follows the classes as they are added.
Document writeDocument(long modelCount) {
  Document result;
  char pattern[] = "/tmp/model-load-benchmark-XXXXXX";
  result.folder = ::mkdtemp(pattern);
  KXModelController* controller = KXModelController::sharedInstance();
  const std::vector<std::string> classes = controller->factoryNames();
  unsigned int rosterSize = 0;
  unsigned int screenSize = 0;
  for (const std::string& className : classes) {
    const auto roster = kRoster.find(className);
    if (roster != kRoster.end()) rosterSize += roster->second;
    screenSize += perScreen(className);
  }
  const long screens = std::max(1L, (modelCount - static_cast<long>(rosterSize)) / static_cast<long>(screenSize));

  std::vector<KXModel*> made;
  std::map<std::string, std::vector<KXModel*>> byClass;
  auto make = [&](const std::string& className) {
    KXModel* model = controller->createModel(className);
    fillWithValues(model, static_cast<unsigned int>(made.size()));
    made.push_back(model);
    byClass[className].push_back(model);
    return model;
  };
  for (const std::string& className : classes) {
    const auto roster = kRoster.find(className);
    for (unsigned int n = 0; roster != kRoster.end() && n < roster->second; ++n) make(className);
  }
  const std::vector<KXModel*> characters = byClass["KXModelAssetCharacter"];
  const std::vector<KXModel*> powerups = byClass["KXModelAssetPowerup"];
  for (long screen = 0; screen < screens; ++screen) {
    std::vector<KXModel*> ofScreen;
    for (const std::string& className : classes) {
      for (unsigned int n = perScreen(className); n > 0; --n) ofScreen.push_back(make(className));
    }
    KXModelScreen* holder = nullptr;
    for (KXModel* model : ofScreen) {
      if (holder == nullptr) holder = dynamic_cast<KXModelScreen*>(model);
      const unsigned int seed = static_cast<unsigned int>(made.size());
      if (model->className() == "KXModelObjectButtonCharacterUnlock") chooseAsset(model, "Character", characters, seed);
      if (model->className() == "KXModelObjectButtonPowerup" || model->className() == "KXModelObjectButtonPurchase") {
        chooseAsset(model, "Powerup Selection", powerups, seed);
      }
    }
    for (KXModel* model : ofScreen) {
      auto* object = dynamic_cast<KXModelObject*>(model);
      if (holder != nullptr && object != nullptr) holder->addChild(object);
    }
  }
  // Linkers join two models made before them.
  for (size_t i = 1; i < made.size(); ++i) {
    if (auto* linker = dynamic_cast<KXModelLinker*>(made[i])) {
      linker->setObjectA(made[(i * 31) % i]);
      linker->setObjectB(made[(i * 17 + 5) % i]);
    }
  }

  std::map<std::string, std::vector<std::string>> attributes;
  std::map<std::string, std::vector<std::string>> connections;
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
}

std::map<long, Document>& documents() {
  static std::map<long, Document> written;
  return written;
}

// The document is written by a child process, which makes and drops as many models as the document
// holds: the heap it leaves behind is its own, and the loads timed here start from the memory a
// player has when it loads its game. The child hands back what it wrote in a manifest beside the files.
Document writeDocumentApart(long modelCount) {
  char pattern[] = "/tmp/model-load-benchmark-manifest-XXXXXX";
  const int fd = ::mkstemp(pattern);
  if (fd >= 0) ::close(fd);
  const std::string manifest = pattern;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const Document written = writeDocument(modelCount);
    std::ofstream out(manifest);
    out << written.folder << '\n' << written.bytes << '\n' << written.files.size() << '\n';
    for (const std::string& file : written.files) out << file << '\n';
    for (const auto& [id, className] : written.entries) out << id << ' ' << className << '\n';
    out.close();
    ::_exit(out ? 0 : 1);
  }
  int status = 1;
  if (child > 0) ::waitpid(child, &status, 0);
  Document result;
  std::ifstream in(manifest);
  size_t files = 0;
  if (child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::getline(in, result.folder) &&
      in >> result.bytes >> files) {
    in.ignore();
    for (std::string file; result.files.size() < files && std::getline(in, file);) result.files.push_back(file);
    unsigned int id = 0;
    for (std::string className; in >> id >> className;) result.entries.emplace_back(id, className);
  }
  std::remove(manifest.c_str());
  if (result.files.empty()) {
    std::fprintf(stderr, "model_load_benchmark: the document of %ld models could not be written\n", modelCount);
    std::exit(1);
  }
  return result;
}

const Document& document(long modelCount) {
  std::map<long, Document>& written = documents();
  auto found = written.find(modelCount);
  if (found == written.end()) found = written.emplace(modelCount, writeDocumentApart(modelCount)).first;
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
