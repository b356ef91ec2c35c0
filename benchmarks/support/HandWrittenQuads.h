#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/gl/CCGL.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/textures/CCTexture2D.h"

// The drawing floor of the benchmarks that draw: the fewest GL calls that put N textured, coloured
// quads on the screen. One vertex array filled on the CPU each frame (as a sprite engine must, since
// its nodes move), its own minimal program and vertex layout, one glDrawElements. The quads are the
// cells of one 64 x 64 atlas of 8 x 8 frames, placed at pseudo-random points of the design frame, the
// same placements on every run.
namespace hand_written_quads {

constexpr int kFrameSide = 8;
constexpr int kAtlasSide = 64;
constexpr int kFramesPerRow = kAtlasSide / kFrameSide;
constexpr float kWidth = 1136.0f;
constexpr float kHeight = 640.0f;

// A position in the design frame and an atlas cell.
struct Placement {
  float x, y;
  int cell;
};

inline std::vector<Placement> placements(int count) {
  std::vector<Placement> result(static_cast<size_t>(count));
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (Placement& placement : result) {
    placement.x = static_cast<float>(next() % 1120) + 8.0f;
    placement.y = static_cast<float>(next() % 624) + 8.0f;
    placement.cell = static_cast<int>(next() % (kFramesPerRow * kFramesPerRow));
  }
  return result;
}

// Made once, kept for the whole run: a texture of the engine's, so both sides sample the same image.
inline cc::CCTexture2D* atlas() {
  static cc::CCTexture2D* texture = [] {
    std::vector<std::uint8_t> pixels(kAtlasSide * kAtlasSide * 4);
    for (int y = 0; y < kAtlasSide; ++y) {
      for (int x = 0; x < kAtlasSide; ++x) {
        const int cell = (y / kFrameSide) * kFramesPerRow + x / kFrameSide;
        std::uint8_t* out = &pixels[(y * kAtlasSide + x) * 4];
        out[0] = static_cast<std::uint8_t>(cell * 4);
        out[1] = static_cast<std::uint8_t>(255 - cell * 4);
        out[2] = static_cast<std::uint8_t>((x + y) * 2);
        out[3] = 255;
      }
    }
    cc::CCTexture2D* made = new cc::CCTexture2D();
    if (!made->initWithData(pixels.data(), cc::kCCTexture2DPixelFormat_RGBA8888, kAtlasSide, kAtlasSide,
                            cc::CCSize(kAtlasSide, kAtlasSide))) {
      std::fprintf(stderr, "cannot make the atlas texture\n");
    }
    return made;
  }();
  return texture;
}

// The atlas cell of a frame, for the engine's side.
inline cc::CCRect cellRect(int cell) {
  return cc::CCRect(static_cast<float>(cell % kFramesPerRow * kFrameSide),
                    static_cast<float>(cell / kFramesPerRow * kFrameSide), kFrameSide, kFrameSide);
}

inline const char* const kVertexShader = R"(#version 120
attribute vec2 position;
attribute vec4 colour;
attribute vec2 coordinates;
uniform mat4 projection;
varying vec4 v_colour;
varying vec2 v_coordinates;
void main() {
  gl_Position = projection * vec4(position, 0.0, 1.0);
  v_colour = colour;
  v_coordinates = coordinates;
}
)";

inline const char* const kFragmentShader = R"(#version 120
uniform sampler2D image;
varying vec4 v_colour;
varying vec2 v_coordinates;
void main() {
  gl_FragColor = v_colour * texture2D(image, v_coordinates);
}
)";

inline GLuint program() {
  static GLuint linked = [] {
    auto compile = [](GLenum type, const char* source) {
      const GLuint shader = glCreateShader(type);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      return shader;
    };
    const GLuint made = glCreateProgram();
    glAttachShader(made, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(made, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glBindAttribLocation(made, 0, "position");
    glBindAttribLocation(made, 1, "colour");
    glBindAttribLocation(made, 2, "coordinates");
    glLinkProgram(made);
    return made;
  }();
  return linked;
}

struct Vertex {
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};

// Draws up to capacity quads a frame: draw(n) clears the frame and draws the first n placements.
// The vertex and index arrays are made once, as a renderer keeps its buffers; the vertices are
// written anew every frame. Leaves the GL state as the engine's cache expects to find it (end()).
class Loop {
 public:
  explicit Loop(int capacity)
      : m_placements(placements(capacity)),
        m_vertices(static_cast<size_t>(capacity) * 4),
        m_indices(static_cast<size_t>(capacity) * 6) {
    for (std::uint32_t quad = 0; quad < static_cast<std::uint32_t>(capacity); ++quad) {
      const std::uint32_t first = quad * 4;
      const std::uint32_t six[6] = {first, first + 1, first + 2, first + 3, first + 2, first + 1};
      for (int i = 0; i < 6; ++i) m_indices[quad * 6 + static_cast<std::uint32_t>(i)] = six[i];
    }
  }

  int capacity() const { return static_cast<int>(m_placements.size()); }

  // One frame of count quads (at most the capacity); the caller ends it (glFinish, a swap).
  void draw(int count) {
    if (count > capacity()) count = capacity();
    glViewport(0, 0, static_cast<GLsizei>(kWidth), static_cast<GLsizei>(kHeight));
    glClear(GL_COLOR_BUFFER_BIT);
    if (count <= 0) return;
    const float half = kFrameSide / 2.0f;
    const float cellSize = static_cast<float>(kFrameSide) / kAtlasSide;
    Vertex* out = m_vertices.data();
    for (int i = 0; i < count; ++i) {
      const Placement& sprite = m_placements[static_cast<size_t>(i)];
      const float left = sprite.x - half, right = sprite.x + half;
      const float bottom = sprite.y - half, top = sprite.y + half;
      const float u0 = static_cast<float>(sprite.cell % kFramesPerRow) * cellSize, u1 = u0 + cellSize;
      const float v0 = static_cast<float>(sprite.cell / kFramesPerRow) * cellSize, v1 = v0 + cellSize;
      out[0] = Vertex{left, bottom, 255, 255, 255, 255, u0, v1};
      out[1] = Vertex{right, bottom, 255, 255, 255, 255, u1, v1};
      out[2] = Vertex{left, top, 255, 255, 255, 255, u0, v0};
      out[3] = Vertex{right, top, 255, 255, 255, 255, u1, v0};
      out += 4;
    }
    const GLuint linked = program();
    const float projection[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUseProgram(linked);
    glUniformMatrix4fv(glGetUniformLocation(linked, "projection"), 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas()->getName());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &m_vertices[0].x);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &m_vertices[0].r);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &m_vertices[0].u);
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, m_indices.data());
  }

  // Hands the GL state back as the engine's cache recorded it, before the engine draws again.
  static void end() {
    for (GLuint attribute = 0; attribute < 3; ++attribute) glDisableVertexAttribArray(attribute);
    cc::ccGLInvalidateStateCache();
  }

 private:
  std::vector<Placement> m_placements;
  std::vector<Vertex> m_vertices;
  std::vector<std::uint32_t> m_indices;
};

}  // namespace hand_written_quads
