#include <algorithm>
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Canvas.h"

namespace tools::art {

namespace {

using namespace shapes;

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;

// The picture as a paint over the rectangle it is placed in (left, top, scaled), sampled between its
// pixels. Neighbours are mixed with their alpha applied, so transparent pixels add no colour of their
// own at the picture's soft edges.
Paint picturePaint(const Image& picture, float left, float top, float scale) {
  return [&picture, left, top, scale](float x, float y) {
    const float u = std::clamp((x - left) / scale - 0.5f, 0.0f, static_cast<float>(picture.width() - 1));
    const float v = std::clamp((y - top) / scale - 0.5f, 0.0f, static_cast<float>(picture.height() - 1));
    const int u0 = static_cast<int>(u), v0 = static_cast<int>(v);
    const int u1 = std::min(u0 + 1, picture.width() - 1), v1 = std::min(v0 + 1, picture.height() - 1);
    const float fu = u - static_cast<float>(u0), fv = v - static_cast<float>(v0);
    float sum[4] = {0, 0, 0, 0};
    const struct {
      int x, y;
      float weight;
    } taps[] = {{u0, v0, (1 - fu) * (1 - fv)}, {u1, v0, fu * (1 - fv)}, {u0, v1, (1 - fu) * fv}, {u1, v1, fu * fv}};
    for (const auto& tap : taps) {
      const std::uint8_t* p = picture.pixel(tap.x, tap.y);
      const float alpha = p[3] / 255.0f * tap.weight;
      for (int i = 0; i < 3; ++i) sum[i] += p[i] / 255.0f * alpha;
      sum[3] += alpha;
    }
    if (sum[3] <= 0) return Color{0, 0, 0, 0};
    return Color{sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3]};
  };
}

}  // namespace

Image drawLoadingCover(const ArtSet& set) {
  Canvas canvas(kFrameWidth, kFrameHeight);
  // As the menus lay the scenery out (centres from the frame's lower left, a tile a third larger so
  // that one spans the frame), and the title where the loading screen shows it.
  const struct {
    const char* name;
    float centreX, centreY, scale;
  } layers[] = {
      {"background_sky", 640, 360, 4.0f / 3.0f},
      {"background_hills", 640, 150, 4.0f / 3.0f},
      {"background_trees", 640, 110, 4.0f / 3.0f},
      {"title", 640, 480, 1.0f},
  };
  for (const auto& layer : layers) {
    const Image* found = set.find(layer.name);
    if (found == nullptr) return Image();
    const Image& picture = *found;
    const float width = static_cast<float>(picture.width()) * layer.scale;
    const float height = static_cast<float>(picture.height()) * layer.scale;
    const float left = layer.centreX - width / 2;
    const float top = static_cast<float>(kFrameHeight) - layer.centreY - height / 2;
    canvas.fill(roundRect(left, top, width, height, 0), picturePaint(picture, left, top, layer.scale));
  }
  return canvas.toImage();
}

}  // namespace tools::art
