#pragma once

#include <string>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return m_path; }
  // path() + "/" + relative.
  std::string file(const std::string& relative) const;
  // Writes contents to relative, creating folders on the way; answers the full path.
  std::string write(const std::string& relative, const std::string& contents) const;
  static std::string read(const std::string& fullPath);

 private:
  std::string m_path;
};

}  // namespace testing_support
