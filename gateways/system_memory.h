// The most memory a result may need before the host is asked for it: what
// the system reports it can hold (physical memory and swap), or less where
// the process is held to less (an address-space or data limit, a Linux
// control group's memory limit). Only results above kCheckedFromBytes ask,
// so that small calls pay nothing. Where nothing can be learnt, the bytes
// are 0 and the host decides. Linux is tested; the Windows branch is built
// by MinGW-w64 and run under wine; macOS is written from Apple's
// documentation and untested.
#ifndef RBF_SYSTEM_MEMORY_H
#define RBF_SYSTEM_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/sysinfo.h>
#elif defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(__APPLE__)
#include <sys/sysctl.h>
#include <sys/resource.h>
#endif

namespace rbf {
namespace gateway {

constexpr std::size_t kCheckedFromBytes = std::size_t{1} << 30;

struct MemoryLimit {
  std::size_t bytes;  // 0: unknown
  const char* what;   // which limit it is, for the message
};

namespace system_memory_detail {

inline void take_lower(MemoryLimit& limit, std::size_t bytes, const char* what) {
  if (bytes != 0 && (limit.bytes == 0 || bytes < limit.bytes)) limit = MemoryLimit{bytes, what};
}

#if defined(__linux__) || defined(__APPLE__)
inline void take_rlimit(MemoryLimit& limit, int resource, const char* what) {
  struct rlimit r;
  if (getrlimit(resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
    take_lower(limit, static_cast<std::size_t>(r.rlim_cur), what);
  }
}
#endif

#if defined(__linux__)
// A number of bytes from a cgroup file ("max": none), or 0.
inline std::size_t cgroup_bytes(const char* folder, const char* file) {
  char path[512];
  if (std::snprintf(path, sizeof path, "/sys/fs/cgroup%s/%s", folder, file) >= static_cast<int>(sizeof path)) return 0;
  std::FILE* f = std::fopen(path, "r");
  if (f == nullptr) return 0;
  unsigned long long bytes = 0;
  const int read = std::fscanf(f, "%llu", &bytes);
  std::fclose(f);
  return read == 1 ? static_cast<std::size_t>(bytes) : 0;
}

// The unified (v2) control group of this process, "/user.slice/...", or "".
inline void own_cgroup(char (&folder)[256]) {
  folder[0] = '\0';
  std::FILE* f = std::fopen("/proc/self/cgroup", "r");
  if (f == nullptr) return;
  char line[320];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "0::", 3) == 0) {
      std::size_t length = std::strcspn(line + 3, "\n");
      if (length < sizeof folder) {
        std::memcpy(folder, line + 3, length);
        folder[length] = '\0';
      }
      break;
    }
  }
  std::fclose(f);
}
#endif

}  // namespace system_memory_detail

inline MemoryLimit memory_limit() {
  using namespace system_memory_detail;
  MemoryLimit limit{0, ""};
#if defined(__linux__)
  struct sysinfo info;
  if (sysinfo(&info) == 0) {
    const unsigned long long unit = info.mem_unit != 0 ? info.mem_unit : 1;
    take_lower(limit, static_cast<std::size_t>((static_cast<unsigned long long>(info.totalram) +
                                                info.totalswap) * unit),
               "the system's physical memory and swap");
  }
  take_rlimit(limit, RLIMIT_AS, "the process's address-space limit");
  take_rlimit(limit, RLIMIT_DATA, "the process's data limit");
  char folder[256];
  own_cgroup(folder);
  const std::size_t group = cgroup_bytes(folder, "memory.max");
  if (group != 0) {
    take_lower(limit, group + cgroup_bytes(folder, "memory.swap.max"),
               "the control group's memory limit");
  }
#elif defined(_WIN32)
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status)) {
    take_lower(limit, static_cast<std::size_t>(status.ullTotalPageFile),
               "the system's commit limit (physical memory and page file)");
  }
#elif defined(__APPLE__)
  uint64_t physical = 0;
  std::size_t size = sizeof physical;
  if (sysctlbyname("hw.memsize", &physical, &size, nullptr, 0) == 0) {
    struct xsw_usage swap;
    std::size_t swap_size = sizeof swap;
    uint64_t total = physical;
    if (sysctlbyname("vm.swapusage", &swap, &swap_size, nullptr, 0) == 0) total += swap.xsu_total;
    take_lower(limit, static_cast<std::size_t>(total), "the system's physical memory and swap");
  }
  take_rlimit(limit, RLIMIT_AS, "the process's address-space limit");
#endif
  return limit;
}

}  // namespace gateway
}  // namespace rbf

#endif
