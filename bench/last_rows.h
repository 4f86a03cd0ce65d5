// What the benchmark programs keep for their tables, and how they run.
#ifndef RBF_BENCH_LAST_ROWS_H
#define RBF_BENCH_LAST_ROWS_H

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

// Each benchmark's result by name, in the order first run; a later run
// (the next repetition) replaces the earlier one.
template <class Row>
class LastRows {
 public:
  void keep(const std::string& name, const Row& row) {
    for (auto& entry : rows_) {
      if (entry.first == name) {
        entry.second = row;
        return;
      }
    }
    rows_.emplace_back(name, row);
  }
  bool empty() const { return rows_.empty(); }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  std::vector<std::pair<std::string, Row>> rows_;
};

// Runs the registered benchmarks as the command line asks; false when it
// holds arguments that Google Benchmark does not know.
inline bool run_registered_benchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return true;
}

#endif
