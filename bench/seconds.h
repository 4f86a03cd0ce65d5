// Wall-clock seconds of one run of f, for ratios of runs taken in turn.
#ifndef RBF_BENCH_SECONDS_H
#define RBF_BENCH_SECONDS_H

#include <chrono>

template <class F>
double seconds(F&& f) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

#endif
