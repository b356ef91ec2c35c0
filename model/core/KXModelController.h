#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cc {
class CCDictionary;
class CCObject;
class CCPlistStream;
}  // namespace cc

namespace kx_detail {
class KXIdIndex;
}  // namespace kx_detail

class KXModel;
class KXModelController;
class KXModelLoaderState;

// Defined by the model catalogue (model/catalogue): registers the factories of its classes (each at its
// place in the fixed class order), its option-list refreshers and its shape factory. Calling it again
// replaces what it registered before. KXModelController::registerAllFactories calls it after the
// framework's own classes.
void registerCatalogueFactories(KXModelController& controller);

// The one registry of the game document: the class-name factory table, every registered model by id
// and by class, the model id counter and the incremental loader of the model files.
//
// Ownership: registering a model takes over the reference its creator had; clean() releases it. A
// model taken out of the registry (removeModel) or refused by it (createModel, clone) is kept alive,
// unindexed, until the next clean, so no model made at run time leaks and no plain pointer to one
// dangles before the document is dropped.
//
// Ids: the counter moves past every id read from a file, so models made at run time never take the
// id of a document model.
class KXModelController {
 public:
  using Factory = std::function<KXModel*()>;

  static KXModelController* sharedInstance();
  // The shared instance when there is one; never creates it.
  static KXModelController* existingInstance();
  // Mirrors the automatic refresh of the shared controller for the refreshers of the catalogue.
  static bool autoRefreshEnabled();

  KXModelController();
  ~KXModelController();
  KXModelController(const KXModelController&) = delete;
  KXModelController& operator=(const KXModelController&) = delete;

  // ---- factories
  // The table of the classes that exist, in the fixed order the loader walks (kClassOrder).
  void registerAllFactories();
  // Stores the factory under the name, replacing an earlier one in place. Names of the fixed order
  // take their place in it; other names follow them in registration order.
  void registerFactory(const std::string& className, Factory factory);
  void removeFactory(const std::string& className);
  bool hasFactory(const std::string& className) const;
  unsigned int factoryCount() const { return static_cast<unsigned int>(m_factories.size()); }
  // In the order the loader walks them.
  std::vector<std::string> factoryNames() const;
  // The factory's new model, unregistered and with one reference the caller owns; null when the
  // class has no factory.
  KXModel* makeModel(const std::string& className) const;

  // The order of the registered class names; the loader reads the general settings first, then the
  // others in this order.
  static const std::vector<std::string>& classOrder();

  // ---- registry
  // The factory's new model, registered at the end of its class list; null with a log line when the
  // class has no factory. A model whose id is taken is returned unregistered (and kept until clean).
  KXModel* createModel(const std::string& className);
  // Enters the model by id and in its class list at index (an index taken as unsigned at or past the
  // end appends). False for null or a taken id.
  bool addModel(KXModel* model, int index);
  // Takes the model out of both indexes (its class list stays, even empty). False when this very
  // model is not registered. The model is not released: it stays alive until clean.
  bool removeModel(KXModel* model);
  // Moves the model's entry from oldId to its current id, only when oldId is registered to it and the
  // new id is free.
  bool reKey(KXModel* model, unsigned int oldId);
  KXModel* modelById(unsigned int id) const;
  bool isRegistered(const KXModel* model) const;
  std::vector<KXModel*> modelsOfClass(const std::string& className) const;
  KXModel* firstModelOfClass(const std::string& className) const;
  // -1 when the model is not in its class list.
  int indexInClass(const KXModel* model) const;
  unsigned int modelCount() const;

  // ---- ids
  // The next id for a new model: above every id handed out or read since the last clean, and never
  // one that a registered model has.
  unsigned int nextId();
  // An id read from a document: later ids are handed out above it.
  void noteDocumentId(unsigned int id);
  unsigned int idCounter() const { return m_idCounter; }

  // Takes over one reference to a model the registry does not index and releases it at the next
  // clean.
  void keepUntilClean(KXModel* model);
  // A registered model that is being destroyed leaves the indexes, so nothing points at it.
  void forgetDestroyedModel(KXModel* model);

  // The editor version of the document ("_qdVersion" of the current general settings); 2, 0, 0
  // without general settings.
  static void editorVersion(int& major, int& minor, int& patch);

  // ---- loading
  // Percent, 0 to 100.
  int loadingProgress() const;
  // Reads the next model file of the folder: true once the whole document has been read. The call
  // after that cleans the controller and starts again.
  bool loadNext(const std::string& folder);
  // 0 read, 1 no such file, 2 unreadable (also a file without a "ROOT" array). Phase 0 reads
  // attributes entries, any other value connections entries.
  int loadData(const std::string& path, int phase);
  // Walks "ROOT" of the root dictionary; source names the file in log lines.
  void parse(const cc::CCDictionary* root, int phase, const std::string& source = "");
  // A file read ahead of its turn for the path the loader is about to read (as loadData is given
  // it), or null: the loader reads the file itself then.
  using ReadAhead = std::function<std::unique_ptr<cc::CCPlistStream>(const std::string& path)>;
  // loadNext with a file's entries spread over several calls: a call makes models from at most about
  // budget bytes of a file's entries (at least one entry), and the next call goes on with the same
  // file before anything else. The files, their order, the lines written, the progress and what is
  // made are loadNext's; a file is finished (its number advanced, its report written) by the call
  // that makes its last entry. readAhead may be empty.
  bool loadNextPart(const std::string& folder, const ReadAhead& readAhead, size_t budget);
  // A model file to be read and parsed (on any thread, CCPlistStream::parse) and handed back by a
  // ReadAhead.
  static std::unique_ptr<cc::CCPlistStream> readFile(const std::string& path);
  // Whether a file's entries are part made (the next loadNextPart goes on with them).
  bool isInsideFile() const { return m_reading != nullptr; }
  // The path of the file the loader reads after the one it is inside (or, when inside none, of the
  // next it reads), as the files are now: the phase file or else the fallback of the class and number
  // that come next, classes without either passed over; empty when the document would be complete
  // first.
  std::string fileAhead(const std::string& folder) const;
  // Files found but not readable since the last clean, in the order met.
  const std::vector<std::string>& failedFiles() const { return m_failedFiles; }
  const KXModelLoaderState& loaderState() const { return *m_loaderState; }

  // ---- lifetime
  // Empties both indexes, resets the id counter and the loader, releases every model it held, drains
  // the autorelease pool and switches the automatic refresh back on without running the refreshers.
  void clean();
  // Switching it on with refreshNow runs every refresher once.
  void setAutoRefresh(bool enabled, bool refreshNow);
  bool autoRefresh() const { return m_autoRefresh; }

 private:
  struct FactoryEntry {
    std::string className;
    int rank;  // position in classOrder(), or past it for other names
    Factory factory;
  };
  struct ParseReport;
  // A model file whose entries are being made.
  struct FileReading;
  struct FileReadingDeleter {
    void operator()(FileReading* reading) const;
  };
  using FileReadingPtr = std::unique_ptr<FileReading, FileReadingDeleter>;

  // The first steps of loadData: 0 with the file ready for its entries in reading, 1 no such file, 2
  // unreadable. stream: the file read ahead, or null.
  int openFile(const std::string& path, int phase, std::unique_ptr<cc::CCPlistStream> stream, FileReadingPtr& reading);
  // Makes entries of the file from about budget bytes of it; true once all are made.
  bool makeEntries(FileReading& reading, size_t budget);
  // The file's last step: its report and the note that it was read.
  void closeFile(FileReading& reading);

  // One element of "ROOT": rereading tells a file read before in this document.
  void parseEntry(cc::CCObject* element, int phase, bool rereading, ParseReport& report, const std::string& source);

  void modelAdded(KXModel* model);
  void modelRemoved(KXModel* model);
  void runClassRefreshers(const std::string& className) const;
  const Factory* findFactory(const std::string& className) const;
  void rebuildFactoryIndex();

  std::vector<FactoryEntry> m_factories;
  std::unordered_map<std::string, size_t> m_factoryIndex;  // name to position in m_factories
  int m_nextUnrankedRank;
  std::unordered_map<std::string, std::vector<KXModel*>> m_classIndex;
  std::unique_ptr<kx_detail::KXIdIndex> m_idIndex;
  unsigned int m_idCounter = 0;
  std::unique_ptr<KXModelLoaderState> m_loaderState;
  bool m_autoRefresh = true;
  std::vector<KXModel*> m_kept;                            // unindexed models held until clean, one reference each
  std::unordered_set<std::string> m_parsedAttributeFiles;  // since the last clean
  std::vector<std::string> m_failedFiles;
  FileReadingPtr m_reading;  // the file loadNextPart is inside
};
