// Refusals: the error a plug-in ends a call with, "<plug-in>:<reason>"
// and a message that names the argument, what was expected and what came,
// and the words those messages describe arrays with.
#ifndef RBF_REFUSAL_H
#define RBF_REFUSAL_H

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "mex.h"

namespace rbf {
namespace gateway {

// The host formats the message, printf-style, and sizes it itself, so an
// argument of any length (a class name) comes through whole and nothing is
// allocated here that the host's non-returning error call would leak. Text
// from the call's arguments only ever fills a %s, never the format.
template <typename... Args>
[[noreturn]] void refuse(const char* plugin, const char* reason, const char* format,
                         Args... args) {
  char identifier[64];
  std::snprintf(identifier, sizeof identifier, "%s:%s", plugin, reason);
  if constexpr (sizeof...(args) == 0) {
    mexErrMsgIdAndTxt(identifier, "%s", format);
  } else {
    mexErrMsgIdAndTxt(identifier, format, args...);
  }
  for (;;) {}  // mexErrMsgIdAndTxt does not return
}

// "s" unless count is 1: "1 value", "2 values", "0 columns".
inline const char* plural(long long count) { return count == 1 ? "" : "s"; }

// What came, before its class name in a message: "an array", "a sparse
// array", "a complex array", "a sparse complex array".
inline const char* kind_of(const mxArray* a) {
  if (mxIsSparse(a)) return mxIsComplex(a) ? "a sparse complex array" : "a sparse array";
  return mxIsComplex(a) ? "a complex array" : "an array";
}

// Every extent of an array, for messages: "0x3x2". Extents beyond what the
// buffer holds end the text in "x...".
template <std::size_t N>
const char* shape_of(const mxArray* a, char (&text)[N]) {
  static_assert(N >= 32, "room for one extent and the ellipsis");
  const std::size_t count = static_cast<std::size_t>(mxGetNumberOfDimensions(a));
  const mwSize* extents = mxGetDimensions(a);
  std::size_t used = 0;
  text[0] = '\0';
  for (std::size_t k = 0; k < count; ++k) {
    char extent[24];
    const std::size_t length = static_cast<std::size_t>(std::snprintf(
        extent, sizeof extent, k == 0 ? "%zu" : "x%zu", static_cast<std::size_t>(extents[k])));
    const std::size_t ellipsis_room = k + 1 < count ? 4 : 0;  // "x..."
    if (used + length + ellipsis_room >= N) {
      std::memcpy(text + used, "x...", 5);
      break;
    }
    std::memcpy(text + used, extent, length + 1);
    used += length;
  }
  return text;
}

}  // namespace gateway
}  // namespace rbf

#endif
