// Where the tests find the source tree and the build tree, wherever they are started from.
#pragma once

#include <string>

namespace test {

/// STUNTWAY_SOURCE_DIR when set and not empty, else the source folder this was built from.
std::string SourceDir();
/// STUNTWAY_BUILD_DIR when set and not empty, else the build folder this was built in.
std::string BuildDir();

}  // namespace test
