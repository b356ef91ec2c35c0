#pragma once

#include <string>
#include <unordered_set>

// Phases of reading a game folder: every attributes file, then every connections file.
namespace KXModelLoadPhase {
enum Code : int {
  kAttributes = 0,
  kConnections = 1,
  kDone = 2,
};
}  // namespace KXModelLoadPhase

// Where the incremental loader of KXModelController stands: the class and file number it reads next,
// the classes it has finished in this phase, and the percentage it reports.
class KXModelLoaderState {
 public:
  static constexpr const char* kFirstClass = "KXModelGeneralSettings";

  KXModelLoaderState() = default;

  // Back to the start of the attributes phase.
  void reset();

  // "<class>.<number>.attributes.xml" or ".connections.xml" by phase; the fallback, which serves both
  // phases, is "<class>.<number>.xml".
  std::string fileName(bool fallback) const;

  // From attributes to connections to done, starting again at the general settings; nothing once
  // done. Answers the new phase.
  int nextPhase();

  const std::string& currentClass() const { return m_currentClass; }
  void setCurrentClass(const std::string& className) {
    m_currentClass = className;
    m_fileNumber = 0;
  }
  int fileNumber() const { return m_fileNumber; }
  void advanceFile() { ++m_fileNumber; }
  bool isFinished(const std::string& className) const { return m_finished.count(className) != 0; }
  void finish(const std::string& className) { m_finished.insert(className); }
  unsigned int finishedCount() const { return static_cast<unsigned int>(m_finished.size()); }
  int phase() const { return m_phase; }
  int progress() const { return m_progress; }  // percent
  void setProgress(int percent) { m_progress = percent; }

 private:
  std::string m_currentClass = kFirstClass;
  int m_fileNumber = 0;
  std::unordered_set<std::string> m_finished;
  int m_phase = KXModelLoadPhase::kAttributes;
  int m_progress = 0;  // percent
};
