// A block of zero-filled address space whose pages are backed only when
// touched, for arrays larger than the machine's memory that a test reads
// little of. Null where the system refuses the block; the test then skips.
#ifndef RBF_TESTS_ZERO_PAGES_H
#define RBF_TESTS_ZERO_PAGES_H

#include <cstddef>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

class ZeroPages {
 public:
  explicit ZeroPages(std::size_t bytes) : bytes_(bytes) {
#if defined(_WIN32)
    data_ = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    data_ = mapping == MAP_FAILED ? nullptr : mapping;
#if defined(MADV_HUGEPAGE)
    // Where the system allows it, reads map one shared huge page of zeros
    // per 2 MiB rather than faulting 4 KiB at a time.
    if (data_ != nullptr) madvise(data_, bytes, MADV_HUGEPAGE);
#endif
#endif
  }
  ~ZeroPages() {
    if (data_ == nullptr) return;
#if defined(_WIN32)
    VirtualFree(data_, 0, MEM_RELEASE);
#else
    munmap(data_, bytes_);
#endif
  }
  ZeroPages(const ZeroPages&) = delete;
  ZeroPages& operator=(const ZeroPages&) = delete;

  double* doubles() const { return static_cast<double*>(data_); }

 private:
  std::size_t bytes_;
  void* data_ = nullptr;
};

#endif
