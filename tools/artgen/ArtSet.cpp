/*
 * Looks up the drawn pictures by name, saves them as PNG files and lays them out on one sheet. All
 * three walk m_entries in the order the pictures were added.
 */
#include "tools/artgen/ArtSet.h"

#include <algorithm>

namespace tools {

// The first entry wins if a name occurs twice. The pointer leads into m_entries, so a later add
// can leave it dangling.
const Image* ArtSet::find(const std::string& name) const {
  for (const Entry& entry : m_entries) {
    if (entry.name == name) return &entry.image;
  }
  return nullptr;
}

bool ArtSet::writeAll(const std::string& folder, std::string* error) const {
  for (const Entry& entry : m_entries) {
    // Stops at the first failure; files written before it stay in the folder.
    if (!writePng(folder + "/" + entry.name + ".png", entry.image, error)) return false;
  }
  return true;
}

Image ArtSet::contactSheet(int width) const {
  // Shelf layout in drawing order; each picture is composited over the ground colour.
  const int gap = 6;
  int x = gap, y = gap, rowHeight = 0;
  struct Place {
    const Image* image;
    int x, y;
  };
  // Places are collected first because the sheet's height is known only after the last row.
  std::vector<Place> places;
  for (const Entry& entry : m_entries) {
    const Image& image = entry.image;
    // The second test keeps a picture wider than the sheet from leaving an empty row above it; the
    // copy loops then crop it.
    if (x + image.width() + gap > width && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    places.push_back({&image, x, y});
    x += image.width() + gap;
    rowHeight = std::max(rowHeight, image.height());
  }
  Image sheet(width, y + rowHeight + gap);
  for (int py = 0; py < sheet.height(); ++py) {
    for (int px = 0; px < sheet.width(); ++px) {
      std::uint8_t* p = sheet.pixel(px, py);
      const bool check = ((px / 8) + (py / 8)) % 2 == 0;
      p[0] = check ? 40 : 48;
      p[1] = check ? 44 : 52;
      p[2] = check ? 78 : 88;
      p[3] = 255;
    }
  }
  for (const Place& place : places) {
    for (int py = 0; py < place.image->height() && place.y + py < sheet.height(); ++py) {
      for (int px = 0; px < place.image->width() && place.x + px < sheet.width(); ++px) {
        const std::uint8_t* s = place.image->pixel(px, py);
        std::uint8_t* d = sheet.pixel(place.x + px, place.y + py);
        // Adding 127 rounds the division to the nearest value: 200 at alpha 128 over 40 gives 120.
        for (int i = 0; i < 3; ++i) d[i] = static_cast<std::uint8_t>((s[i] * s[3] + d[i] * (255 - s[3]) + 127) / 255);
      }
    }
  }
  return sheet;
}

}  // namespace tools
