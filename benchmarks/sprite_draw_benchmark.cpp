// sprite_draw_benchmark [--sprites=1000,10000,50000] [benchmark flags]
// Needs a display with OpenGL 2.1 (Xvfb with Mesa's llvmpipe will do). Draws N sprites (N = 1,000,
// 10,000 and 50,000 unless --sprites says otherwise) from one 64 x 64 atlas of 8 x 8 frames, once with the engine (a scene of CCSprite
// nodes drawn by the director) and once as the same quads from a minimal hand-written loop (one
// vertex array filled each frame, one glDrawElements), and prints the CPU time per frame of both and
// their ratio (medians of interleaved repetitions). Each frame ends with glFinish, so the GL work of the
// frame is inside it. CPU time is the main thread's, where the engine and the driver's vertex work
// run; llvmpipe's rasterizer threads, the same for both sides, are not in it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGL.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/view/CCEGLView.h"

namespace {

constexpr int kFrameSide = 8;
constexpr int kAtlasSide = 64;
constexpr int kFramesPerRow = kAtlasSide / kFrameSide;
constexpr float kWidth = 1136.0f;
constexpr float kHeight = 640.0f;

// The same placements for both sides: a position and an atlas cell per sprite.
struct Placement {
  float x, y;
  int cell;
};

std::vector<Placement> placements(int count) {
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

cc::CCTexture2D* atlas() {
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
    return made;  // kept for the whole run
  }();
  return texture;
}

void BM_EngineSprites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  cc::CCDirector* director = cc::CCDirector::sharedDirector();
  cc::CCScene* scene = cc::CCScene::create();
  std::vector<cc::CCSpriteFrame*> frames;
  for (int cell = 0; cell < kFramesPerRow * kFramesPerRow; ++cell) {
    frames.push_back(cc::CCSpriteFrame::createWithTexture(
        atlas(), cc::CCRect(static_cast<float>(cell % kFramesPerRow * kFrameSide),
                            static_cast<float>(cell / kFramesPerRow * kFrameSide), kFrameSide, kFrameSide)));
  }
  for (const Placement& placement : placements(count)) {
    cc::CCSprite* sprite = cc::CCSprite::createWithSpriteFrame(frames[static_cast<size_t>(placement.cell)]);
    sprite->setPosition(placement.x, placement.y);
    scene->addChild(sprite);
  }
  director->replaceScene(scene);
  director->stepFrame(0.0f);
  for (auto _ : state) {
    director->renderScene();
    glFinish();
  }
  state.counters["draw_calls"] = cc::g_uNumberOfDraws;
  director->reset();
  cc::CCPoolManager::sharedPoolManager()->finalize();
}

// The hand-written side: its own program, its own vertex layout.
const char* const kVertexShader = R"(#version 120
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

const char* const kFragmentShader = R"(#version 120
uniform sampler2D image;
varying vec4 v_colour;
varying vec2 v_coordinates;
void main() {
  gl_FragColor = v_colour * texture2D(image, v_coordinates);
}
)";

GLuint handWrittenProgram() {
  static GLuint program = [] {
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
  return program;
}

struct Vertex {
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};

void BM_HandWrittenQuads(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<Placement> sprites = placements(count);
  std::vector<Vertex> vertices(static_cast<size_t>(count) * 4);
  std::vector<std::uint32_t> indices(static_cast<size_t>(count) * 6);
  for (std::uint32_t quad = 0; quad < static_cast<std::uint32_t>(count); ++quad) {
    const std::uint32_t first = quad * 4;
    const std::uint32_t six[6] = {first, first + 1, first + 2, first + 3, first + 2, first + 1};
    for (int i = 0; i < 6; ++i) indices[quad * 6 + static_cast<std::uint32_t>(i)] = six[i];
  }
  const GLuint program = handWrittenProgram();
  const GLuint texture = atlas()->getName();
  const float projection[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  const float half = kFrameSide / 2.0f;
  const float cellSize = static_cast<float>(kFrameSide) / kAtlasSide;

  for (auto _ : state) {
    glViewport(0, 0, static_cast<GLsizei>(kWidth), static_cast<GLsizei>(kHeight));
    glClear(GL_COLOR_BUFFER_BIT);
    Vertex* out = vertices.data();
    for (const Placement& sprite : sprites) {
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
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].x);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &vertices[0].r);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &vertices[0].u);
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, indices.data());
    glFinish();
  }
  // Hand the GL state back as the engine's cache recorded it.
  for (GLuint attribute = 0; attribute < 3; ++attribute) glDisableVertexAttribArray(attribute);
  cc::ccGLInvalidateStateCache();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> counts = takeSizes(argc, argv, "sprites", {1000, 10000, 50000});
  initializeWithRepeatedMedians(argc, argv);
  for (const long count : counts) {
    benchmark::RegisterBenchmark("BM_EngineSprites", BM_EngineSprites)->Arg(count)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HandWrittenQuads", BM_HandWrittenQuads)->Arg(count)->Unit(benchmark::kMillisecond);
  }
  cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
  if (!view->isOpenGLReady()) {
    std::fprintf(stderr, "sprite_draw_benchmark: needs a display with OpenGL 2.1 (try xvfb-run)\n");
    return 1;
  }
  cc::CCDirector::sharedDirector()->setOpenGLView(view);
  view->setFrameSize(kWidth, kHeight);
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per frame (ms): engine, hand-written, engine / hand-written\n");
  for (const long count : counts) {
    const double engine = reporter.cpuTime("BM_EngineSprites/" + std::to_string(count));
    const double hand = reporter.cpuTime("BM_HandWrittenQuads/" + std::to_string(count));
    if (engine < 0 || hand <= 0) continue;
    std::printf("N = %6ld: %8.3f %8.3f %6.2f%s\n", count, engine, hand, engine / hand,
                count == 10000 ? "  (target: at most 1.5)" : "");
  }
  benchmark::Shutdown();
  return reporter.anyFailed() ? 1 : 0;
}
