/*
 * Queues quads in a growing array and draws them with one indexed call. A change of state flushes
 * the queue and starts a new run, while a change of region only maps the texture coordinates
 * written so far and goes on in the same run. Flushing maps the last region, empties the queue and
 * applies the run's state through the appliers that do not flush.
 */
#include "engine/gl/QuadBatch.h"

#include <cstddef>

#include "engine/gl/CCGL.h"
#include "engine/gl/CCGLProgram.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/detail/GLState.h"
#include "engine/gl/kmGL.h"

namespace cc {

QuadBatch& QuadBatch::shared() {
  static QuadBatch* batch = new QuadBatch();  // never destroyed: nodes may draw from static teardown
  return *batch;
}

void QuadBatch::beginRun(const QuadBatchState& state) {
  // The queued quads belong to the old state, so they go out before m_state is replaced.
  flush();
  m_state = state;
  m_region = state.region;
  m_regionStart = 0;
}

void QuadBatch::beginRegion(const QuadTextureRegion* region) {
  mapRegion();
  m_region = region;
  m_regionStart = m_count;
}

// Reads the region through its pointer, so the region must stay alive and unchanged until its
// quads are mapped. With u0 0.25 and su 0.5, a u of 1 becomes 0.75.
void QuadBatch::mapRegion() {
  if (m_region == nullptr) return;
  const QuadTextureRegion region = *m_region;
  for (unsigned int i = m_regionStart; i < m_count; ++i) {
    for (QuadVertex* vertex : {&m_quads[i].bl, &m_quads[i].br, &m_quads[i].tl, &m_quads[i].tr}) {
      vertex->u = region.u0 + vertex->u * region.su;
      vertex->v = region.v0 + vertex->v * region.sv;
    }
  }
  // Moves the start past the mapped quads, so that a later call does not map them twice.
  m_regionStart = m_count;
}

void QuadBatch::grow() {
  const unsigned int capacity = m_capacity == 0 ? 1024 : m_capacity * 2;
  std::unique_ptr<Quad[]> quads(new Quad[capacity]);
  for (unsigned int i = 0; i < m_count; ++i) quads[i] = m_quads[i];
  std::unique_ptr<std::uint32_t[]> indices(new std::uint32_t[static_cast<size_t>(capacity) * 6]);
  for (std::uint32_t quad = 0; quad < capacity; ++quad) {
    // Two triangles per quad: bl, br, tl and tr, tl, br.
    std::uint32_t* six = &indices[static_cast<size_t>(quad) * 6];
    // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6 and 7, 6, 5.
    const std::uint32_t first = quad * 4;
    six[0] = first;
    six[1] = first + 1;
    six[2] = first + 2;
    six[3] = first + 3;
    six[4] = first + 2;
    six[5] = first + 1;
  }
  m_quads = std::move(quads);
  m_indices = std::move(indices);
  m_capacity = capacity;
}

void QuadBatch::flush() {
  if (m_count == 0) return;
  mapRegion();
  const unsigned int count = m_count;
  // Cleared before the early return below, so the queue empties even when nothing can be drawn.
  m_count = 0;
  m_regionStart = 0;
  CC_INCREMENT_GL_DRAWS(1);
  if (!ccGLContextAvailable() || m_state.program == nullptr || !m_state.program->isLinked()) return;

  detail::applyProgram(m_state.program->getProgram());
  m_state.program->setMVPMatrix(kmGLTopMatrix(KM_GL_PROJECTION));
  detail::applyBlendFunc(m_state.blend.src, m_state.blend.dst);
  detail::applyTexture2D(m_state.textureName);
  detail::applyVertexAttribs(kCCVertexAttribFlag_PosColorTex);

  // The arrays lie in client memory: GL reads them during glDrawElements, with each pointer aimed
  // at a field of the first vertex and the stride leading to the next.
  const QuadVertex* first = &m_quads[0].bl;
  constexpr GLsizei kStride = sizeof(QuadVertex);
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, kStride, &first->x);
  glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, &first->r);
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride, &first->u);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, m_indices.get());

  detail::applyBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
}

}  // namespace cc
