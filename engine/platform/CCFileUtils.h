#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cc {

// Finds and reads the game's files. Relative paths are resolved against one resource root: the
// working directory when it holds "data/", else the folder of the executable. Paths are
// case-sensitive.
class CCFileUtils {
 public:
  static CCFileUtils* sharedFileUtils();
  static void purgeFileUtils();

  // The root relative paths are joined to; empty means the working directory.
  const std::string& getResourceRoot() const { return m_root; }
  // Engine addition: tests and tools point the root at a folder of their own.
  void setResourceRoot(const std::string& root);

  bool isAbsolutePath(std::string_view path) const { return !path.empty() && path[0] == '/'; }

  // The root joined with filename, even when no such file exists; absolute paths are answered as
  // they are.
  std::string fullPathForFilename(const std::string& filename) const;

  // A file named by a document, beside another file (an atlas texture beside its plist, a font page
  // beside its .fnt). Empty, with a log line, when the name is absolute or the result would leave the
  // game folder (or, beside a file given by an absolute path, that file's folder).
  std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;

  // A path built from document text, relative to the root. Empty, with a log line, when it is
  // absolute or climbs out of the game folder.
  std::string fullPathForDocumentPath(const std::string& path) const;

  // True for a relative path whose ".." segments never climb above its starting folder.
  static bool isSafeRelativePath(std::string_view path);

  // True when path (resolved as fullPathForFilename does) names a regular file.
  bool isFileExist(const std::string& path) const;

  // Reads the whole file (path resolved as fullPathForFilename does). False, with one log line naming
  // the file and the reason, when it cannot be read.
  [[nodiscard]] bool getFileData(const std::string& path, std::string& contents) const;
  // The same into an uninitialised buffer of exactly size bytes (engine addition, for large files).
  [[nodiscard]] bool getFileBytes(const std::string& path, std::unique_ptr<char[]>& bytes, size_t& size) const;

  // Given the bytes read so far, [data, data + size), each time more of a file has arrived; data may
  // move as the buffer grows, what it holds stays.
  using ArrivalVisitor = std::function<void(const char* data, size_t size)>;
  // As getFileBytes, reading in pieces a cache holds and handing each to arrived as soon as it is in
  // (engine addition: the property-list reader checks its text while the text is still in the
  // cache). Not called for an empty file.
  [[nodiscard]] bool getFileBytes(const std::string& path, std::unique_ptr<char[]>& bytes, size_t& size,
                                  const ArrivalVisitor& arrived) const;
  // As getFileBytes, for a path already resolved: it touches no instance, so a worker thread reads
  // with it (engine addition).
  [[nodiscard]] static bool readResolvedFile(const std::string& fullPath, std::unique_ptr<char[]>& bytes, size_t& size,
                                             const ArrivalVisitor& arrived);

 private:
  CCFileUtils();

  std::string m_root;
};

}  // namespace cc
