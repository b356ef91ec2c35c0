#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/ccTypes.h"

namespace cc {

class CCGLProgram;

// One vertex of a textured, coloured quad: position, colour bytes, texture coordinates.
struct QuadVertex {
  float x, y;
  unsigned char r, g, b, a;
  float u, v;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
  QuadVertex bl, br, tl, tr;
};

// Where a texture's own coordinates lie in the GL texture that holds it: (u, v) of the texture is
// (u0 + u * su, v0 + v * sv) there.
struct QuadTextureRegion {
  float u0, v0, su, sv;
};

// What a run of quads must share to be drawn in one call: the region is not part of it, so quads of
// textures that share one GL texture draw together.
struct QuadBatchState {
  const void* texture;       // identity of the GL texture's holder: names are 0 without GL
  unsigned int textureName;  // GL name
  CCGLProgram* program;
  ccBlendFunc blend;
  // Where the quads' texture coordinates lie in that GL texture; null for the whole of it.
  const QuadTextureRegion* region = nullptr;

  bool operator==(const QuadBatchState& other) const {
    return texture == other.texture && textureName == other.textureName && program == other.program &&
           blend.src == other.blend.src && blend.dst == other.blend.dst;
  }
};

static_assert(sizeof(Quad) == 4 * sizeof(QuadVertex), "a quad is read as four consecutive vertices");

// Collects consecutive sprite quads that share texture, program and blend pair and draws them in one
// call, so a scene needs no batch node. Quads arrive in eye space (already under the model-view) and
// are drawn under the projection in force when they are sent, so anything that changes GL state,
// the projection or the render target sends them first (the state cache, the matrix stack and the
// render texture do). Quads of a texture that lies in a region of a larger GL texture are written in
// the texture's own coordinates and mapped into the region before they are sent. Without a GL context
// a send only counts the draw call.
class QuadBatch {
 public:
  static QuadBatch& shared();

  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // A slot for one more quad under state, sending what is queued first when the state differs. The
  // slot stays valid until the next call of the batch.
  Quad* appendQuad(const QuadBatchState& state) {
    if (m_count == 0 || !(state == m_state)) {
      beginRun(state);
    } else if (state.region != m_region) {
      beginRegion(state.region);
    }
    if (m_count == m_capacity) grow();
    return &m_quads[m_count++];
  }

  // Draws the queued quads in one call and leaves blending with the default pair.
  void flush();
  // Drops the queued quads without drawing (the context is going away).
  void discard() {
    m_count = 0;
    m_regionStart = 0;
  }

  unsigned int pendingQuads() const { return m_count; }

 private:
  QuadBatch() = default;
  void beginRun(const QuadBatchState& state);
  void beginRegion(const QuadTextureRegion* region);
  // Maps the texture coordinates of the quads written since the region began.
  void mapRegion();
  void grow();

  std::unique_ptr<Quad[]> m_quads;
  std::unique_ptr<std::uint32_t[]> m_indices;  // six per quad, built with the capacity
  unsigned int m_capacity = 0;
  unsigned int m_count = 0;
  QuadBatchState m_state{};
  const QuadTextureRegion* m_region = nullptr;
  unsigned int m_regionStart = 0;  // first quad in m_region's coordinates
};

}  // namespace cc
