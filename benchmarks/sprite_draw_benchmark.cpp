// sprite_draw_benchmark [--sprites=1000,10000,50000] [benchmark flags]
// Needs a display with OpenGL 2.1 (Xvfb with Mesa's llvmpipe will do). Draws N sprites (N = 1,000,
// 10,000 and 50,000 unless --sprites says otherwise) from one 64 x 64 atlas of 8 x 8 frames, once with
// the engine (a scene of CCSprite nodes drawn by the director) and once as the same quads from the
// minimal hand-written loop of benchmarks/support/HandWrittenQuads.h (one vertex array filled each
// frame, one glDrawElements), and prints the CPU time per frame of both and
// their ratio (medians of interleaved repetitions). Each frame ends with glFinish, so the GL work of the
// frame is inside it. CPU time is the main thread's, where the engine and the driver's vertex work
// run; llvmpipe's rasterizer threads, the same for both sides, are not in it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchmarks/support/HandWrittenQuads.h"
#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "benchmarks/support/Window.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGL.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"

namespace {

using hand_written_quads::kFramesPerRow;
using hand_written_quads::kHeight;
using hand_written_quads::kWidth;

void BM_EngineSprites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  cc::CCDirector* director = cc::CCDirector::sharedDirector();
  cc::CCScene* scene = cc::CCScene::create();
  std::vector<cc::CCSpriteFrame*> frames;
  for (int cell = 0; cell < kFramesPerRow * kFramesPerRow; ++cell) {
    frames.push_back(
        cc::CCSpriteFrame::createWithTexture(hand_written_quads::atlas(), hand_written_quads::cellRect(cell)));
  }
  for (const hand_written_quads::Placement& placement : hand_written_quads::placements(count)) {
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

// The hand-written side (benchmarks/support/HandWrittenQuads.h): its own program, its own vertex
// layout.
void BM_HandWrittenQuads(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  hand_written_quads::Loop loop(count);
  for (auto _ : state) {
    loop.draw(count);
    glFinish();
  }
  hand_written_quads::Loop::end();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> counts = takeSizes(argc, argv, "sprites", {1000, 10000, 50000});
  initializeWithRepeatedMedians(argc, argv);
  for (const long count : counts) {
    benchmark::RegisterBenchmark("BM_EngineSprites", BM_EngineSprites)->Arg(count)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HandWrittenQuads", BM_HandWrittenQuads)->Arg(count)->Unit(benchmark::kMillisecond);
  }
  if (openBenchmarkWindow("sprite_draw_benchmark", kWidth, kHeight) == nullptr) return 1;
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
