/*
 * Routes failed checks through one process-wide handler pointer, which is never null and starts as
 * the printing, aborting one.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
void AbortHandler(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}
AssertHandler gHandler = &AbortHandler;
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = gHandler;
  gHandler = handler ? handler : &AbortHandler;
  return previous;
}

namespace detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  // If the handler returns, so does this, and the code after the failed check runs.
  gHandler(condition, message, file, line);
}
}  // namespace detail

}  // namespace eng
