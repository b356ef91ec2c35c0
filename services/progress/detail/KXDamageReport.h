#pragma once
// Private to services/progress: the log of the damaged entries found while reading one saved text or
// one list of store keys. The first few are named one line each, the rest counted in one last line,
// so a badly damaged save cannot flood the log.

#include <string>

#include "platform/DebugLog.h"

namespace kx_progress {

class DamageReport {
 public:
  static constexpr int kNamedEntries = 10;

  // className and subject open every line: "[<className>] - <subject>: ...".
  DamageReport(const char* className, const char* subject) : m_className(className), m_subject(subject) {}
  ~DamageReport() {
    if (m_count > kNamedEntries) {
      debugLog("[%s] - %s: %d more damaged entries", m_className, m_subject, m_count - kNamedEntries);
    }
  }
  DamageReport(const DamageReport&) = delete;
  DamageReport& operator=(const DamageReport&) = delete;

  // One damaged entry: what is wrong with it and what follows, e.g.
  // "entry \"Forest\" has no ':'; skipped".
  void note(const std::string& what) {
    if (++m_count > kNamedEntries) return;
    debugLog("[%s] - %s: %s", m_className, m_subject, what.c_str());
  }
  int count() const { return m_count; }

 private:
  const char* m_className;
  const char* m_subject;
  int m_count = 0;
};

}  // namespace kx_progress
