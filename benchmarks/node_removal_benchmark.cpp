// node_removal_benchmark [benchmark flags]
// Runs headless. A running scene holds one parent with 5,000 or 50,000 children, each with its own
// per-frame update entry, as the objects of a streamed game field have. Measured: removing the
// children one by one (removeChild with cleanup, in a shuffled order) and all at once
// (removeAllChildren). Building the tree is not measured. Prints the CPU time per removed node
// (median of interleaved repetitions): when removal is linear in what is removed, it is the same for
// both sizes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/support/MedianReporter.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/scene/CCNode.h"
#include "engine/scene/CCScene.h"
#include "engine/view/CCEGLView.h"
#include "platform/DebugLog.h"

namespace {

// A running scene with one parent of count children, each scheduled for updates.
struct Field {
  cc::CCNode* parent = nullptr;
  std::vector<cc::CCNode*> children;  // not retained: the parent holds them

  explicit Field(int count) {
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    cc::CCScene* scene = cc::CCScene::create();
    director->replaceScene(scene);
    director->stepFrame(0.0f);
    parent = cc::CCNode::create();
    scene->addChild(parent);
    children.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      cc::CCNode* child = cc::CCNode::create();
      child->scheduleUpdate();
      parent->addChild(child, i % 7);
      children.push_back(child);
    }
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }
  ~Field() {
    cc::CCDirector::sharedDirector()->reset();
    cc::CCPoolManager::sharedPoolManager()->finalize();
  }
};

void BM_RemoveChildrenOneByOne(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      Field field(count);
      std::mt19937 shuffler(20240611u);
      std::shuffle(field.children.begin(), field.children.end(), shuffler);
      state.ResumeTiming();
      for (cc::CCNode* child : field.children) field.parent->removeChild(child, true);
      state.PauseTiming();
      if (field.parent->getChildrenCount() != 0) state.SkipWithError("children left after removal");
    }
    state.ResumeTiming();
  }
  state.counters["nodes"] = count;
}
BENCHMARK(BM_RemoveChildrenOneByOne)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RemoveAllChildren(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      Field field(count);
      state.ResumeTiming();
      field.parent->removeAllChildren();
      state.PauseTiming();
      if (field.parent->getChildrenCount() != 0) state.SkipWithError("children left after removal");
    }
    state.ResumeTiming();
  }
  state.counters["nodes"] = count;
}
BENCHMARK(BM_RemoveAllChildren)->Arg(5000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  initializeWithRepeatedMedians(argc, argv);
  setDebugOutputSink([](const char*) {});
  cc::CCEGLView* view = cc::CCEGLView::createHeadless(cc::CCSize(1136.0f, 640.0f));
  cc::CCDirector::sharedDirector()->setOpenGLView(view);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per removed node, each node with an update entry (median of the repetitions):\n");
  for (const char* name : {"BM_RemoveChildrenOneByOne", "BM_RemoveAllChildren"}) {
    const double small = reporter.cpuTime(std::string(name) + "/5000");
    const double large = reporter.cpuTime(std::string(name) + "/50000");
    if (small < 0 || large < 0) continue;
    // Milliseconds per run to microseconds per node.
    std::printf("  %-26s 5,000: %8.3f us   50,000: %8.3f us\n", name + 3, small * 1000.0 / 5000.0,
                large * 1000.0 / 50000.0);
  }
  benchmark::Shutdown();
  return 0;
}
