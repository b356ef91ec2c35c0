// label_layout_benchmark [--layouts=1000] [benchmark flags]
// Runs headless. Lays out a 2,000-character label 1,000 times (or --layouts) per repetition with one of the example
// game's bitmap fonts (95 glyphs, with kernings): the text alternates between two versions so that
// every setString is a new layout. Once with the width following the longest line, once with words
// wrapped at a width of 400 points. Prints the CPU time per layout (median of interleaved
// repetitions).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/text/CCLabelBMFont.h"
#include "engine/view/CCEGLView.h"

namespace {

constexpr int kCharacters = 2000;

// Words of printable ASCII separated by spaces, a line break every 80 characters or so.
std::string text(char seed) {
  std::string result;
  unsigned int state = static_cast<unsigned int>(seed);
  while (result.size() < static_cast<size_t>(kCharacters)) {
    state = state * 1103515245u + 12345u;
    const unsigned int word = 2 + (state >> 16) % 9;
    for (unsigned int i = 0; i < word && result.size() < static_cast<size_t>(kCharacters); ++i) {
      state = state * 1103515245u + 12345u;
      result.push_back(static_cast<char>(33 + (state >> 16) % 94));
    }
    if (result.size() < static_cast<size_t>(kCharacters)) result.push_back(result.size() % 80 < 8 ? '\n' : ' ');
  }
  return result;
}

void layout(benchmark::State& state, float width) {
  cc::CCLabelBMFont* label =
      cc::CCLabelBMFont::create("", GP_BENCHMARK_FONT, width, cc::kCCTextAlignmentCenter, cc::CCPointZero);
  if (label == nullptr) {
    state.SkipWithError("the font cannot be read");
    return;
  }
  label->retain();
  const std::string texts[2] = {text('a'), text('b')};
  int which = 0;
  for (auto _ : state) {
    label->setString(texts[which]);
    which ^= 1;
  }
  state.counters["glyphs"] = label->getGlyphCount();
  state.counters["lines"] = label->getContentSize().height / 27.0;
  label->release();
  cc::CCPoolManager::sharedPoolManager()->finalize();
}

void BM_LabelLayoutAutomaticWidth(benchmark::State& state) { layout(state, cc::kCCLabelAutomaticWidth); }

void BM_LabelLayoutWrappedAt400(benchmark::State& state) { layout(state, 400.0f); }

}  // namespace

int main(int argc, char** argv) {
  const long layouts = takeSize(argc, argv, "layouts", 1000);
  initializeWithRepeatedMedians(argc, argv);
  benchmark::RegisterBenchmark("BM_LabelLayoutAutomaticWidth", BM_LabelLayoutAutomaticWidth)
      ->Iterations(layouts)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_LabelLayoutWrappedAt400", BM_LabelLayoutWrappedAt400)
      ->Iterations(layouts)
      ->Unit(benchmark::kMicrosecond);
  cc::CCDirector::sharedDirector()->setOpenGLView(cc::CCEGLView::createHeadless());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nCPU time per layout of %d characters (median of the repetitions):\n", kCharacters);
  const double automatic = reporter.cpuTime("BM_LabelLayoutAutomaticWidth");
  const double wrapped = reporter.cpuTime("BM_LabelLayoutWrappedAt400");
  if (automatic >= 0) std::printf("  automatic width:  %.1f us\n", automatic);
  if (wrapped >= 0) std::printf("  wrapped at 400:   %.1f us\n", wrapped);
  benchmark::Shutdown();
  return reporter.anyFailed() ? 1 : 0;
}
