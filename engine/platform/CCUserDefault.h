#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace cc {

// The durable key-value store of saved progress: one XML file read into memory on first use and
// written back, whole, only by flush(). A flush writes a temporary file, syncs it, keeps the previous
// good file as "<file>.bak" and renames the new one into place, so a crash at any moment leaves a
// complete file behind. A corrupt file falls back to the backup, else to an empty store; it is never
// overwritten before a good save.
class CCUserDefault {
 public:
  static CCUserDefault* sharedUserDefault();
  // Drops the shared store without writing it.
  static void purgeSharedUserDefault();

  // Engine addition: where the shared store lives. Takes effect for the next store created, so call
  // it before first use (or purge first).
  static void setStorePath(const std::string& path);
  static const std::string& storePath();

  // "<data home>/<safe name>/UserDefault.xml", the data home being $XDG_DATA_HOME when it is an
  // absolute path, else ~/.local/share.
  static std::string storePathForApplication(const std::string& applicationName);
  // The application name reduced to one safe path segment: no '/', control characters or leading
  // dots, at most 100 bytes; "game" when nothing is left.
  static std::string safeFileName(const std::string& applicationName);

  std::string getStringForKey(const char* key, const std::string& defaultValue = std::string());
  int getIntegerForKey(const char* key, int defaultValue = 0);
  bool getBoolForKey(const char* key, bool defaultValue = false);

  // A value holding a NUL byte cannot be written to the file: it is refused with a log line and the
  // key keeps its old value, so what reads back is always what was set.
  void setStringForKey(const char* key, const std::string& value);
  void setIntegerForKey(const char* key, int value);
  void setBoolForKey(const char* key, bool value);

  // Engine addition: how many keys the store holds.
  std::size_t keyCount() const { return m_values.size(); }

  // Writes the whole store. True only when the new file is in place; on failure the reason is logged
  // and the old file stays.
  [[nodiscard]] bool flush();

  const std::string& getXMLFilePath() const { return m_path; }

  // Test hook: called at each step of a flush, so a test can stop a writer between them.
  enum class FlushStep { TemporaryWritten, BackupKept };
  static void setFlushObserver(std::function<void(FlushStep)> observer);

 private:
  explicit CCUserDefault(const std::string& path);

  struct Value {
    char type;  // 's', 'i' or 'b'
    std::string text;
  };

  void load();
  bool readFile(const std::string& path, std::map<std::string, Value>& values, std::string& reason) const;
  void set(const char* key, char type, std::string text);
  const Value* find(const char* key) const;

  std::string m_path;
  std::map<std::string, Value> m_values;
  // True when the file at m_path is a good store, so a flush may keep it as the backup.
  bool m_fileIsGood = false;
};

}  // namespace cc
