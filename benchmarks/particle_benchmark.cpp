// particle_benchmark [--frames=600] [benchmark flags]
// Needs a display with OpenGL 2.1 (Xvfb with Mesa's llvmpipe will do). Twenty particle systems of 500
// particles each (kept full: every particle that dies is replaced), spread over a 1136 x 640 scene, are
// ticked and drawn for 600 frames (or --frames) per repetition; half of them blend additively. Prints the CPU time
// per frame (median of interleaved repetitions), ticking and drawing together and ticking alone. Each
// drawn frame ends with glFinish, so the GL work of the frame is inside it; llvmpipe's rasterizer
// threads are not in the main thread's CPU time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "benchmarks/support/Window.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGL.h"
#include "engine/particles/CCParticleSystemQuad.h"
#include "engine/scene/CCScene.h"
#include "engine/textures/CCTexture2D.h"
#include "platform/DebugLog.h"

namespace {

constexpr int kSystems = 20;
constexpr int kParticles = 500;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kWidth = 1136.0f;
constexpr float kHeight = 640.0f;

// A soft round 16 x 16 spark, premultiplied.
cc::CCTexture2D* spark() {
  static cc::CCTexture2D* texture = [] {
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const float dx = (x - 7.5f) / 8.0f;
        const float dy = (y - 7.5f) / 8.0f;
        float alpha = 1.0f - (dx * dx + dy * dy);
        if (alpha < 0.0f) alpha = 0.0f;
        const auto value = static_cast<std::uint8_t>(alpha * 255.0f);
        std::uint8_t* out = &pixels[static_cast<size_t>((y * 16 + x) * 4)];
        out[0] = out[1] = out[2] = out[3] = value;
      }
    }
    cc::CCTexture2D* made = new cc::CCTexture2D();
    if (!made->initWithData(pixels.data(), cc::kCCTexture2DPixelFormat_RGBA8888, 16, 16, cc::CCSize(16, 16))) {
      std::fprintf(stderr, "cannot make the spark texture\n");
    }
    return made;  // kept for the whole run
  }();
  return texture;
}

// A scene of full systems, as a game's effects would set them up.
struct Effects {
  cc::CCScene* scene = nullptr;
  std::vector<cc::CCParticleSystemQuad*> systems;

  Effects() {
    scene = cc::CCScene::create();
    scene->retain();
    for (int i = 0; i < kSystems; ++i) {
      cc::CCParticleSystemQuad* system = new cc::CCParticleSystemQuad();
      if (!system->initWithTotalParticles(kParticles)) std::fprintf(stderr, "cannot make a particle system\n");
      system->setTexture(spark());
      system->setBlendAdditive(i % 2 == 0);
      system->setDuration(cc::kCCParticleDurationInfinity);
      system->setLife(2.0f);
      system->setLifeVar(0.5f);
      // More than the capacity can take, so each system stays full.
      system->setEmissionRate(400.0f);
      system->setPosition(60.0f + (i % 5) * 250.0f, 100.0f + (i / 5) * 140.0f);
      system->setPosVar(cc::CCPoint(20, 10));
      system->setAngle(90.0f);
      system->setAngleVar(30.0f);
      system->setSpeed(60.0f);
      system->setSpeedVar(20.0f);
      system->setGravity(cc::CCPoint(0, -30));
      system->setRadialAccel(5.0f);
      system->setStartSize(14.0f);
      system->setStartSizeVar(4.0f);
      system->setEndSize(4.0f);
      system->setStartSpin(0.0f);
      system->setEndSpin(180.0f);
      system->setStartColor(cc::ccc4f(1.0f, 0.7f, 0.2f, 1.0f));
      system->setStartColorVar(cc::ccc4f(0.1f, 0.1f, 0.1f, 0.0f));
      system->setEndColor(cc::ccc4f(0.8f, 0.1f, 0.0f, 0.0f));
      system->setPositionType(cc::kCCPositionTypeFree);
      scene->addChild(system);
      systems.push_back(system);
      // Warmed up: full before anything is measured.
      for (int frame = 0; frame < 180; ++frame) system->update(kDt);
    }
  }
  ~Effects() {
    for (cc::CCParticleSystemQuad* system : systems) system->release();
    scene->release();
  }
  unsigned int liveParticles() const {
    unsigned int count = 0;
    for (const cc::CCParticleSystemQuad* system : systems) count += system->getParticleCount();
    return count;
  }
  void tick() {
    for (cc::CCParticleSystemQuad* system : systems) system->update(kDt);
  }
};

void BM_ParticlesTickAndDraw(benchmark::State& state) {
  Effects effects;
  cc::CCDirector* director = cc::CCDirector::sharedDirector();
  director->replaceScene(effects.scene);
  director->stepFrame(0.0f);
  for (auto _ : state) {
    effects.tick();
    director->renderScene();
    glFinish();
  }
  state.counters["particles"] = effects.liveParticles();
  state.counters["draw_calls"] = cc::g_uNumberOfDraws;
  director->reset();
  cc::CCPoolManager::sharedPoolManager()->finalize();
}

void BM_ParticlesTickOnly(benchmark::State& state) {
  Effects effects;
  for (auto _ : state) effects.tick();
  state.counters["particles"] = effects.liveParticles();
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = takeSize(argc, argv, "frames", 600);
  initializeWithRepeatedMedians(argc, argv);
  benchmark::RegisterBenchmark("BM_ParticlesTickAndDraw", BM_ParticlesTickAndDraw)
      ->Iterations(frames)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ParticlesTickOnly", BM_ParticlesTickOnly)
      ->Iterations(frames)
      ->Unit(benchmark::kMillisecond);
  setDebugOutputSink([](const char*) {});
  if (openBenchmarkWindow("particle_benchmark", kWidth, kHeight) == nullptr) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double drawn = reporter.cpuTime("BM_ParticlesTickAndDraw");
  const double ticked = reporter.cpuTime("BM_ParticlesTickOnly");
  std::printf("\nCPU time per frame, %d systems of %d particles (median of the repetitions):\n", kSystems, kParticles);
  if (drawn >= 0) std::printf("  tick and draw: %.3f ms\n", drawn);
  if (ticked >= 0) std::printf("  tick alone:    %.3f ms\n", ticked);
  benchmark::Shutdown();
  return reporter.anyFailed() ? 1 : 0;
}
