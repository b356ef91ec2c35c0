#pragma once

#include <string>
#include <vector>

#include "tools/common/Image.h"

namespace tools {

// Packs pictures into one atlas texture and describes each frame in the engine's sprite-frame
// property-list format.
//
// Each picture is trimmed to the bounding box of its non-transparent pixels (unless trimming is off),
// then placed with a binary tree of free rectangles: tallest first, each placed rectangle splitting
// its free leaf into the strip to its right and everything below it. Padding is added to the right
// and below every frame, so neighbours never share texels under linear filtering.
class AtlasPacker {
 public:
  enum class SizeMode {
    kPowerOfTwo,  // the smallest power-of-two atlas that holds every frame
    kFitted,      // that atlas cut down to the area the frames use
    kFixed,       // exactly the size given
  };

  struct Options {
    int padding = 2;                        // texels right of and below each frame
    SizeMode sizeMode = SizeMode::kPowerOfTwo;
    int fixedWidth = 0;                     // for kFixed
    int fixedHeight = 0;
    int maxSize = 4096;                     // largest side tried
    bool trim = true;
    bool allowRotation = false;             // frames may be stored a quarter turn clockwise
  };

  struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  struct Frame {
    std::string name;   // the frame's name in the property list
    std::string label;  // the picture's own name in the manifest, for people and the frame table
    Image picture;
    Rect trimmed;      // the kept part, in the untrimmed picture's coordinates (y down)
    int x = 0;         // place in the atlas (top-left, y down)
    int y = 0;
    bool rotated = false;  // stored turned a quarter turn clockwise: it covers trimmed.height x trimmed.width

    int sourceWidth() const { return picture.width(); }
    int sourceHeight() const { return picture.height(); }
    // Centre of the trimmed part relative to the picture's centre, y up, as the engine reads it.
    double offsetX() const { return trimmed.x + trimmed.width * 0.5 - sourceWidth() * 0.5; }
    double offsetY() const { return sourceHeight() * 0.5 - (trimmed.y + trimmed.height * 0.5); }
    int storedWidth() const { return rotated ? trimmed.height : trimmed.width; }
    int storedHeight() const { return rotated ? trimmed.width : trimmed.height; }
  };

  explicit AtlasPacker(Options options) : m_options(options) {}

  // Frames keep the order they were added in; names must be unique. An empty label means the name.
  [[nodiscard]] bool addFrame(const std::string& name, const std::string& label, Image picture, std::string* error);

  // Places every frame. False, with the reason, when they do not fit in the largest size allowed.
  [[nodiscard]] bool pack(std::string* error);

  const std::vector<Frame>& frames() const { return m_frames; }
  int width() const { return m_width; }
  int height() const { return m_height; }

  // The atlas texture, transparent where no frame lies.
  Image texture() const;
  // The sprite-frame property list; textureFileName is the texture's name beside the plist.
  std::string propertyList(const std::string& textureFileName) const;
  // One line per frame with the numbers a sprite model needs (see tools/atlaspack/main.cpp).
  std::string frameTable(const std::string& plistFileName, const std::string& textureFileName) const;

  // The bounding box of the pixels with alpha above 0; a fully transparent picture keeps one
  // transparent pixel at its centre, so every frame has a size.
  static Rect opaqueBounds(const Image& picture);

 private:
  // Tries one atlas size; true when every frame found a place.
  bool placeAll(int width, int height);

  Options m_options;
  std::vector<Frame> m_frames;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace tools
