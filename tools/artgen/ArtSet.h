#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools {

// The pictures artgen draws, by logical name, in drawing order.
class ArtSet {
 public:
  struct Entry {
    std::string name;
    Image image;
  };

  void add(const std::string& name, Image image) { m_entries.push_back({name, std::move(image)}); }
  const std::vector<Entry>& entries() const { return m_entries; }
  // The picture of that name, or null.
  const Image* find(const std::string& name) const;

  // Writes NAME.png for every picture into folder. False with the file and reason on failure.
  [[nodiscard]] bool writeAll(const std::string& folder, std::string* error) const;
  // One picture beside the other over a night-blue ground, for looking at the whole set at once.
  Image contactSheet(int width) const;

 private:
  std::vector<Entry> m_entries;
};

}  // namespace tools
