// The incremental loader of the model controller: one model file per call, every attributes file
// before any connections file.

#include <algorithm>
#include <map>
#include <string>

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
  unsigned int nonDictionaries = 0;
  unsigned int withoutClassName = 0;
  unsigned int withoutId = 0;
  std::map<std::string, unsigned int> unknownClasses;
  unsigned int takenIds = 0;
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

int KXModelController::loadingProgress() const { return m_loaderState->progress(); }

bool KXModelController::loadNext(const std::string& folder) {
  if (m_loaderState->phase() == KXModelLoadPhase::kDone) clean();
  KXModelLoaderState& state = *m_loaderState;

  const unsigned int classes = factoryCount();
  const unsigned int finished = std::min(state.finishedCount(), classes);
  const double phaseShare = classes == 0 ? 0.0 : static_cast<double>(finished) / classes * 50.0;
  state.setProgress(static_cast<int>(phaseShare + state.phase() * 50));

  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  const int phase = state.phase() != KXModelLoadPhase::kAttributes ? 1 : 0;
  if (loadData(prefix + state.fileName(false), phase) == 0 || loadData(prefix + state.fileName(true), phase) == 0) {
    state.advanceFile();
    return false;
  }

  state.finish(state.currentClass());
  for (const FactoryEntry& entry : m_factories) {
    if (!state.isFinished(entry.className)) {
      state.setCurrentClass(entry.className);
      return false;
    }
  }
  return state.nextPhase() == KXModelLoadPhase::kDone;
}

int KXModelController::loadData(const std::string& path, int phase) {
  if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) return 1;
  debugLog("[KXModelController] load data(%d) for class from file: %s", phase, path.c_str());
  // Each entry is parsed as soon as it is read and freed after it, so that a large file never has all
  // its values alive at once. Nothing is parsed from a file that cannot be read whole.
  const bool rereading = phase == KXModelLoadPhase::kAttributes && m_parsedAttributeFiles.count(path) != 0;
  ParseReport report;
  CCDictionary* root = CCPlistReader::readDictionary(
      path, "ROOT", [&](CCObject* element) { parseEntry(element, phase, rereading, report, path); });
  if (root == nullptr) {
    debugLog("[KXModelController] load data - fail");
    m_failedFiles.push_back(path);
    return 2;
  }
  if (dynamic_cast<const CCArray*>(root->objectForKey("ROOT")) == nullptr) {
    debugLog("[KXModelController] load data - fail: %s holds no \"ROOT\" array", path.c_str());
    m_failedFiles.push_back(path);
    root->release();
    return 2;
  }
  if (phase == KXModelLoadPhase::kAttributes) m_parsedAttributeFiles.insert(path);
  report.log(path);
  root->release();
  return 0;
}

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
  model->loadAttributes(entry);
  if (!addModel(model, -1)) {
    debugLog("[KXModelController] %s: %s %u could not be registered; dropped", source.c_str(),
             model->className().c_str(), model->id());
    model->release();
  }
}
