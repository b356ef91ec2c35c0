/*
 * Turns file names into full paths against one resource root and reads whole regular files into
 * memory. Names taken from documents first pass a purely textual check on their ".." segments, and
 * a refused name comes back as an empty path. The loading calls without a visitor funnel into the
 * one with it, which resolves the path and hands it to a static reader that uses no instance
 * state. The root is chosen when the shared instance is built and stays until it is set explicitly
 * or the instance is purged.
 */
#include "engine/platform/CCFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/DebugLog.h"

namespace cc {

namespace {

// Well within a core's own cache: a piece handed to an arrival visitor is still there when it looks.
constexpr size_t kArrivalPiece = 256 * 1024;

// Returned by reference so that purging can null the same pointer that the next access tests.
CCFileUtils*& sharedInstance() {
  static CCFileUtils* instance = nullptr;
  return instance;
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Empty when the link cannot be read. An executable directly under the top folder, such as
// "/game", gives "/" rather than an empty string.
std::string executableFolder() {
  char buffer[4096];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length <= 0) return std::string();
  // readlink writes no terminating NUL, so the string is built from the returned length.
  const std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Keeps the trailing slash so a name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
  CCFileUtils*& instance = sharedInstance();
  if (instance == nullptr) instance = new CCFileUtils();
  return instance;
}

// Pointers obtained earlier dangle after this. The next access builds a new instance that detects
// its root afresh, so a root set by hand is lost.
void CCFileUtils::purgeFileUtils() {
  CCFileUtils*& instance = sharedInstance();
  delete instance;
  instance = nullptr;
}

CCFileUtils::CCFileUtils() {
  // The game folder is the working directory when it has data/, else the executable's folder.
  if (!isDirectory("data")) {
    const std::string folder = executableFolder();
    if (!folder.empty() && isDirectory(folder + "/data")) m_root = folder;
  }
}

void CCFileUtils::setResourceRoot(const std::string& root) {
  m_root = root;
  while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

std::string CCFileUtils::fullPathForFilename(const std::string& filename) const {
  if (isAbsolutePath(filename) || m_root.empty()) return filename;
  // Joining with the general form would give a double slash here.
  if (m_root == "/") return "/" + filename;
  return m_root + "/" + filename;
}

bool CCFileUtils::isSafeRelativePath(std::string_view path) {
  if (path.empty() || path[0] == '/') return false;
  // Depth below the starting folder, which may return to 0 but not pass it: "a/../b" goes 1, 0, 1
  // and is accepted, "a/../../b" goes 1, 0, -1 and is refused.
  int depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") {
      if (--depth < 0) return false;
    } else if (!segment.empty() && segment != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

std::string CCFileUtils::fullPathFromRelativeFile(const std::string& filename,
                                                  const std::string& relativeFile) const {
  // Beside a file of the game folder the joined path must stay in the game folder; beside a file
  // named by an absolute path, the name must stay in that file's folder.
  const std::string joined = folderOf(relativeFile) + filename;
  // An absolute folder would make the joined path fail the relative check, so only the name is
  // tested there. In the other case, "../b.png" beside "data/ui/a.plist" is accepted because the
  // joined depth runs 1, 2, 1, 2. The name is also tested for a leading slash, which joining would
  // hide.
  const bool safe = isAbsolutePath(relativeFile) ? isSafeRelativePath(filename)
                                                 : !isAbsolutePath(filename) && isSafeRelativePath(joined);
  if (!safe) {
    debugLog("[CCFileUtils] refusing file name that leaves the game folder: \"%s\" (beside %s)", filename.c_str(),
             relativeFile.c_str());
    return std::string();
  }
  return fullPathForFilename(joined);
}

std::string CCFileUtils::fullPathForDocumentPath(const std::string& path) const {
  if (!isSafeRelativePath(path)) {
    debugLog("[CCFileUtils] refusing path that leaves the game folder: \"%s\"", path.c_str());
    return std::string();
  }
  return fullPathForFilename(path);
}

bool CCFileUtils::isFileExist(const std::string& path) const {
  if (path.empty()) return false;
  struct stat info;
  return ::stat(fullPathForFilename(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CCFileUtils::getFileData(const std::string& path, std::string& contents) const {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  contents.clear();
  if (!getFileBytes(path, bytes, size)) return false;
  contents.assign(bytes.get(), size);
  return true;
}

bool CCFileUtils::getFileBytes(const std::string& path, std::unique_ptr<char[]>& bytes, size_t& size) const {
  // An empty visitor tests false, so each read asks for all the space left instead of a small
  // piece.
  return getFileBytes(path, bytes, size, ArrivalVisitor());
}

bool CCFileUtils::getFileBytes(const std::string& path, std::unique_ptr<char[]>& bytes, size_t& size,
                               const ArrivalVisitor& arrived) const {
  return readResolvedFile(fullPathForFilename(path), bytes, size, arrived);
}

bool CCFileUtils::readResolvedFile(const std::string& fullPath, std::unique_ptr<char[]>& bytes, size_t& size,
                                   const ArrivalVisitor& arrived) {
  // Cleared first, so every failure leaves a null buffer and a size of 0.
  bytes.reset();
  size = 0;
  const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    debugLog("[CCFileUtils] cannot open %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  struct stat info;
  // Opening a directory for reading can succeed, so the type is checked here, on the descriptor
  // that will be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    debugLog("[CCFileUtils] not a regular file: %s", fullPath.c_str());
    ::close(fd);
    return false;
  }
  // The size from fstat is a guess: the file may grow or shrink while it is read.
  size_t capacity = static_cast<size_t>(info.st_size) + 1;
  // The extra byte leaves room for the read that reports the end: a steady 1000-byte file fills
  // 1000 of 1001, and the next read returns 0 without growing the buffer.
  std::unique_ptr<char[]> buffer(new char[capacity]);
  size_t filled = 0;
  for (;;) {
    // Growth must come before the read, since asking for 0 bytes would return 0 and pass for the
    // end of the file.
    if (filled == capacity) {
      std::unique_ptr<char[]> larger(new char[capacity * 2]);
      std::memcpy(larger.get(), buffer.get(), filled);
      buffer = std::move(larger);
      capacity *= 2;
    }
    // A visitor is given each piece while the piece is still in the cache.
    const size_t wanted = arrived ? std::min(capacity - filled, kArrivalPiece) : capacity - filled;
    const ssize_t got = ::read(fd, buffer.get() + filled, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Logged before closing, because close may overwrite errno.
      debugLog("[CCFileUtils] cannot read %s: %s", fullPath.c_str(), std::strerror(errno));
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
    if (arrived) arrived(buffer.get(), filled);
  }
  ::close(fd);
  bytes = std::move(buffer);
  size = filled;
  return true;
}

}  // namespace cc
