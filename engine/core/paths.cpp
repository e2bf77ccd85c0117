/*
 * Builds file paths from two base folders, each looked up in the environment again on every call.
 */
#include "engine/core/paths.h"

#include <cstdlib>

namespace eng {

namespace {

// A variable that is set but empty counts as unset.
std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// Adds a slash only where one is needed: "a" and "a/" with "b" both give "a/b".
std::string Join(std::string dir, std::string_view relative) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + std::string(relative);
}

}  // namespace

std::string ContentDir() {
  return FromEnvironment("STUNTWAY_CONTENT_DIR", STUNTWAY_CONTENT_DIR_DEFAULT);
}

std::string AssetDir() {
  return FromEnvironment("STUNTWAY_ASSET_DIR", STUNTWAY_BUILD_ASSET_DIR);
}

std::string ContentPath(std::string_view relative) {
  return Join(ContentDir(), relative);
}

std::string AssetPath(std::string_view relative) {
  return Join(AssetDir(), relative);
}

}  // namespace eng
