#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Console output as usual, and each benchmark's CPU time per iteration kept for the ratios the
// programs print: the median when repetitions were asked for, else the single run. Benchmarks are
// named by function and arguments ("BM_EngineSprites/1000"), without the repetition settings.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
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

 private:
  std::map<std::string, double> m_single;
  std::map<std::string, double> m_median;
};

// Initialises the library with seven repetitions interleaved at random and reported as medians, so
// that load from elsewhere on the machine falls on every benchmark alike; flags given on the command
// line come later and win.
inline void initializeWithRepeatedMedians(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=7";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  static std::vector<char*> arguments;
  arguments = {argv[0], repetitions, interleaving, aggregates};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  int argumentCount = static_cast<int>(arguments.size());
  benchmark::Initialize(&argumentCount, arguments.data());
}
