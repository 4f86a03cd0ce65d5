// What the interrupt checks cost: each workload as one whole kernel call
// (rbf_kernel.h's expansion_value, expansion_norm, expansion_value_at_points)
// and as the gateways run it, in chunks of work_chunks.h with a check before
// each chunk that reads a volatile sig_atomic_t (what Octave's octave_quit
// reads), taken in turn in every round so that both see the same machine.
// Prints the chunked time over the whole one, median and range over the
// rounds, and the bits of both, which must agree. On a busy machine that
// ratio's noise is larger than the cost, so each workload is also run in
// chunks of 64 kernel values (many more chunks than the frame makes): the
// extra time per chunk there bounds the cost of one of the frame's chunks
// (it includes restarting the block pipeline every 64 values), and times the
// frame's chunk count gives an upper bound of the cost at the frame's chunks.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "../gateways/work_chunks.h"
#include "rbf_kernel.h"
#include "seconds.h"

namespace {

volatile std::sig_atomic_t g_signal_caught = 0;

void check() {
  if (g_signal_caught) std::abort();  // never here: nothing raises it
}

struct Workload {
  const char* what;
  int32_t d, n, m;  // m > 0: points; m == 0: value; m < 0: norm
  double sigma;
};

const Workload kWorkloads[] = {
    {"value", 2, 400000, 0, 0.8},    {"value", 32, 100000, 0, 5.0},
    {"norm", 2, 1500, -1, 0.8},      {"norm", 32, 800, -1, 5.0},
    {"points", 2, 50, 10000, 0.8},   {"points", 8, 2000, 2000, 2.0},
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  std::mt19937_64 rng(5);
  std::normal_distribution<double> randn;
  std::printf("| workload (d, n, m, sigma) | chunks | chunked / whole, median (range) over %d rounds "
              "| chunks of 64 / whole | bound of the chunks' cost |\n|---|---|---|---|---|\n", rounds);
  for (const Workload& w : kWorkloads) {
    std::vector<double> weights(w.n), centers(std::size_t{1} * w.n * w.d),
        points(std::size_t{1} * (w.m > 0 ? w.m : 1) * w.d);
    for (double& v : weights) v = randn(rng);
    for (double& v : centers) v = randn(rng);
    for (double& v : points) v = randn(rng);
    const int64_t items = int64_t{w.n} * (w.m > 0 ? w.m : w.m < 0 ? w.n : 1);
    const int64_t per_chunk = rbf::gateway::kernel_values_per_chunk(w.d);
    std::vector<double> whole(w.m > 0 ? w.m : 1), chunked(whole.size());

    auto run_whole = [&] {
      if (w.m > 0) {
        rbf::expansion_value_at_points(weights.data(), centers.data(), w.d, w.n, points.data(),
                                       w.m, w.sigma, whole.data());
      } else if (w.m == 0) {
        whole[0] = rbf::expansion_value(weights.data(), centers.data(), w.d, w.n, points.data(),
                                        w.sigma);
      } else {
        whole[0] = rbf::expansion_norm(weights.data(), centers.data(), w.d, w.n, w.sigma);
      }
    };
    auto run_in_chunks_of = [&](int64_t chunk) {
      double sum = 0.0;
      rbf::gateway::in_chunks(items, chunk, check, [&](int64_t first, int64_t last) {
        if (w.m > 0) {
          rbf::expansion_value_at_points_terms(weights.data(), centers.data(), w.d, w.n,
                                               points.data(), first, last, w.sigma,
                                               chunked.data());
        } else if (w.m == 0) {
          sum = rbf::expansion_value_terms(weights.data(), centers.data(), w.d,
                                           static_cast<int32_t>(first),
                                           static_cast<int32_t>(last), points.data(), w.sigma, sum);
        } else {
          sum = rbf::expansion_norm_terms(weights.data(), centers.data(), w.d, w.n, first, last,
                                          w.sigma, sum);
        }
      });
      if (w.m == 0) chunked[0] = sum;
      if (w.m < 0) chunked[0] = rbf::norm_from_total(sum);
    };
    auto run_chunked = [&] { run_in_chunks_of(per_chunk); };
    auto run_small_chunks = [&] { run_in_chunks_of(64); };

    run_whole();
    run_chunked();
    std::vector<double> ratios, small_ratios;
    for (int r = 0; r < rounds; ++r) {
      // Alternate which goes first, so neither always meets a warm cache.
      double whole_s, chunked_s;
      if (r % 2 == 0) {
        whole_s = seconds(run_whole);
        chunked_s = seconds(run_chunked);
      } else {
        chunked_s = seconds(run_chunked);
        whole_s = seconds(run_whole);
      }
      ratios.push_back(chunked_s / whole_s);
      small_ratios.push_back(seconds(run_small_chunks) / seconds(run_whole));
    }
    if (std::memcmp(whole.data(), chunked.data(), whole.size() * sizeof(double)) != 0) {
      std::printf("%s d=%d n=%d: the chunked call's bits differ from the whole call's\n", w.what,
                  w.d, w.n);
      return 1;
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(small_ratios.begin(), small_ratios.end());
    const double chunks = static_cast<double>((items + per_chunk - 1) / per_chunk);
    const double small_chunks = static_cast<double>((items + 63) / 64);
    // Extra time of one chunk of 64, as a share of the whole call.
    const double per_small_chunk = (small_ratios[small_ratios.size() / 2] - 1.0) / small_chunks;
    std::printf("| %s (%d, %d, %d, %g) | %.0f | %.4f (%.4f-%.4f) | %.4f | %.3f%% |\n", w.what,
                w.d, w.n, w.m > 0 ? w.m : 0, w.sigma, chunks, ratios[ratios.size() / 2],
                ratios.front(), ratios.back(), small_ratios[small_ratios.size() / 2],
                100.0 * per_small_chunk * chunks);
  }
  return 0;
}
