/*
 * Collects pictures as frames, finds each a place in one atlas, then writes out the texture and
 * two descriptions of it. addFrame checks a picture and settles its trim and rotation; pack picks
 * an atlas size and lets placeAll fill in the positions through a tree of free rectangles.
 * texture, propertyList and frameTable only read those frames and the atlas size, so they need a
 * pack that has succeeded: before it the size is 0 x 0 and the frames have no real places.
 */
#include "tools/atlaspack/AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>

namespace tools {

namespace {

// A node of the free-rectangle tree: a leaf holds free space, a split node exactly two children.
struct PackNode {
  // The right and bottom edges are exclusive, so the width is x2 - x1.
  int x1, y1, x2, y2;
  std::unique_ptr<PackNode> first;
  std::unique_ptr<PackNode> second;

  PackNode(int left, int top, int right, int bottom) : x1(left), y1(top), x2(right), y2(bottom) {}

  // The placed rectangle's corner, or false when the request fits nowhere below this node.
  bool insert(int w, int h, int* outX, int* outY) {
    // Both children are made together, so testing one is enough. The strip to the right is tried
    // before the space below, and the outputs are written only on success.
    if (first) return first->insert(w, h, outX, outY) || second->insert(w, h, outX, outY);
    if (x2 - x1 < w || y2 - y1 < h) return false;
    // Placing 34 x 22 in an empty 128 x 128 root leaves (34, 0) to (128, 22) on the right and (0,
    // 22) to (128, 128) below. An exact fit makes a child with no area, which then refuses every
    // frame, since stored sizes are at least 1.
    first = std::make_unique<PackNode>(x1 + w, y1, x2, y1 + h);
    second = std::make_unique<PackNode>(x1, y1 + h, x2, y2);
    *outX = x1;
    *outY = y1;
    return true;
  }
};

// Integers print as integers; the half texels of odd trims keep one decimal.
std::string number(double value) {
  char text[32];
  if (value == std::floor(value)) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%.1f", value);
  }
  return text;
}

std::string pointText(double x, double y) { return "{" + number(x) + "," + number(y) + "}"; }

std::string rectText(double x, double y, double w, double h) {
  return "{" + pointText(x, y) + "," + pointText(w, h) + "}";
}

// A single pass over the input, so the ampersand of an inserted entity is not escaped again.
std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

AtlasPacker::Rect AtlasPacker::opaqueBounds(const Image& picture) {
  // The box starts inside out, so the first visible pixel sets all four edges. Right and bottom
  // are inclusive, hence the + 1 below: columns 3 to 7 give a width of 5.
  int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.alphaAt(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return Rect{picture.width() / 2, picture.height() / 2, 1, 1};
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

bool AtlasPacker::addFrame(const std::string& name, const std::string& label, Image picture, std::string* error) {
  if (name.empty()) {
    *error = "a frame needs a name";
    return false;
  }
  if (picture.empty()) {
    *error = "frame " + name + ": empty picture";
    return false;
  }
  for (const Frame& frame : m_frames) {
    if (frame.name == name) {
      *error = "frame " + name + " is named twice";
      return false;
    }
  }
  Frame frame;
  frame.name = name;
  frame.label = label.empty() ? name : label;
  frame.trimmed = m_options.trim ? opaqueBounds(picture) : Rect{0, 0, picture.width(), picture.height()};
  // Only frames taller than wide are turned: 10 x 30 is stored as 30 x 10, while a square stays as
  // it is. The trim must be measured before the picture is moved away below.
  frame.rotated = m_options.allowRotation && frame.trimmed.height > frame.trimmed.width;
  frame.picture = std::move(picture);
  m_frames.push_back(std::move(frame));
  return true;
}

// Sorts indices rather than the frames, which keep the order they were added in for the output.
// Each call starts a new tree and overwrites the positions; a failed call leaves some of them
// changed, so they count only after a call that returns true.
bool AtlasPacker::placeAll(int width, int height) {
  // Tallest first, then widest, then manifest order: a full order, so the result never depends on
  // how the sort treats equal keys.
  std::vector<size_t> order(m_frames.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const Frame& fa = m_frames[a];
    const Frame& fb = m_frames[b];
    if (fa.storedHeight() != fb.storedHeight()) return fa.storedHeight() > fb.storedHeight();
    if (fa.storedWidth() != fb.storedWidth()) return fa.storedWidth() > fb.storedWidth();
    return a < b;
  });
  PackNode root(0, 0, width, height);
  for (size_t index : order) {
    Frame& frame = m_frames[index];
    const int padding = m_options.padding;
    // Padding is required at the atlas's own right and bottom edges as well: with padding 2, a
    // frame stored 128 wide needs 130 and does not fit a 128-wide atlas.
    if (!root.insert(frame.storedWidth() + padding, frame.storedHeight() + padding, &frame.x, &frame.y)) {
      return false;
    }
  }
  return true;
}

bool AtlasPacker::pack(std::string* error) {
  if (m_frames.empty()) {
    *error = "no frames to pack";
    return false;
  }
  if (m_options.padding < 0) {
    *error = "padding must not be negative";
    return false;
  }
  if (m_options.sizeMode == SizeMode::kFixed) {
    if (m_options.fixedWidth <= 0 || m_options.fixedHeight <= 0) {
      *error = "a fixed atlas size needs a positive width and height";
      return false;
    }
    if (!placeAll(m_options.fixedWidth, m_options.fixedHeight)) {
      *error = "the frames do not fit in " + std::to_string(m_options.fixedWidth) + "x" +
               std::to_string(m_options.fixedHeight);
      return false;
    }
    m_width = m_options.fixedWidth;
    m_height = m_options.fixedHeight;
    return true;
  }

  // Every power-of-two size up to the limit, smallest area first, squarer before longer, wider
  // before taller.
  struct Candidate {
    int width, height;
  };
  std::vector<Candidate> candidates;
  // Sides double from 128, so a limit of 1000 tries 128, 256 and 512, and a limit below 128 leaves
  // no candidate and ends in the error below.
  for (int w = 128; w <= m_options.maxSize; w *= 2) {
    for (int h = 128; h <= m_options.maxSize; h *= 2) candidates.push_back({w, h});
  }
  // Among equal areas 256 x 256 comes first, then 512 x 128, then 128 x 512. The first size that
  // holds every frame wins.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    const long areaA = static_cast<long>(a.width) * a.height, areaB = static_cast<long>(b.width) * b.height;
    if (areaA != areaB) return areaA < areaB;
    const int spreadA = std::abs(a.width - a.height), spreadB = std::abs(b.width - b.height);
    if (spreadA != spreadB) return spreadA < spreadB;
    return a.width > b.width;
  });
  for (const Candidate& candidate : candidates) {
    if (!placeAll(candidate.width, candidate.height)) continue;
    m_width = candidate.width;
    m_height = candidate.height;
    if (m_options.sizeMode == SizeMode::kFitted) {
      int usedWidth = 1, usedHeight = 1;
      // Only the right and bottom are cut, so the positions stay valid. The padding is kept: a
      // frame at x 34, stored 20 wide with padding 2, needs a width of 56.
      for (const Frame& frame : m_frames) {
        usedWidth = std::max(usedWidth, frame.x + frame.storedWidth() + m_options.padding);
        usedHeight = std::max(usedHeight, frame.y + frame.storedHeight() + m_options.padding);
      }
      m_width = std::min(m_width, usedWidth);
      m_height = std::min(m_height, usedHeight);
    }
    return true;
  }
  *error = "the frames do not fit in a " + std::to_string(m_options.maxSize) + "x" +
           std::to_string(m_options.maxSize) + " atlas";
  return false;
}

Image AtlasPacker::texture() const {
  Image atlas(m_width, m_height);
  for (const Frame& frame : m_frames) {
    Image part(frame.trimmed.width, frame.trimmed.height);
    // The crop comes before the turn because the trim rectangle is in upright coordinates. After
    // the turn the part has the stored size, which is the area placeAll reserved.
    part.blit(frame.picture, frame.trimmed.x, frame.trimmed.y, frame.trimmed.width, frame.trimmed.height, 0, 0);
    if (frame.rotated) part = part.rotatedClockwise();
    atlas.blit(part, 0, 0, part.width(), part.height(), frame.x, frame.y);
  }
  return atlas;
}

std::string AtlasPacker::propertyList(const std::string& textureFileName) const {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n"
      "<dict>\n"
      "  <key>frames</key>\n"
      "  <dict>\n";
  for (const Frame& frame : m_frames) {
    // "frame" gives the upright size even for a rotated frame; the reader swaps it.
    out += "    <key>" + xmlEscaped(frame.name) + "</key>\n";
    out += "    <dict>\n";
    out += "      <key>frame</key>\n      <string>" +
           rectText(frame.x, frame.y, frame.trimmed.width, frame.trimmed.height) + "</string>\n";
    // For a 100 x 80 picture trimmed to 40 x 30 at (10, 5), the offset is 10 + 20 - 50 = -20
    // across and 40 - (5 + 15) = 20 up. A trim 41 wide would give -19.5.
    out += "      <key>offset</key>\n      <string>" + pointText(frame.offsetX(), frame.offsetY()) + "</string>\n";
    out += std::string("      <key>rotated</key>\n      ") + (frame.rotated ? "<true/>" : "<false/>") + "\n";
    out += "      <key>sourceColorRect</key>\n      <string>" +
           rectText(frame.trimmed.x, frame.trimmed.y, frame.trimmed.width, frame.trimmed.height) + "</string>\n";
    out += "      <key>sourceSize</key>\n      <string>" + pointText(frame.sourceWidth(), frame.sourceHeight()) +
           "</string>\n";
    out += "    </dict>\n";
  }
  out +=
      "  </dict>\n"
      "  <key>metadata</key>\n"
      "  <dict>\n"
      "    <key>format</key>\n    <integer>2</integer>\n"
      "    <key>size</key>\n    <string>" +
      pointText(m_width, m_height) +
      "</string>\n"
      "    <key>textureFileName</key>\n    <string>" +
      xmlEscaped(textureFileName) +
      "</string>\n"
      "  </dict>\n"
      "</dict>\n"
      "</plist>\n";
  return out;
}

// Writes a '#' line with the atlas's own values, a line of column names, then one row per frame.
// Names go in unescaped, so they must hold no tab or line break; the command-line tool splits its
// manifest and name map at white space, which keeps both out. The width and height columns give
// the upright size, even for a rotated frame.
std::string AtlasPacker::frameTable(const std::string& plistFileName, const std::string& textureFileName) const {
  std::string out = "# atlas\t" + plistFileName + "\ttexture\t" + textureFileName + "\twidth\t" +
                    std::to_string(m_width) + "\theight\t" + std::to_string(m_height) + "\tpadding\t" +
                    std::to_string(m_options.padding) + "\n";
  out +=
      "frame\tlabel\tx\ty\twidth\theight\trotated\toffsetX\toffsetY\tsourceRectX\tsourceRectY\tsourceRectWidth\t"
      "sourceRectHeight\tsourceWidth\tsourceHeight\n";
  for (const Frame& frame : m_frames) {
    out += frame.name + "\t" + frame.label + "\t" + std::to_string(frame.x) + "\t" + std::to_string(frame.y) + "\t" +
           std::to_string(frame.trimmed.width) + "\t" + std::to_string(frame.trimmed.height) + "\t" +
           (frame.rotated ? "1" : "0") + "\t" + number(frame.offsetX()) + "\t" + number(frame.offsetY()) + "\t" +
           std::to_string(frame.trimmed.x) + "\t" + std::to_string(frame.trimmed.y) + "\t" +
           std::to_string(frame.trimmed.width) + "\t" + std::to_string(frame.trimmed.height) + "\t" +
           std::to_string(frame.sourceWidth()) + "\t" + std::to_string(frame.sourceHeight()) + "\n";
  }
  return out;
}

}  // namespace tools
