// The incremental loader of the model controller: one model file per call, every attributes file
// before any connections file.

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCPlistReader.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLoaderState.h"
#include "platform/DebugLog.h"

using namespace cc;

// What one file held that could not be read, reported in one line per kind of fault.
struct KXModelController::ParseReport {
  // These counters add up over a whole file, even when its entries are made in several calls, and
  // log turns each non-zero one into a line.
  unsigned int nonDictionaries = 0;
  unsigned int withoutClassName = 0;
  // Counts just the entries without an id that passed the class, duplicate and factory checks; one
  // dropped earlier is counted under its other fault.
  unsigned int withoutId = 0;
  // A sorted map, so the lines for unknown classes come out in name order, not in the order met.
  std::map<std::string, unsigned int> unknownClasses;
  unsigned int takenIds = 0;
  // Meaningful only while takenIds is above 0, since 0 is itself an id an entry can have.
  unsigned int firstTakenId = 0;
  std::string firstTakenClass;
  unsigned int unregistered = 0;
  unsigned int firstUnregisteredId = 0;

  void log(const std::string& source) const {
    const char* file = source.empty() ? "(in memory)" : source.c_str();
    if (nonDictionaries > 0) {
      debugLog("[KXModelController] %s: %u elements of \"ROOT\" are not dictionaries; skipped", file, nonDictionaries);
    }
    if (withoutClassName > 0) {
      debugLog("[KXModelController] %s: %u entries without \"className\"; skipped", file, withoutClassName);
    }
    if (withoutId > 0) debugLog("[KXModelController] %s: %u entries without \"id\" read as id 0", file, withoutId);
    for (const auto& [className, count] : unknownClasses) {
      debugLog("[KXModelController] %s: %u entries of unknown class %s; skipped", file, count, className.c_str());
    }
    if (takenIds > 0) {
      debugLog("[KXModelController] %s: %u entries whose id is taken (first: %s %u); skipped", file, takenIds,
               firstTakenClass.c_str(), firstTakenId);
    }
    if (unregistered > 0) {
      debugLog("[KXModelController] %s: %u connections entries name no registered model (first: id %u); skipped", file,
               unregistered, firstUnregisteredId);
    }
  }
};

// Everything that must survive between two loadNextPart calls on one file: the stream with its
// position, the report so far and the root reference.
struct KXModelController::FileReading {
  std::string path;
  int phase = 0;
  bool rereading = false;  // a file read before in this document
  ParseReport report;
  std::unique_ptr<CCPlistStream> stream;
  // Handed over by openFile once the root has passed its checks. The destructor body releases it
  // before the stream member is destroyed.
  CCDictionary* root = nullptr;  // one reference, held while the entries are made

  ~FileReading() {
    if (root != nullptr) root->release();
  }
};

// Defined here because FileReading is complete only in this file; the header's unique_ptr could
// not delete the incomplete type elsewhere.
void KXModelController::FileReadingDeleter::operator()(FileReading* reading) const { delete reading; }

namespace {

// A model file's entries lie in one array; the other keys of its root are read whole.
const char* const kEntries = "ROOT";

}  // namespace

int KXModelController::loadingProgress() const { return m_loaderState->progress(); }

// With an unlimited budget a file is finished in the call that opens it. If loadNextPart left a
// file half made, this call completes that one first.
bool KXModelController::loadNext(const std::string& folder) {
  return loadNextPart(folder, ReadAhead(), std::numeric_limits<size_t>::max());
}

// Each call does one step: go on with a part-made file, open one file, or close a class that has
// no further file. False means there is more to do, also after a failed file; only the end of the
// last phase gives true.
bool KXModelController::loadNextPart(const std::string& folder, const ReadAhead& readAhead, size_t budget) {
  if (m_reading != nullptr) {
    if (!makeEntries(*m_reading, budget)) return false;
    closeFile(*m_reading);
    m_reading.reset();
    // The number moves only after the last entry, so until then the state still names the file
    // being made. fileAhead counts on this.
    m_loaderState->advanceFile();
    return false;
  }
  // Done before the state reference below is taken, because clean resets the loader.
  if (m_loaderState->phase() == KXModelLoadPhase::kDone) clean();
  KXModelLoaderState& state = *m_loaderState;

  const unsigned int classes = factoryCount();
  // Held to the number of factories so that one phase cannot add more than 50 percent.
  const unsigned int finished = std::min(state.finishedCount(), classes);
  const double phaseShare = classes == 0 ? 0.0 : static_cast<double>(finished) / classes * 50.0;
  // Each phase fills half of the scale. With 10 of 40 classes finished, phase 0 gives 12.5, cut to
  // 12, and a phase value of 1 gives 62.
  state.setProgress(static_cast<int>(phaseShare + state.phase() * 50));

  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  const int phase = state.phase() != KXModelLoadPhase::kAttributes ? 1 : 0;
  for (const bool fallback : {false, true}) {
    const std::string path = prefix + state.fileName(fallback);
    FileReadingPtr reading;
    // A missing and an unreadable phase file are treated alike: the fallback name is tried next.
    // The read-ahead is asked before the file is known to exist, and a stream for a missing file
    // is dropped.
    if (openFile(path, phase, readAhead ? readAhead(path) : nullptr, reading) != 0) continue;
    if (!makeEntries(*reading, budget)) {
      m_reading = std::move(reading);
      return false;
    }
    closeFile(*reading);
    state.advanceFile();
    return false;
  }

  // No file for this number ends the class in this phase, so a gap in the numbering hides the
  // later files: with n and n+2 present but not n+1, n is the last one read.
  state.finish(state.currentClass());
  // The search starts at the front each time, which keeps the loader order and also finds a class
  // whose factory was registered during loading.
  for (const FactoryEntry& entry : m_factories) {
    if (!state.isFinished(entry.className)) {
      state.setCurrentClass(entry.className);
      return false;
    }
  }
  // The end of the attributes phase returns false as well, since connections still have to be
  // read.
  return state.nextPhase() == KXModelLoadPhase::kDone;
}

std::string KXModelController::fileAhead(const std::string& folder) const {
  // A copy, so looking ahead leaves the real loader where it is. The steps below must stay the
  // same as those of loadNextPart, or the path returned would not be the one it opens.
  KXModelLoaderState state = *m_loaderState;
  if (m_reading != nullptr) state.advanceFile();
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  const CCFileUtils* files = CCFileUtils::sharedFileUtils();
  // Each pass either finds a file or finishes a class, and a phase has as many classes as factories.
  for (;;) {
    if (state.phase() == KXModelLoadPhase::kDone) return std::string();
    for (const bool fallback : {false, true}) {
      const std::string path = prefix + state.fileName(fallback);
      // Only existence is tested, so the file returned can still turn out to be unreadable.
      if (files->isFileExist(path)) return path;
    }
    state.finish(state.currentClass());
    const auto next = std::find_if(m_factories.begin(), m_factories.end(),
                                   [&state](const FactoryEntry& entry) { return !state.isFinished(entry.className); });
    if (next != m_factories.end()) {
      state.setCurrentClass(next->className);
    } else {
      state.nextPhase();
    }
  }
}

std::unique_ptr<CCPlistStream> KXModelController::readFile(const std::string& path) {
  return CCPlistStream::open(path, kEntries);
}

// Reads one file outside the loader's sequence: neither the file number nor a part-made file is
// touched. An attributes file is still noted as read, so a later pass over the same path counts as
// a rereading.
int KXModelController::loadData(const std::string& path, int phase) {
  FileReadingPtr reading;
  const int result = openFile(path, phase, nullptr, reading);
  if (result != 0) return result;
  makeEntries(*reading, std::numeric_limits<size_t>::max());
  closeFile(*reading);
  return 0;
}

int KXModelController::openFile(const std::string& path, int phase, std::unique_ptr<CCPlistStream> stream,
                                FileReadingPtr& reading) {
  // Not logged or listed as a failure, because a missing file is how the loader finds the end of a
  // class.
  if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) return 1;
  debugLog("[KXModelController] load data(%d) for class from file: %s", phase, path.c_str());
  // Each entry is made as soon as it is built and freed after it, so that a large file never has all
  // its values alive at once. Nothing is made from a file that cannot be read whole.
  if (stream == nullptr) stream = readFile(path);
  CCDictionary* root = stream->root();
  if (root == nullptr) {
    debugLog("[KXModelController] load data - fail");
    m_failedFiles.push_back(path);
    return 2;
  }
  if (dynamic_cast<const CCArray*>(root->objectForKey(kEntries)) == nullptr) {
    debugLog("[KXModelController] load data - fail: %s holds no \"ROOT\" array", path.c_str());
    m_failedFiles.push_back(path);
    // No FileReading owns the root yet, so this path has to give its reference back itself.
    root->release();
    return 2;
  }
  reading.reset(new FileReading());
  reading->path = path;
  reading->phase = phase;
  // The path is only looked up here; closeFile adds it after the last entry, so a part-made file
  // does not count as read.
  reading->rereading = phase == KXModelLoadPhase::kAttributes && m_parsedAttributeFiles.count(path) != 0;
  reading->stream = std::move(stream);
  reading->root = root;
  return 0;
}

// The stream remembers where it stopped, so repeated calls continue with the next entry and add to
// the same report.
bool KXModelController::makeEntries(FileReading& reading, size_t budget) {
  return reading.stream->visit(
      [&](CCObject* element) { parseEntry(element, reading.phase, reading.rereading, reading.report, reading.path); },
      budget);
}

void KXModelController::closeFile(FileReading& reading) {
  if (reading.phase == KXModelLoadPhase::kAttributes) m_parsedAttributeFiles.insert(reading.path);
  reading.report.log(reading.path);
}

// The in-memory counterpart of loadData, making all entries in one go. Without a source name there
// is nothing to recognise a rereading by, so every taken id is reported.
void KXModelController::parse(const CCDictionary* root, int phase, const std::string& source) {
  const CCArray* entries = root != nullptr ? dynamic_cast<const CCArray*>(root->objectForKey("ROOT")) : nullptr;
  if (entries == nullptr) {
    debugLog("[KXModelController] %s: no \"ROOT\" array; nothing read",
             source.empty() ? "(in memory)" : source.c_str());
    return;
  }
  // Reading the same attributes file again (the general settings are read once alone at start-up)
  // finds its own ids registered; only other clashes are faults worth a line.
  const bool rereading =
      phase == KXModelLoadPhase::kAttributes && !source.empty() && !m_parsedAttributeFiles.insert(source).second;
  ParseReport report;
  for (CCObject* element : *entries) parseEntry(element, phase, rereading, report, source);
  report.log(source);
}

void KXModelController::parseEntry(CCObject* element, int phase, bool rereading, ParseReport& report,
                                   const std::string& source) {
  const CCDictionary* entry = kx_document::dictionaryOf(element);
  if (entry == nullptr) {
    ++report.nonDictionaries;
    return;
  }
  const CCString* idText = entry->valueForKey("id");
  const unsigned int id = idText->uintValue();
  if (phase != KXModelLoadPhase::kAttributes) {
    // Works only because all attributes files come first: a connection can then name a model from
    // any file.
    KXModel* model = modelById(id);
    if (model == nullptr) {
      if (report.unregistered++ == 0) report.firstUnregisteredId = id;
      return;
    }
    model->loadConnections(entry);
    return;
  }

  // Every id of the document stays out of reach of the models made at run time, also the ids of
  // entries that are skipped here.
  noteDocumentId(id);
  const CCString* className = entry->valueForKey("className");
  if (className->length() == 0) {
    ++report.withoutClassName;
    return;
  }
  // Tested before the factory runs, so the model registered first wins and no second one is built.
  // In a rereading the count is skipped too, and the registered model keeps its values.
  if (modelById(id) != nullptr) {
    if (!rereading && report.takenIds++ == 0) {
      report.firstTakenId = id;
      report.firstTakenClass = className->m_sString;
    }
    return;
  }
  const Factory* factory = findFactory(className->m_sString);
  if (factory == nullptr) {
    ++report.unknownClasses[className->m_sString];
    return;
  }
  if (idText->length() == 0) ++report.withoutId;
  KXModel* model = (*factory)();
  if (model == nullptr) return;
  // Must come before addModel, which indexes the model by the id it has at that moment.
  model->loadAttributes(entry);
  // Taken as unsigned, -1 lies past the end of the class list and so appends, keeping the
  // document's order.
  if (!addModel(model, -1)) {
    debugLog("[KXModelController] %s: %s %u could not be registered; dropped", source.c_str(),
             model->className().c_str(), model->id());
    // Gives back the factory's one reference, since the registry did not take it over.
    model->release();
  }
}
