#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Console output as usual, and each benchmark's CPU time per iteration kept for the ratios the
// programs print: the median when repetitions were asked for, else the single run. Benchmarks are
// named by function and arguments ("BM_EngineSprites/1000"), without the repetition settings. A run
// that failed is remembered too: the programs exit with a failure then, so a broken benchmark fails
// its smoke test.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        m_failed = true;
        continue;
      }
      const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      if (run.run_type == Run::RT_Iteration) {
        m_single[name] = run.GetAdjustedCPUTime();
      } else if (run.aggregate_name == "median") {
        m_median[name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // In the benchmark's time unit, or a negative value when it did not run.
  double cpuTime(const std::string& name) const {
    const auto median = m_median.find(name);
    if (median != m_median.end()) return median->second;
    const auto single = m_single.find(name);
    return single != m_single.end() ? single->second : -1.0;
  }

  bool anyFailed() const { return m_failed; }

 private:
  bool m_failed = false;
  std::map<std::string, double> m_single;
  std::map<std::string, double> m_median;
};

// Initialises the library with repetitions (seven unless said otherwise) interleaved at random and
// reported as medians, so that load from elsewhere on the machine falls on every benchmark alike, and
// with the minimum time per repetition given (seconds; the library's own when 0). Flags given on the
// command line come later and win: a smoke run asks for one short repetition. Benchmarks therefore
// set neither repetitions nor times themselves, which would override the command line.
inline void initializeWithRepeatedMedians(int argc, char** argv, int repetitions = 7, double minTime = 0.0) {
  static char repeat[64];
  static char minimum[64];
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  static std::vector<char*> arguments;
  std::snprintf(repeat, sizeof repeat, "--benchmark_repetitions=%d", repetitions);
  arguments = {argv[0], repeat, interleaving, aggregates};
  if (minTime > 0) {
    std::snprintf(minimum, sizeof minimum, "--benchmark_min_time=%g", minTime);
    arguments.push_back(minimum);
  }
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  int argumentCount = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&argumentCount, arguments.data());
}
