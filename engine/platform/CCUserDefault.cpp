/*
 * Keeps typed text values in a sorted map that the constructor fills from disk and that changes
 * only in memory until flush() turns the whole of it into XML. Lookups go through find() and
 * changes through set(), and both ignore a null key. load() and flush() share m_fileIsGood:
 * loading sets it only when the main file itself parsed, and flush() consults it before touching
 * the backup. The shared instance, its configured path and the flush observer live in
 * function-local statics; the path is read only when an instance is created.
 */
#include "engine/platform/CCUserDefault.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/base/CCString.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

const char* const kRootName = "userDefault";
const char* const kBackupSuffix = ".bak";
const char* const kTemporarySuffix = ".tmp";

// Answers a reference to the pointer itself, so that creating and purging the store both change
// this one static.
CCUserDefault*& sharedInstance() {
  static CCUserDefault* instance = nullptr;
  return instance;
}

std::string& configuredPath() {
  static std::string path;
  return path;
}

std::function<void(CCUserDefault::FlushStep)>& flushObserver() {
  static std::function<void(CCUserDefault::FlushStep)> observer;
  return observer;
}

void notify(CCUserDefault::FlushStep step) {
  if (flushObserver()) flushObserver()(step);
}

// HOME counts only when it is absolute, since a relative one would make the store's place depend
// on the working directory. The password entry of the user comes next and /tmp last.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "/tmp";
}

// Gives "/a" for "/a/b", "/" for "/a" and "." for a bare name. Both "/" and "." map to themselves,
// which is what ends the recursion in makeFolders().
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string& folder) {
  if (folder.empty()) return true;
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = folderOf(folder);
  if (parent != folder && !makeFolders(parent)) return false;
  // EEXIST counts as success because another process may create the folder between the stat above
  // and this call.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// One write() may take only part of the data, so the loop resumes at the first unwritten byte: if
// 4096 of 10000 bytes went out, the next call offers the remaining 5904. An interrupted call is
// repeated, while a result of zero ends as a failure rather than looping forever.
bool writeAll(int fd, const std::string& data) {
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t result = ::write(fd, data.data() + written, data.size() - written);
    if (result < 0 && errno == EINTR) continue;
    if (result <= 0) return false;
    written += static_cast<size_t>(result);
  }
  return true;
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power loss. This is best effort: a failure here does not fail the flush.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool fileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

CCUserDefault* CCUserDefault::sharedUserDefault() {
  CCUserDefault*& instance = sharedInstance();
  if (instance == nullptr) {
    const std::string& path = configuredPath();
    // With no path configured, the empty application name makes safeFileName() fall back to
    // "game", so the store lands in a folder of that name.
    instance = new CCUserDefault(path.empty() ? storePathForApplication(std::string()) : path);
  }
  return instance;
}

// Pointers obtained earlier from sharedUserDefault() dangle after this. The next call there builds
// a new store and reads the file again, so changes not flushed are gone.
void CCUserDefault::purgeSharedUserDefault() {
  CCUserDefault*& instance = sharedInstance();
  delete instance;
  instance = nullptr;
}

void CCUserDefault::setStorePath(const std::string& path) { configuredPath() = path; }

const std::string& CCUserDefault::storePath() { return configuredPath(); }

void CCUserDefault::setFlushObserver(std::function<void(FlushStep)> observer) {
  flushObserver() = std::move(observer);
}

std::string CCUserDefault::safeFileName(const std::string& applicationName) {
  std::string name;
  for (const char c : applicationName) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\') continue;
    // Tested against the name built so far, so dropped characters do not end the leading run:
    // "../a b" loses both dots and the slash and becomes "a b".
    if (name.empty() && (c == '.' || c == ' ')) continue;
    name += c;
  }
  constexpr size_t kMaxLength = 100;
  if (name.size() > kMaxLength) {
    // The byte at cut is the first one dropped. If a three-byte character fills bytes 99 to 101,
    // byte 100 is a continuation byte, so cut steps back to 99 and the whole character goes.
    size_t cut = kMaxLength;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) --cut;
    name.resize(cut);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? std::string("game") : name;
}

std::string CCUserDefault::storePathForApplication(const std::string& applicationName) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const std::string folder =
      (dataHome != nullptr && dataHome[0] == '/') ? std::string(dataHome) : homeFolder() + "/.local/share";
  return folder + "/" + safeFileName(applicationName) + "/UserDefault.xml";
}

CCUserDefault::CCUserDefault(const std::string& path) : m_path(path) { load(); }

// Both failure returns come before the first insertion, so a rejected file adds nothing to values.
bool CCUserDefault::readFile(const std::string& path, std::map<std::string, Value>& values,
                             std::string& reason) const {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    reason = parsed.description();
    return false;
  }
  const pugi::xml_node root = document.document_element();
  if (std::strcmp(root.name(), kRootName) != 0) {
    reason = "not a store file";
    return false;
  }
  for (pugi::xml_node entry = root.child("e"); entry; entry = entry.next_sibling("e")) {
    const pugi::xml_attribute key = entry.attribute("k");
    if (!key) continue;
    const char* type = entry.attribute("t").value();
    // An entry with a missing or unknown type is kept as a string instead of being dropped.
    const char kind = (type[0] == 'i' || type[0] == 'b') ? type[0] : 's';
    // Assignment through the map means that the last of several entries with the same key wins.
    values[key.value()] = Value{kind, entry.attribute("v").value()};
  }
  return true;
}

void CCUserDefault::load() {
  m_values.clear();
  m_fileIsGood = false;
  const std::string backup = m_path + kBackupSuffix;
  std::string reason;
  if (fileExists(m_path)) {
    if (readFile(m_path, m_values, reason)) {
      m_fileIsGood = true;
      return;
    }
    m_values.clear();
    debugLog("[CCUserDefault] %s is unreadable (%s); trying the backup", m_path.c_str(), reason.c_str());
  }
  if (!fileExists(backup)) return;
  if (readFile(backup, m_values, reason)) {
    debugLog("[CCUserDefault] read the backup %s", backup.c_str());
    // m_fileIsGood stays false here, so the next flush leaves this backup alone instead of
    // replacing it with the main file that is missing or did not parse.
    return;
  }
  m_values.clear();
  debugLog("[CCUserDefault] the backup %s is unreadable too (%s); starting empty", backup.c_str(), reason.c_str());
}

const CCUserDefault::Value* CCUserDefault::find(const char* key) const {
  if (key == nullptr) return nullptr;
  const auto found = m_values.find(key);
  return found == m_values.end() ? nullptr : &found->second;
}

// Overwrites the type along with the text, so a key may change its kind from one call to the next.
void CCUserDefault::set(const char* key, char type, std::string text) {
  if (key == nullptr) return;
  Value& value = m_values[key];
  value.type = type;
  value.text = std::move(text);
}

std::string CCUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
  const Value* value = find(key);
  return value != nullptr ? value->text : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* key, int defaultValue) {
  const Value* value = find(key);
  return value != nullptr ? CCString(value->text).intValue() : defaultValue;
}

bool CCUserDefault::getBoolForKey(const char* key, bool defaultValue) {
  const Value* value = find(key);
  if (value == nullptr) return defaultValue;
  // The stored type is not consulted: an integer stored as 1 reads as true, and one stored as 2
  // reads as false.
  return value->text == "true" || value->text == "1";
}

void CCUserDefault::setStringForKey(const char* key, const std::string& value) {
  // XML 1.0 has no way to write a NUL, so the file would cut the value there: refuse it whole.
  if (key != nullptr && value.find('\0') != std::string::npos) {
    debugLog("[CCUserDefault] - \"%s\": the value holds a NUL byte, which the store cannot keep; the old value stays",
             key);
    return;
  }
  set(key, 's', value);
}

void CCUserDefault::setIntegerForKey(const char* key, int value) { set(key, 'i', std::to_string(value)); }

void CCUserDefault::setBoolForKey(const char* key, bool value) { set(key, 'b', value ? "true" : "false"); }

bool CCUserDefault::flush() {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(kRootName);
  // The map iterates in key order, so the same contents give the same file whatever order the keys
  // were set in.
  for (const auto& entry : m_values) {
    pugi::xml_node element = root.append_child("e");
    element.append_attribute("k") = entry.first.c_str();
    const char type[2] = {entry.second.type, '\0'};
    element.append_attribute("t") = type;
    element.append_attribute("v") = entry.second.text.c_str();
  }
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string data = text.str();

  const std::string folder = folderOf(m_path);
  if (!makeFolders(folder)) {
    debugLog("[CCUserDefault] cannot create the folder %s: %s", folder.c_str(), std::strerror(errno));
    return false;
  }

  // The temporary file sits beside the store because rename() replaces a file atomically only
  // within one file system.
  const std::string temporary = m_path + kTemporarySuffix;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    debugLog("[CCUserDefault] cannot write %s: %s", temporary.c_str(), std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename below; otherwise a crash could leave the new
  // name on a file whose contents were never written.
  if (!writeAll(fd, data) || ::fsync(fd) != 0) {
    debugLog("[CCUserDefault] cannot write %s: %s", temporary.c_str(), std::strerror(errno));
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  // close() can still report a write error that was delayed until now, so the file is not trusted
  // before it succeeds.
  if (::close(fd) != 0) {
    debugLog("[CCUserDefault] cannot write %s: %s", temporary.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  notify(FlushStep::TemporaryWritten);

  // Keep the current file as the backup, but only when it is good: a corrupt file never replaces a
  // good backup. A hard link leaves the store file in place the whole time.
  if (m_fileIsGood && fileExists(m_path)) {
    // link() refuses an existing target, so the old backup has to go first. In the gap before the
    // new link exists, the store file, known to be good, is the complete copy.
    const std::string backup = m_path + kBackupSuffix;
    ::unlink(backup.c_str());
    if (::link(m_path.c_str(), backup.c_str()) != 0) {
      // Without hard links: copy by renaming; the loader falls back to the backup until the new file
      // is in place.
      if (::rename(m_path.c_str(), backup.c_str()) != 0) {
        debugLog("[CCUserDefault] cannot keep the backup %s: %s", backup.c_str(), std::strerror(errno));
      }
    }
  }
  notify(FlushStep::BackupKept);

  if (::rename(temporary.c_str(), m_path.c_str()) != 0) {
    debugLog("[CCUserDefault] cannot replace %s: %s", m_path.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  // The file now in place was written by this flush, so the next one may keep it as the backup.
  // After a start from the backup, the first flush thus leaves the backup alone and the second
  // replaces it.
  m_fileIsGood = true;
  return true;
}

}  // namespace cc
