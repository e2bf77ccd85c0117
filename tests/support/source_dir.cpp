/*
 * Looks up both folders in the environment at each call, so a value changed during a run counts
 * from the next call on.
 */
#include "tests/support/source_dir.h"

#include <cstdlib>

namespace test {
namespace {
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* d = std::getenv(name);
  return d && *d ? d : fallback;
}
}  // namespace

std::string SourceDir() {
  return FromEnvironment("STUNTWAY_SOURCE_DIR", STUNTWAY_SOURCE_DIR_DEFAULT);
}

std::string BuildDir() {
  return FromEnvironment("STUNTWAY_BUILD_DIR", STUNTWAY_BUILD_DIR_DEFAULT);
}

}  // namespace test
