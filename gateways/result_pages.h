// The pages of a large result: on Linux, advice that they be backed by
// transparent huge pages, so that the kernel's first writes into the fresh
// array fault once per 2 MiB rather than once per 4 KiB (a 8000 x 8000
// kernel matrix: 245 faults instead of 125000; doc/rbfgram.md). Advice only:
// where the system does not take it (transparent_hugepage "never", an older
// kernel, memory already touched) nothing changes, and its answer is not
// needed. Elsewhere it is nothing.
#ifndef RBF_RESULT_PAGES_H
#define RBF_RESULT_PAGES_H

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rbf {
namespace gateway {

// The largest result advised: 512 MiB (an 8000 x 8000 kernel matrix fits).
// A symmetric kernel matrix's first chunk writes a row across every column,
// so with huge pages the system clears the whole result before the first
// interrupt check: at 1 GiB that took 0.5 s (median) to 20 s under load,
// where Ctrl-C must come back within 0.1 s (tests/octave/test_interrupt.m).
constexpr std::size_t kMaxAdvisedResultBytes = std::size_t{512} << 20;

// The whole huge pages inside [data, data + bytes): those alone can be
// backed by one; results of less than two, or of more than
// kMaxAdvisedResultBytes, are left as they are.
inline void advise_result_pages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (data == nullptr || bytes < 2 * kHugePage || bytes > kMaxAdvisedResultBytes) return;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace gateway
}  // namespace rbf

#endif
