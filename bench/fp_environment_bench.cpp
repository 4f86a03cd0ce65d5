// What computing in the IEEE default floating-point environment costs a
// call: rbfpair's kernel value (d = 2) as one bare kernel call, and the same
// call between fp_environment.h's save-and-set and restore, as the frame
// runs it (in_default_fp), taken in turn in every round so that both see the
// same machine, the switch alone in a loop, and the call with the default
// written even where it is already in force (what the frame skips). Prints
// ns per call of each,
// the difference (the cost of the switch), median and range over the
// rounds, and checks that both give the same bits. A call with chunks pays two switches more per chunk of
// about a millisecond of work.
#include <algorithm>
#include <cstdint>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../gateways/fp_environment.h"
#include "rbf_kernel.h"
#include "seconds.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
  const long calls = argc > 2 ? std::atol(argv[2]) : 2000000;
  double x[2] = {0.25, -1.5}, y[2] = {1.0, 0.75};
  volatile double sink = 0.0;
  std::vector<double> bare_ns, switched_ns, cost_ns, alone_ns, always_ns;
  double bare_value = 0.0, switched_value = 0.0;
  for (int r = 0; r < rounds; ++r) {
    const double bare = seconds([&] {
      for (long i = 0; i < calls; ++i) {
        x[0] = 0.25 + 1e-9 * static_cast<double>(i & 1023);
        sink = rbf::gaussian_kernel(x, y, 2, 0.8);
      }
    });
    bare_value = sink;
    const double switched = seconds([&] {
      for (long i = 0; i < calls; ++i) {
        x[0] = 0.25 + 1e-9 * static_cast<double>(i & 1023);
        const rbf::fp::Environment caller = rbf::fp::enter_default();
        sink = rbf::gaussian_kernel(x, y, 2, 0.8);
        rbf::fp::leave(caller);
      }
    });
    switched_value = sink;
    // The same with the default written whether or not the caller's
    // control fields already are the default: what skipping the write saves.
    const double always = seconds([&] {
      for (long i = 0; i < calls; ++i) {
        x[0] = 0.25 + 1e-9 * static_cast<double>(i & 1023);
        const rbf::fp::Environment caller = rbf::fp::current();
        rbf::fp::set(rbf::fp::default_from(caller));
        sink = rbf::gaussian_kernel(x, y, 2, 0.8);
        rbf::fp::leave(caller);
      }
    });
    always_ns.push_back(1e9 * always / calls - 1e9 * bare / calls);
    // The switch alone: save, set the default, restore, nothing between.
    const double alone = seconds([&] {
      for (long i = 0; i < calls; ++i) {
        const rbf::fp::Environment caller = rbf::fp::enter_default();
        rbf::fp::leave(caller);
      }
    });
    alone_ns.push_back(1e9 * alone / calls);
    bare_ns.push_back(1e9 * bare / calls);
    switched_ns.push_back(1e9 * switched / calls);
    cost_ns.push_back(switched_ns.back() - bare_ns.back());
  }
  auto summary = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    static char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f to %.2f)", v[v.size() / 2], v.front(), v.back());
    return std::string(text);
  };
  std::printf("| per call, %d rounds of %ld calls | median (range) |\n|---|---|\n", rounds, calls);
  std::printf("| kernel value alone, ns | %s |\n", summary(bare_ns).c_str());
  std::printf("| with the default environment set and restored, ns | %s |\n",
              summary(switched_ns).c_str());
  std::printf("| difference: the switch, ns | %s |\n", summary(cost_ns).c_str());
  std::printf("| the switch alone (save, set, restore), ns | %s |\n", summary(alone_ns).c_str());
  std::printf("| difference with the default written even where it is in force, ns | %s |\n",
              summary(always_ns).c_str());
  uint64_t a, b;
  std::memcpy(&a, &bare_value, sizeof a);
  std::memcpy(&b, &switched_value, sizeof b);
  if (a != b) {
    std::printf("different bits: %016llx and %016llx\n", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
    return 1;
  }
  return 0;
}
